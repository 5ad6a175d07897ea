#include "game/animation/TwoColorBlend.h"

#include <sstream>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

void TwoColorBlend::Awake() {
    if (!graphic) graphic = engine::Ref(GetComponent<engine::SpriteRenderer>());
}

void TwoColorBlend::SetColorA(const Color& color) {
    colorA = color;
    if (graphic) graphic->color = color;
}

void TwoColorBlend::SetColorB(const Color& color) { colorB = color; }

void TwoColorBlend::Blend(float t) {
    if (!graphic) return;
    std::ostringstream text;
    text << "blend " << colorA << " to " << colorB << " at " << t;
    DebugLogger::Log(text.str(), this);
    graphic->color = Color::Lerp(colorA, colorB, t);
}

ENGINE_REGISTER(TwoColorBlend) {
    type.Field("colorA", &TwoColorBlend::colorA)
        .Field("colorB", &TwoColorBlend::colorB)
        .Field("graphic", &TwoColorBlend::graphic)
        .Method("Blend", &TwoColorBlend::Blend);
}

}  // namespace game
