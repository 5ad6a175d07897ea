/*
 * Holds a clip's curves and events in the form its readers rely on: one curve at most for a path,
 * type and member, events in time order, and a keyed length that follows both. Each edit changes
 * its list first and calls Remeasure last; edits to curves also raise the revision. The serializer
 * below turns an event into a Value with named members and back, which is how a method receives
 * the event with live references to its object and clip.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(AnimationClip) {}

void AnimationClip::SetCurve(std::string relativePath, const TypeInfo& type, std::string propertyName,
                             AnimationCurve curve) {
    // Types are compared by address, and the binding stores that address, so the TypeInfo must
    // outlive the clip.
    auto same = [&](const AnimationCurveBinding& b) {
        return b.path == relativePath && b.type == &type && b.propertyName == propertyName;
    };
    auto it = std::find_if(curves_.begin(), curves_.end(), same);
    if (curve.length() == 0) {
        if (it != curves_.end()) curves_.erase(it);
    } else if (it != curves_.end()) {
        it->curve = std::move(curve);
    } else {
        // The strings are moved only here, once the search that compares them has finished.
        curves_.push_back({std::move(relativePath), &type, std::move(propertyName), std::move(curve)});
    }
    // Goes up on each call, even when an empty curve found nothing to remove; the price is a
    // needless rebind.
    ++revision_;
    Remeasure();
}

// Events stay, so the keyed length falls back to the time of the last one, or to 0 without events.
void AnimationClip::ClearCurves() {
    curves_.clear();
    ++revision_;
    Remeasure();
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Finds the first event strictly later than the new one, which puts equal times in order of
    // arrival: adding 1 to times 0, 1, 1, 2 inserts at index 3, before the 2.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    Remeasure();
}

// Replaces the whole list. The sort must be stable to keep equal times in the order given, and
// must come before Remeasure, which reads only the last event.
void AnimationClip::set_events(std::vector<AnimationEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    events_ = std::move(events);
    Remeasure();
}

// Takes the last key of each curve and the last event as the latest, so both must be in time
// order. Curves ending at 1.5 and 2 with an event at 2.5 give 2.5. Starting from 0 keeps the
// result from going negative. A length set by hand is not touched.
void AnimationClip::Remeasure() {
    float end = 0.0f;
    for (const auto& c : curves_)
        if (c.curve.length() > 0) end = std::max(end, c.curve.keys().back().time);
    if (!events_.empty()) end = std::max(end, events_.back().time);
    keyedLength_ = end;
}

}  // namespace engine

namespace engine {

namespace {
// Hashes are ints; a Value keeps them exactly as 64-bit integers.
int IntMember(const Value& v, std::string_view key) {
    // A member that is absent or not a number reads as 0 and raises no error.
    const Value* m = v.Find(key);
    return m && m->isNumber() ? int(m->asInt()) : 0;
}
float FloatMember(const Value& v, std::string_view key) {
    const Value* m = v.Find(key);
    return m && m->isNumber() ? m->asFloat() : 0.0f;
}
}  // namespace

Value Serializer<AnimationEvent>::ToValue(const AnimationEvent& event, SerializeContext&) {
    Value v;
    v.Set("time", Value(event.time));
    v.Set("functionName", event.functionName);
    v.Set("parameter", event.parameter);
    v.Set("floatParameter", Value(event.floatParameter));
    v.Set("intParameter", int64_t(event.intParameter));
    v.Set("stringParameter", event.stringParameter);
    v.Set("objectReferenceParameter", Value::FromObject(event.objectReferenceParameter.get()));
    const AnimatorStateInfo& s = event.animatorStateInfo;
    v.Set("fullPathHash", int64_t(s.fullPathHash));
    v.Set("shortNameHash", int64_t(s.shortNameHash));
    v.Set("tagHash", int64_t(s.tagHash));
    v.Set("normalizedTime", Value(s.normalizedTime));
    v.Set("length", Value(s.length));
    v.Set("speed", Value(s.speed));
    v.Set("speedMultiplier", Value(s.speedMultiplier));
    v.Set("loop", s.loop);
    v.Set("clip", Value::FromObject(event.animatorClipInfo.clip));
    v.Set("weight", Value(event.animatorClipInfo.weight));
    v.Set("isFiredByAnimator", event.isFiredByAnimator);
    return v;
}

void Serializer<AnimationEvent>::FromValue(const Value& v, AnimationEvent& out, SerializeContext& c) {
    if (v.kind() != Value::Kind::Members)
        throw ValueError(std::string("an animation event is an object, not ") + v.kindName());
    // Clears what `out` held before, so that keys absent from the value cannot leave old members
    // behind.
    out = {};
    out.time = FloatMember(v, "time");
    if (const Value* name = v.Find("functionName")) out.functionName = name->asString();
    if (const Value* parameter = v.Find("parameter")) out.parameter = *parameter;
    out.floatParameter = FloatMember(v, "floatParameter");
    out.intParameter = IntMember(v, "intParameter");
    if (const Value* text = v.Find("stringParameter"); text && !text->isNull()) out.stringParameter = text->asString();
    // A live object is taken as it is; any other form, such as a reference from a file, goes
    // through the context.
    if (const Value* o = v.Find("objectReferenceParameter"); o && !o->isNull())
        out.objectReferenceParameter =
            Ref(o->kind() == Value::Kind::Object ? o->asObject() : c.Resolve(*o, Object::StaticType()));
    AnimatorStateInfo& s = out.animatorStateInfo;
    s.fullPathHash = IntMember(v, "fullPathHash");
    s.shortNameHash = IntMember(v, "shortNameHash");
    s.tagHash = IntMember(v, "tagHash");
    s.normalizedTime = FloatMember(v, "normalizedTime");
    s.length = FloatMember(v, "length");
    s.speed = FloatMember(v, "speed");
    s.speedMultiplier = FloatMember(v, "speedMultiplier");
    if (const Value* loop = v.Find("loop"); loop && !loop->isNull()) s.loop = loop->asBool();
    // Only a live object counts here, with no lookup through the context; an object of another
    // type becomes null through the cast.
    if (const Value* clip = v.Find("clip"); clip && clip->kind() == Value::Kind::Object)
        out.animatorClipInfo.clip = dynamic_cast<AnimationClip*>(clip->asObject());
    out.animatorClipInfo.weight = FloatMember(v, "weight");
    if (const Value* fired = v.Find("isFiredByAnimator"); fired && !fired->isNull())
        out.isFiredByAnimator = fired->asBool();
}

}  // namespace engine
