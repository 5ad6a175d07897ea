/*
 * Split compares the two x positions at the moment of the call and fires exactly one event; a null
 * component fires neither, and an equal x counts as right.
 */
#include "game/app/screens/LeftRightEventSplitter.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void LeftRightEventSplitter::Split(Ref<Component> component) {
    if (!component) return;
    if (component->transform()->position().x < transform()->position().x)
        onLeft.Invoke(component);
    else
        onRight.Invoke(component);
}

ENGINE_REGISTER(LeftRightEventSplitter) {
    type.Field("onLeft", &LeftRightEventSplitter::onLeft)
        .Field("onRight", &LeftRightEventSplitter::onRight)
        .Method("Split", &LeftRightEventSplitter::Split);
}

}  // namespace game
