/*
 * Advances a texture offset by speed times frame time and writes it to one material of the
 * renderer. Start picks the material and takes over its current offset, so scrolling continues
 * from there without a jump.
 */
#include "game/animation/UvScroller.h"

#include <cmath>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

namespace {

// Keeps the fractional part: 1.25 becomes 0.25 and -0.25 becomes 0.75. The small range also stops
// a long-running offset from losing float precision.
float Wrap(float value) { return value - std::floor(value); }

}  // namespace

void UvScroller::Start() {
    targetRenderer = Ref(GetComponent<engine::Renderer>());
    if (!targetRenderer) return;
    const std::vector<engine::Material*> materials = targetRenderer->materials();
    // Vector indexing is unchecked, so the index is tested before it is used.
    if (materialIndex < 0 || materialIndex >= static_cast<int>(materials.size()))
        throw ArgumentOutOfRangeError("materialIndex", GameUtil::Describe(this) + ": material " +
                                                           std::to_string(materialIndex) + " of " +
                                                           std::to_string(materials.size()));
    material = Ref(materials[static_cast<size_t>(materialIndex)]);
    offset = material->GetTextureOffset(textureName);
}

void UvScroller::Update() {
    if (!targetRenderer) throw NullReferenceError(GameUtil::Describe(this) + ": no renderer to scroll");
    // A disabled renderer pauses the scroll, and the time spent disabled is not caught up.
    if (!targetRenderer->enabled() || !material) return;
    const float dt = Time::deltaTime();
    // At offset 0.95, speed 1 and a 0.1 second frame, 1.05 wraps to 0.05.
    if (scrollSpeed.x > 0.0f) offset.x = Wrap(offset.x + scrollSpeed.x * dt);
    if (scrollSpeed.y > 0.0f) offset.y = Wrap(offset.y + scrollSpeed.y * dt);
    material->SetTextureOffset(textureName, offset);
}

ENGINE_REGISTER(UvScroller) {
    type.Field("materialIndex", &UvScroller::materialIndex)
        .Field("scrollSpeed", &UvScroller::scrollSpeed)
        .Field("textureName", &UvScroller::textureName)
        .Field("targetRenderer", &UvScroller::targetRenderer)
        .RuntimeState()
        .Field("material", &UvScroller::material)
        .RuntimeState()
        .Field("offset", &UvScroller::offset)
        .RuntimeState();
}

}  // namespace game
