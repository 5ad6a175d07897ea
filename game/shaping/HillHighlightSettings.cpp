#include "game/shaping/HillHighlightSettings.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(HillHighlightSettings) {
    type.Field("normalColor", &HillHighlightSettings::normalColor)
        .Tooltip("Colour of a hill that is not highlighted")
        .Field("highlightColor", &HillHighlightSettings::highlightColor)
        .Tooltip("Colour of a highlighted or blocked hill")
        .Field("fadeDuration", &HillHighlightSettings::fadeDuration)
        .Tooltip("Seconds a highlight takes to fade in or out");
}

}  // namespace game
