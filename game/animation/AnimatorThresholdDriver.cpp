/*
 * Funnels each change of the value through SetValue, which stores it raw and then sends the
 * animator a 1 or 0. Awake has to come first, since it finds the animator and the walker; OnEnable
 * and Start then resend the stored value. Update writes nothing but range.y, so the value stays at
 * the top after the slope ends until a caller sets another.
 */
#include "game/animation/AnimatorThresholdDriver.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/animation/AnimatorUtil.h"
#include "game/framework/Mapping.h"

namespace game {

IAnimationOwner* AnimatorThresholdDriver::Source() const { return dynamic_cast<IAnimationOwner*>(source_.get()); }

float AnimatorThresholdDriver::NormalizedValue() const { return Mapping::Normalize(true, value, range); }

void AnimatorThresholdDriver::SetValue(float newValue) {
    value = newValue;
    // While the component is disabled the new value is kept but not sent; OnEnable catches up.
    // With the default range and threshold, 0.5 sends 1 and 0.49 sends 0.
    if (animator && enabled()) animator->SetFloat(parameterId, NormalizedValue() >= threshold ? 1.0f : 0.0f);
}

void AnimatorThresholdDriver::SetNormalizedValue(float t) { SetValue(Mapping::Lerp(range, t)); }

void AnimatorThresholdDriver::Awake() {
    animator = Ref(GetComponent<engine::Animator>());
    // A missing animator fails this test too, so SetValue needs just its one null check.
    if (!AnimatorUtil::HasParameterOfType(animator.get(), parameterId, AnimatorControllerParameterType::Float))
        animator = {};
    source_ = Ref(dynamic_cast<Component*>(GetComponent<IAnimationOwner>()));
}

void AnimatorThresholdDriver::OnEnable() { SetValue(value); }

void AnimatorThresholdDriver::Start() { SetValue(value); }

void AnimatorThresholdDriver::Update() {
    IAnimationOwner* source = Source();
    if (!source) return;
    // With the default level, 44 degrees returns here and 45 goes on.
    if (source->GetFacingAngle() < triggerLevel) return;
    if (!source->IsWalking() || source->IsHalted()) return;
    SetValue(range.y);
}

ENGINE_REGISTER(AnimatorThresholdDriver) {
    type.Field("value", &AnimatorThresholdDriver::value)
        .Field("threshold", &AnimatorThresholdDriver::threshold)
        .Tooltip("If walking up a hill this steep, get exhausted")
        .Field("triggerLevel", &AnimatorThresholdDriver::triggerLevel)
        .Field("range", &AnimatorThresholdDriver::range)
        .Field("animator", &AnimatorThresholdDriver::animator)
        .RuntimeState()
        .Field("parameterId", &AnimatorThresholdDriver::parameterId)
        .RuntimeState()
        .Property("Value", &AnimatorThresholdDriver::GetValue, &AnimatorThresholdDriver::SetValue)
        .Method("SetValue", &AnimatorThresholdDriver::SetValue)
        .Method("SetNormalizedValue", &AnimatorThresholdDriver::SetNormalizedValue);
}

}  // namespace game
