/*
 * Writes a blend of two stored colours to one target, either a UI graphic or a sprite renderer.
 * Awake fills in a target if none was authored, and Show picks the one to write to.
 */
#include "game/animation/TwoColorBlend.h"

#include <sstream>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

void TwoColorBlend::Awake() {
    if (!graphic) graphic = engine::Ref(GetComponent<engine::Graphic>());
    if (!graphic && !spriteRenderer) spriteRenderer = engine::Ref(GetComponent<engine::SpriteRenderer>());
}

void TwoColorBlend::Show(const Color& color) {
    // The UI graphic wins when both references are set.
    if (graphic)
        graphic->color = color;
    else if (spriteRenderer)
        spriteRenderer->color = color;
}

void TwoColorBlend::SetColorA(const Color& color) {
    colorA = color;
    Show(color);
}

void TwoColorBlend::SetColorB(const Color& color) { colorB = color; }

void TwoColorBlend::Blend(float t) {
    // Returns before logging, so a blend without a target leaves no message.
    if (!HasGraphic()) return;
    std::ostringstream text;
    text << "blend " << colorA << " to " << colorB << " at " << t;
    DebugLogger::Log(text.str(), this);
    // With the default colours, t = 0.5 gives a red of (0.109 + 0.691) / 2 = 0.4.
    Show(Color::Lerp(colorA, colorB, t));
}

ENGINE_REGISTER(TwoColorBlend) {
    type.Field("colorA", &TwoColorBlend::colorA)
        .Field("colorB", &TwoColorBlend::colorB)
        .Field("graphic", &TwoColorBlend::graphic)
        .Field("spriteRenderer", &TwoColorBlend::spriteRenderer)
        .Method("Blend", &TwoColorBlend::Blend);
}

}  // namespace game
