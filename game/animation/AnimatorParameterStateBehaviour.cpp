/*
 * Decides when a state's parameter change happens, and leaves what is written to the subclasses'
 * Apply. Entering the state picks a delay and turns it into an absolute time; Check, run on entry
 * and on every update, calls Apply once that time is reached. isApplied limits this to once per
 * entry and tells the exit callback whether the change is still due. Each Apply needs the animator
 * that the base class stores on enter and exit.
 */
#include "game/animation/AnimatorParameterStateBehaviour.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "game/framework/FloatToInt.h"
#include "game/framework/GameUtil.h"

namespace game {

void AnimatorParameterStateBehaviour::Sync() { parameterHash = engine::Animator::StringToHash(parameterName); }

void AnimatorParameterStateBehaviour::OnStateEnter(engine::Animator* a, const AnimatorStateInfo& stateInfo,
                                                   int layerIndex) {
    // Must come before Check, which may call Apply at once, and Apply fetches the stored animator.
    AnimatorStateBehaviourBase::OnStateEnter(a, stateInfo, layerIndex);
    isApplied = false;
    // Equal ends need no random draw. The default (0, 0) gives a delay of 0, so Check below
    // applies within this same callback.
    const float delay = delayRange.x == delayRange.y ? delayRange.x : engine::Random::Range(delayRange.x, delayRange.y);
    // Entered at time 10 with a delay of 0.5, the change happens on the first update at 10.5 or
    // later.
    applyTime = Time::time() + delay;
    Check();
}

void AnimatorParameterStateBehaviour::OnStateUpdate(engine::Animator*, const AnimatorStateInfo&, int) { Check(); }

void AnimatorParameterStateBehaviour::OnStateExit(engine::Animator* a, const AnimatorStateInfo& stateInfo,
                                                  int layerIndex) {
    AnimatorStateBehaviourBase::OnStateExit(a, stateInfo, layerIndex);
    // Leaves isApplied false, which is harmless because the next entry clears it anyway.
    if (applyOnExit && !isApplied) Apply();
}

// A time equal to now counts as due. The flag is set after Apply, so an Apply that throws leaves
// the change pending.
void AnimatorParameterStateBehaviour::Check() {
    if (isApplied || applyTime > Time::time()) return;
    Apply();
    isApplied = true;
}

void AnimatorBoolStateBehaviour::Apply() {
    engine::Animator* a = Animator();
    // Reads the live parameter, so changes made elsewhere count. The result is stored in `value`,
    // which then holds the last state written.
    if (toggle) value = !a->GetBool(ParameterHash());
    a->SetBool(ParameterHash(), value);
}

void AnimatorRandomFloatStateBehaviour::Apply() {
    const float v = range.x == range.y ? range.x : GameUtil::RandomFloatInRange(range);
    Animator()->SetFloat(ParameterHash(), v);
}

void AnimatorRandomIntStateBehaviour::set_Range(Vector2 value) {
    // (1.9, 4.7) becomes (1, 4), which with the upper bound excluded allows 1, 2 and 3.
    range = Vector2(std::trunc(value.x), std::trunc(value.y));
}

void AnimatorRandomIntStateBehaviour::Apply() {
    // Equal bounds are handled apart because the excluded upper bound would leave nothing to draw
    // from: (3, 3) gives 3.
    const int v = range.x == range.y ? TruncateToInt(range.x) : GameUtil::RandomIntInRange(range);
    Animator()->SetInteger(ParameterHash(), v);
}

void AnimatorTriggerStateBehaviour::Apply() {
    if (reset)
        Animator()->ResetTrigger(ParameterHash());
    else
        Animator()->SetTrigger(ParameterHash());
}

ENGINE_REGISTER(AnimatorParameterStateBehaviour) {
    type.Field("parameterName", &AnimatorParameterStateBehaviour::parameterName)
        .Field("delayRange", &AnimatorParameterStateBehaviour::delayRange)
        .Field("applyOnExit", &AnimatorParameterStateBehaviour::applyOnExit)
        .Field("applyTime", &AnimatorParameterStateBehaviour::applyTime)
        .RuntimeState()
        .Field("isApplied", &AnimatorParameterStateBehaviour::isApplied)
        .RuntimeState()
        .Field("parameterHash", &AnimatorParameterStateBehaviour::parameterHash)
        .Method("Sync", &AnimatorParameterStateBehaviour::Sync);
}

ENGINE_REGISTER(AnimatorBoolStateBehaviour) {
    type.Field("value", &AnimatorBoolStateBehaviour::value).Field("toggle", &AnimatorBoolStateBehaviour::toggle);
}

ENGINE_REGISTER(AnimatorRandomFloatStateBehaviour) { type.Field("range", &AnimatorRandomFloatStateBehaviour::range); }

// Loading fills the field directly, without set_Range; OnEnable then makes the bounds whole.
ENGINE_REGISTER(AnimatorRandomIntStateBehaviour) { type.Field("range", &AnimatorRandomIntStateBehaviour::range); }

ENGINE_REGISTER(AnimatorTriggerStateBehaviour) { type.Field("reset", &AnimatorTriggerStateBehaviour::reset); }

}  // namespace game
