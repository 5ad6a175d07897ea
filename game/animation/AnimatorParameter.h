// One parameter of an animator's controller with a value to apply, chosen in
// the scene by name, and the component that applies it when an event fires.
// The parameter is looked up lazily: setting the animator or the name, and
// reading from a scene file, mark it stale, and the next use looks it up.
#pragma once

#include <optional>
#include <string>

#include "engine/anim/Animator.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/framework/IntValue.h"

namespace game {

class AnimatorParameter {
public:
    static constexpr const char* kTypeName = "AnimatorParameter";

    Ref<engine::Animator> animator;
    std::string parameterName;
    // Read as a bool (above 0) or an int (truncated toward zero) by the
    // parameter's type.
    float value = 0.0f;
    // Holds no data: carries the inspector's "SetParameter" button, which
    // calls that method of the component holding this parameter.
    InspectorButtonSlot setParameterButton;
    // 1 when the last lookup found the parameter.
    IntValue lookupResult{0};
    bool needsLookup = false;
    std::optional<AnimatorControllerParameter> parameter;

    engine::Animator* Animator() const { return animator.get(); }
    void set_Animator(engine::Animator* newAnimator);
    const std::string& ParameterName() const { return parameterName; }
    void set_ParameterName(std::string name);
    // Looks up first when stale.
    const std::optional<AnimatorControllerParameter>& Parameter();

    bool BoolValue() const { return value > 0.0f; }
    void set_BoolValue(bool on) { value = on ? 1.0f : 0.0f; }
    int IntegerValue() const;
    void set_IntegerValue(int v) { value = static_cast<float>(v); }
    float FloatValue() const { return value; }
    void set_FloatValue(float v) { value = v; }

    void Lookup();
    // Sets the parameter to `value` by its type; nothing without an animator
    // or a found parameter.
    void Apply();
    // Sets the parameter to its default (a trigger is reset).
    void Reset();
    // Set the parameter without touching `value`. These throw
    // NullReferenceError without an animator or a found parameter; the Try
    // forms then do nothing.
    void SetBool(bool on);
    void SetInteger(int v);
    void SetFloat(float v);
    void TrySetBool(bool on);
    void TrySetInteger(int v);
    void TrySetFloat(float v);
    // Debug builds: asserts that the parameter has this type.
    void AssertType(AnimatorControllerParameterType type);

    void OnBeforeSerialize() {}
    void OnAfterDeserialize() { needsLookup = true; }

private:
    void LookupIfStale();
    // The animator and the found parameter's hash, or none.
    bool Found() const { return animator && parameter.has_value(); }
    void Require(const char* operation) const;
};

// Applies its parameter whenever the subscribed event fires; its methods are
// targets for the scene's events.
class AnimatorParameterSetter : public MonoBehaviour {
    ENGINE_OBJECT(AnimatorParameterSetter, MonoBehaviour)
public:
    // What the setter held before it used one AnimatorParameter and an
    // EventSubscription: still read from old scenes, never used.
    Ref<engine::Animator> animator;
    std::string parameterName;
    int parameterType = 3;
    float value = 0.0f;
    Ref<Object> eventReference;

    AnimatorParameter parameter;
    EventSubscription<> OnEvent;

    const std::string& ParameterName() const { return parameter.ParameterName(); }
    void set_ParameterName(std::string name) { parameter.set_ParameterName(std::move(name)); }

    void SetParameter() { parameter.Apply(); }
    void SetBool(bool on) { parameter.TrySetBool(on); }
    void SetInteger(int v) { parameter.TrySetInteger(v); }
    void SetFloat(float v) { parameter.TrySetFloat(v); }
    void SetTrue() { SetBool(true); }
    void SetFalse() { SetBool(false); }

    void OnEnable() override;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::AnimatorParameter)

// Written as a record; reading one marks the parameter stale, so a value
// edited in a scene is looked up again.
template <>
struct engine::Serializer<game::AnimatorParameter> {
    static std::string Name() { return RecordTraits<game::AnimatorParameter>::Info().name(); }
    static Value ToValue(const game::AnimatorParameter& p, SerializeContext& c) {
        return RecordToValue(RecordTraits<game::AnimatorParameter>::Info(), &p, c);
    }
    static void FromValue(const Value& v, game::AnimatorParameter& out, SerializeContext& c) {
        RecordFromValue(RecordTraits<game::AnimatorParameter>::Info(), v, &out, c);
        out.OnAfterDeserialize();
    }
};
