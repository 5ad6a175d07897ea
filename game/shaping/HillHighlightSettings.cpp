/*
 * Registers the highlight's two colours and its fade time by name, so that the engine's type
 * system can reach them.
 */
#include "game/shaping/HillHighlightSettings.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(HillHighlightSettings) {
    type.Field("normalColor", &HillHighlightSettings::normalColor)
        .Field("highlightColor", &HillHighlightSettings::highlightColor)
        .Field("fadeDuration", &HillHighlightSettings::fadeDuration);
}

}  // namespace game
