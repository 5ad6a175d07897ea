// A clip of animation: float curves on members of a hierarchy and events that
// call methods by name at times of the clip. Curves are bound by the child
// path from the animated object, a component type and a member name, and
// resolved when an animator binds the clip (see AnimationBindings.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"
#include "engine/core/math/AnimationCurve.h"
#include "engine/core/math/WrapMode.h"

namespace engine {

// Calls `functionName` on every behaviour of the animated object that has a
// registered method of that name, when the clip's time reaches `time`. A
// method that takes an AnimationEvent receives the whole event, with the
// state and clip it fired from; any other gets `parameter`.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    // Null for no argument; else an int, a float, a string or an object.
    Value parameter;
    // Every kind of argument at once; a file's "arg" also sets the one of its kind.
    float floatParameter = 0.0f;
    int intParameter = 0;
    std::string stringParameter{};
    Ref<Object> objectReferenceParameter{};
    // Set by the animator as it sends the event: the state it fired in and
    // the clip's share of its layer then.
    AnimatorStateInfo animatorStateInfo{};
    AnimatorClipInfo animatorClipInfo{};
    bool isFiredByAnimator = false;
};

// One curve and the member it writes.
struct AnimationCurveBinding {
    std::string path;          // "" for the animated object, else "Child/Grandchild"
    const TypeInfo* type;      // a component type, or GameObject
    std::string propertyName;  // "localPosition.x", "enabled", "active", "material._Glossiness"
    AnimationCurve curve;
};

class AnimationClip : public Object {
    ENGINE_OBJECT(AnimationClip, Object)
public:
    AnimationClip() = default;

    // The set length, or else the time of the last key or event.
    float length() const { return length_ >= 0.0f ? length_ : keyedLength_; }
    // A negative length returns to the keyed length.
    void set_length(float value) { length_ = value; }
    float frameRate() const { return frameRate_; }
    void set_frameRate(float value) { frameRate_ = value; }
    // Loop plays the clip over and over; anything else holds the last frame.
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode value) { wrapMode_ = value; }
    bool isLooping() const { return wrapMode_ == WrapMode::Loop; }
    bool empty() const { return curves_.empty(); }

    // Replaces the curve on that member, or adds it; a curve without keys
    // removes it.
    void SetCurve(std::string relativePath, const TypeInfo& type, std::string propertyName, AnimationCurve curve);
    void ClearCurves();
    const std::vector<AnimationCurveBinding>& curves() const { return curves_; }

    // Events are kept in time order; equal times keep the order they were added.
    void AddEvent(AnimationEvent event);
    void set_events(std::vector<AnimationEvent> events);
    const std::vector<AnimationEvent>& events() const { return events_; }

    // Changes whenever the curves change, so that animators know to rebind.
    uint64_t revision() const { return revision_; }

private:
    void Remeasure();

    float length_ = -1.0f;
    float keyedLength_ = 0.0f;
    float frameRate_ = 60.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    std::vector<AnimationCurveBinding> curves_;
    std::vector<AnimationEvent> events_;
    uint64_t revision_ = 0;
};

}  // namespace engine

// An event as a method argument: its members, with live references to the
// object and the clip, so the receiver gets the event as the animator sent it.
template <>
struct engine::Serializer<engine::AnimationEvent> {
    static std::string Name() { return "AnimationEvent"; }
    static Value ToValue(const AnimationEvent& event, SerializeContext& context);
    static void FromValue(const Value& value, AnimationEvent& out, SerializeContext& context);
};
