/*
 * Remembers the starting height once and later computes the slider's resting place from it.
 */
#include "game/walkers/JointSliderReset.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void JointSliderReset::Start() {
    joint = Ref(GetComponent<ConfigurableJoint>());
    body = Ref(GetComponent<Rigidbody>());
    startHeight = transform()->position().y;
}

void JointSliderReset::ResetSlider() {
    if (!joint || !body) return;
    Vector3 position = transform()->position();
    // Counted from the start height, not the present one, so repeated calls do not sink it
    // further: start 2 and limit 0.5 give 1.5 each time.
    position.y = startHeight - joint->linearLimit().limit;
    transform()->set_position(position);
    body->set_isKinematic(true);
}

ENGINE_REGISTER(JointSliderReset) {
    type.Field("joint", &JointSliderReset::joint)
        .RuntimeState()
        .Field("body", &JointSliderReset::body)
        .RuntimeState()
        .Field("startHeight", &JointSliderReset::startHeight)
        .RuntimeState()
        .Method("ResetSlider", &JointSliderReset::ResetSlider);
}

}  // namespace game
