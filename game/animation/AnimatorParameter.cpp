/*
 * Finds an animator's parameter by name, keeps a copy of its description, and writes values to the
 * animator through that description's hash. Changing the animator or the name only marks the copy
 * stale. The methods that write start with LookupIfStale and then either throw through Require or
 * quietly stop when Found is false. AnimatorParameterSetter ties this to the scene: enabling it
 * looks the parameter up and subscribes SetParameter, which ends in Apply.
 */
#include "game/animation/AnimatorParameter.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeMarks.h"
#include "game/framework/Exceptions.h"
#include "game/framework/FloatToInt.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

// Gives AssertType the type's name for its message. A value outside the four enumerators, such as
// one cast from an int, yields "unknown".
[[maybe_unused]] const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    return "unknown";
}

}  // namespace

// Does not search yet, so setting both the animator and the name costs a single lookup at the next
// use.
void AnimatorParameter::set_Animator(engine::Animator* newAnimator) {
    animator = Ref(newAnimator);
    needsLookup = true;
}

void AnimatorParameter::set_ParameterName(std::string name) {
    parameterName = std::move(name);
    needsLookup = true;
}

// The reference is to the member itself, which the next lookup clears and refills. It is empty
// when the animator or the parameter is missing.
const std::optional<AnimatorControllerParameter>& AnimatorParameter::Parameter() {
    LookupIfStale();
    return parameter;
}

// 2.7 gives 2 and -2.7 gives -2.
int AnimatorParameter::IntegerValue() const { return TruncateToInt(value); }

// Searches at once, stale or not. The old result is dropped first, so a failed search leaves no
// parameter from the previous animator or name. If two parameters share the name, the first in the
// animator's list wins.
void AnimatorParameter::Lookup() {
    parameter.reset();
    if (engine::Animator* a = animator.get()) {
        for (const AnimatorControllerParameter& p : a->parameters()) {
            if (p.name == parameterName) {
                parameter = p;
                break;
            }
        }
    }
    // Cleared after a failed search too: a missing name is not searched for again on every use,
    // only after the animator or name is set, the record is read again, or Lookup is called
    // directly.
    needsLookup = false;
    lookupResult.value = parameter ? 1 : 0;
}

void AnimatorParameter::LookupIfStale() {
    if (needsLookup) Lookup();
}

// Judges only the cached result, so callers must run LookupIfStale first. The animator is tested
// before the parameter, because without an animator the lookup finds nothing and the second
// message would mislead.
void AnimatorParameter::Require(const char* operation) const {
    if (!animator) throw NullReferenceError(std::string("AnimatorParameter.") + operation + ": no animator");
    if (!parameter)
        throw NullReferenceError(std::string("AnimatorParameter.") + operation + ": the animator has no parameter '" +
                                 parameterName + "'");
}

// The parameter's own type picks how `value` is read. With value 2.7 a Float gets 2.7, an Int gets
// 2 and a Bool gets true; with -1 the Bool gets false.
void AnimatorParameter::Apply() {
    LookupIfStale();
    if (!Found()) return;
    const int hash = parameter->nameHash();
    switch (parameter->type) {
        case AnimatorControllerParameterType::Float:
            animator->SetFloat(hash, value);
            break;
        case AnimatorControllerParameterType::Int:
            animator->SetInteger(hash, IntegerValue());
            break;
        case AnimatorControllerParameterType::Bool:
            animator->SetBool(hash, BoolValue());
            break;
        // A trigger is set whatever `value` holds, even 0.
        case AnimatorControllerParameterType::Trigger:
            animator->SetTrigger(hash);
            break;
    }
}

// Writes the defaults held in the copied description. `value` stays as it is, so a later Apply
// writes it again.
void AnimatorParameter::Reset() {
    LookupIfStale();
    if (!Found()) return;
    const int hash = parameter->nameHash();
    switch (parameter->type) {
        case AnimatorControllerParameterType::Float:
            animator->SetFloat(hash, parameter->defaultFloat);
            break;
        case AnimatorControllerParameterType::Int:
            animator->SetInteger(hash, parameter->defaultInt);
            break;
        case AnimatorControllerParameterType::Bool:
            animator->SetBool(hash, parameter->defaultBool);
            break;
        case AnimatorControllerParameterType::Trigger:
            animator->ResetTrigger(hash);
            break;
    }
}

void AnimatorParameter::SetBool(bool on) {
    LookupIfStale();
    Require("SetBool");
    animator->SetBool(parameter->nameHash(), on);
}

void AnimatorParameter::SetInteger(int v) {
    LookupIfStale();
    Require("SetInteger");
    animator->SetInteger(parameter->nameHash(), v);
}

void AnimatorParameter::SetFloat(float v) {
    LookupIfStale();
    Require("SetFloat");
    animator->SetFloat(parameter->nameHash(), v);
}

// The same write as SetBool, but a missing animator or parameter is skipped.
// AnimatorParameterSetter uses the Try forms, so a scene event aimed at an animator without the
// parameter does nothing.
void AnimatorParameter::TrySetBool(bool on) {
    LookupIfStale();
    if (Found()) animator->SetBool(parameter->nameHash(), on);
}

void AnimatorParameter::TrySetInteger(int v) {
    LookupIfStale();
    if (Found()) animator->SetInteger(parameter->nameHash(), v);
}

void AnimatorParameter::TrySetFloat(float v) {
    LookupIfStale();
    if (Found()) animator->SetFloat(parameter->nameHash(), v);
}

// A parameter that was not found fails the assertion just as one of another type does.
void AnimatorParameter::AssertType(AnimatorControllerParameterType type) {
    LookupIfStale();
    DebugLogger::Assert(parameter && parameter->type == type,
                        std::string("parameter '") + parameterName + "' should be of type " + TypeName(type));
}

void AnimatorParameterSetter::OnEnable() {
    // Calls Lookup directly, so each enable searches afresh even when nothing was marked stale.
    parameter.Lookup();
    OnEvent.SetListener(Action<>(this, &AnimatorParameterSetter::SetParameter));
}

ENGINE_REGISTER(AnimatorParameterSetter) {
    // Each Deprecated applies to the field just before it. The old "parameterName" field is
    // separate from the "ParameterName" property below, which reads and writes the name inside
    // `parameter`.
    type.Field("animator", &AnimatorParameterSetter::animator)
        .Deprecated("Use 'AnimatorParameter' instead")
        .Field("parameterName", &AnimatorParameterSetter::parameterName)
        .Deprecated("Use 'AnimatorParameter' instead")
        .Field("parameterType", &AnimatorParameterSetter::parameterType)
        .Deprecated("Use 'AnimatorParameter' instead")
        .Field("value", &AnimatorParameterSetter::value)
        .Deprecated("Use 'AnimatorParameter' instead")
        .Field("eventReference", &AnimatorParameterSetter::eventReference)
        .Deprecated("Use 'OnEvent' instead")
        .Field("parameter", &AnimatorParameterSetter::parameter)
        .Field("OnEvent", &AnimatorParameterSetter::OnEvent)
        .Property("ParameterName", &AnimatorParameterSetter::ParameterName, &AnimatorParameterSetter::set_ParameterName)
        .Method("SetParameter", &AnimatorParameterSetter::SetParameter)
        .Method("SetBool", &AnimatorParameterSetter::SetBool)
        .Method("SetInteger", &AnimatorParameterSetter::SetInteger)
        .Method("SetFloat", &AnimatorParameterSetter::SetFloat)
        .Method("SetTrue", &AnimatorParameterSetter::SetTrue)
        .Method("SetFalse", &AnimatorParameterSetter::SetFalse);
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::AnimatorParameter, AnimatorParameter) {
    // The found parameter, needsLookup and lookupResult are not registered, so a record read from
    // a scene carries only the name and must be looked up again.
    type.Field("animator", &game::AnimatorParameter::animator)
        .Field("parameterName", &game::AnimatorParameter::parameterName)
        .Field("value", &game::AnimatorParameter::value)
        .Field("setParameterButton", &game::AnimatorParameter::setParameterButton)
        .Button("SetParameter", "SetParameter");
}

namespace game {

// Device builds never check the parameter's type.
ENGINE_TYPE_MARKS(AnimatorParameter) { marks.Member("AssertType").buildSymbols = {"DEBUG"}; }

}  // namespace game
