// The Animator's update: state machines, clip sampling, state behaviours and
// animation events, in the order Animator.h gives. Any callback may destroy
// the animator or disable it; every step after one checks, through the
// animator's life, before it touches the animator again.
#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {

namespace {

// `number` is the parameter's float or int, `flag` its bool or trigger.
bool Holds(const detail::GraphCondition& c, float number, bool flag) {
    using Mode = AnimatorConditionMode;
    float value = number;
    switch (c.mode) {
        case Mode::If:
            return flag;
        case Mode::IfNot:
            return !flag;
        // Both comparisons are strict: a value equal to the threshold satisfies neither Greater
        // nor Less.
        case Mode::Greater:
            return value > c.threshold;
        case Mode::Less:
            return value < c.threshold;
        case Mode::Equals:
            return value == c.threshold;
        case Mode::NotEqual:
            return value != c.threshold;
    }
    // A mode outside the enumerators never holds.
    return false;
}

// The first point of `at + k` (k = 0, 1, ... when repeating, else k = 0) in
// the window from..to, which includes `from` only when fresh; NaN when none.
double FirstCrossing(double at, bool repeat, double from, double to, bool fresh) {
    double point = at;
    if (repeat) {
        // Fresh rounds up and keeps a point lying exactly on `from`; otherwise the next one is
        // taken. With at 0.25 and from 1.25, fresh gives k = 1 and point 1.25, not fresh gives k =
        // 2 and point 2.25.
        double k = fresh ? std::ceil(from - at) : std::floor(from - at) + 1.0;
        // k stays at 0 or above, so nothing repeats before `at` itself: at 0.75 and from -1.5 give
        // k = -2, raised to 0, and the point 0.75.
        point = at + std::max(k, 0.0);
    }
    // When time ran backwards `to` lies below `from`, no point fits and the result is NaN. A
    // window spanning several loops still yields only its first point.
    bool inside = (fresh ? point >= from : point > from) && point <= to;
    return inside ? point : std::nan("");
}

// A method's argument when an event has none: the parameter type's zero.
Value ZeroArgument(const MethodInfo& m) {
    // Object parameters, parameters without a type name and types not listed below get an empty
    // Value.
    if (m.parameterObjectType || !m.parameterType) return Value();
    std::string type = m.parameterType();
    if (type == "int") return Value(int64_t(0));
    if (type == "float" || type == "double") return Value(0.0);
    if (type == "string") return Value(std::string());
    if (type == "bool") return Value(false);
    return Value();
}

}  // namespace

// True when the animator is gone or a reset is waiting. Each step that ran a callback asks this
// and returns false up the stack if so; Step then performs the reset, once no caller still holds
// references into the runtime.
bool Animator::Interrupted(const std::shared_ptr<ObjectLife>& life) {
    // Read through the life: no member of a destroyed animator may be called.
    const auto* self = static_cast<const Animator*>(life->object);
    return !self || self->resetPending_;
}

void Animator::Step(float dt) {
    // updating_ turns a Step made from inside a callback into a no-op, so the layers are never
    // advanced while they are being walked.
    if (updating_ || !EnsureRuntime()) return;
    // A copy of the shared pointer, so it can still be asked after the animator itself is
    // destroyed.
    std::shared_ptr<ObjectLife> life = this->life();
    updating_ = true;
    StepAll(dt, life);
    // Even updating_ is a member, so it may not be lowered on a destroyed animator.
    if (!life->object) return;
    updating_ = false;
    if (resetPending_) {
        resetPending_ = false;
        Reset();
    }
}

// Each phase finishes for all layers before the next begins, so behaviours and sampling see every
// state machine already advanced. An early return skips the rest of the frame and leaves the
// clean-up to Step.
void Animator::StepAll(float dt, const std::shared_ptr<ObjectLife>& life) {
    Runtime& r = *runtime_;
    const detail::ControllerGraph& g = *r.graph;
    int layers = int(r.layers.size());
    for (int i = 0; i < layers; ++i)
        if (!StepLayer(i, dt, life)) return;

    for (int i = 0; i < layers; ++i) {
        Layer& layer = r.layers[size_t(i)];
        // A state entered this frame has had OnStateEnter and gets its first OnStateUpdate next
        // frame. The test of `entered` must come first, because HasBehaviours indexes with it.
        if (layer.entered < 0 || layer.enteredNow || !HasBehaviours(i, layer.entered)) continue;
        // During a transition `entered` is the destination, so the info is taken from the same
        // slot.
        AnimatorStateInfo info = Info(i, layer.next.state >= 0 ? layer.next : layer.current);
        if (!CallBehaviours(i, layer.entered, life, [&](StateMachineBehaviour& b) {
                // A set bit in defaults_ spares the behaviour this call; the move and IK passes
                // below test their own bits.
                if (!(b.defaults_ & StateMachineBehaviour::kDefaultUpdate)) b.OnStateUpdate(this, info, i);
            }))
            return;
    }

    r.bindings.BeginFrame();
    for (int i = 0; i < layers; ++i) {
        const Layer& layer = r.layers[size_t(i)];
        // The destination's share. With elapsed 0.1 and duration 0.4 it is 0.25, so the source is
        // sampled at 0.75. Testing the duration first avoids dividing by zero.
        float progress = layer.next.state >= 0 && layer.duration > 0.0
                             ? float(std::clamp(layer.elapsed / layer.duration, 0.0, 1.0))
                             : 0.0f;
        r.bindings.BeginLayer();
        Sample(i, layer.current, 1.0f - progress);
        if (layer.next.state >= 0) Sample(i, layer.next, progress);
        r.bindings.EndLayer(i == 0 ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f));
    }
    if (!r.bindings.Apply(life) || Interrupted(life)) return;

    for (int i = 0; i < layers; ++i) {
        Layer& layer = r.layers[size_t(i)];
        // No test of enteredNow here, unlike the OnStateUpdate pass: a state gets its move and IK
        // calls in the frame it is entered.
        if (layer.entered < 0 || !HasBehaviours(i, layer.entered)) continue;
        AnimatorStateInfo info = Info(i, layer.next.state >= 0 ? layer.next : layer.current);
        bool ik = g.layers[size_t(i)].iKPass;
        if (!CallBehaviours(i, layer.entered, life, [&](StateMachineBehaviour& b) {
                if (!(b.defaults_ & StateMachineBehaviour::kDefaultMove)) b.OnStateMove(this, info, i);
            }))
            return;
        if (ik && !CallBehaviours(i, layer.entered, life, [&](StateMachineBehaviour& b) {
                if (!(b.defaults_ & StateMachineBehaviour::kDefaultIK)) b.OnStateIK(this, info, i);
            }))
            return;
    }

    // Events come last, so receivers see the sampled values already applied. The result is not
    // needed: nothing follows, and Step checks the life itself.
    FireEvents(life);
}

void Animator::Sample(int layer, const Slot& slot, float weight) {
    if (slot.state < 0) return;
    int clip = runtime_->graph->layers[size_t(layer)].states[size_t(slot.state)].clip;
    const AnimationClip* c = clip >= 0 ? runtime_->graph->clips[size_t(clip)].get() : nullptr;
    // A clip edited during this update is bound afresh at the next.
    if (!c || c->revision() != runtime_->clipRevisions[size_t(clip)]) return;
    double t = slot.time;
    // A looping time wraps: 2.25 becomes 0.25, and -0.25 becomes 0.75. Otherwise it stops at the
    // ends, so 2.25 holds the last frame. The fraction times the clip's length gives seconds: 0.25
    // of a 2 second clip is 0.5.
    double fraction = Loops(layer, slot.state) ? t - std::floor(t) : std::clamp(t, 0.0, 1.0);
    runtime_->bindings.Sample(size_t(clip), float(fraction * double(c->length())), weight);
}

// --- state machines ----------------------------------------------------------

bool Animator::StepLayer(int index, float dt, const std::shared_ptr<ObjectLife>& life) {
    // Opens this frame's windows, starts the layer if it is new, serves a queued Play or
    // CrossFade, advances time and then looks for a transition. False means the whole update must
    // stop.
    Layer& layer = runtime_->layers[size_t(index)];
    const detail::GraphLayer& gl = runtime_->graph->layers[size_t(index)];
    layer.windowCount = 0;
    layer.enteredNow = false;
    if (gl.states.empty()) return true;
    // Must precede every move: `from` marks where this frame's window begins, and events and exit
    // times are tested against it.
    for (Slot* s : {&layer.current, &layer.next}) {
        s->from = s->time;
        s->fresh = false;
    }
    if (!layer.started) {
        layer.started = true;
        // Fresh makes the window include its own start, so an event at time 0 fires.
        layer.current.fresh = true;
        // Only the layer's own behaviours are told of the machine starting; CallBehaviours would
        // include the state's, hence the separate loop.
        auto [begin, end] = runtime_->layerBehaviours[size_t(index)];
        for (size_t i = begin; i < end; ++i) {
            StateMachineBehaviour& b = *behaviours_[i];
            try {
                b.OnStateMachineEnter(this, gl.pathHash);
            } catch (...) {
                Debug::LogException(std::current_exception(), this, "OnStateMachineEnter");
            }
            if (Interrupted(life)) return false;
        }
        // A Play queued before the first update replaces the default state.
        if (!layer.pending.set && !Enter(index, life)) return false;
    }
    // Read before ApplyPending clears it, and after the callbacks above, so a request one of them
    // queued is served in this frame.
    bool played = layer.pending.set;
    if (played && !ApplyPending(index, life)) return false;
    Advance(index, dt);
    // A frame that served a request starts no transition of its own. A transition that ended in
    // Advance has already emptied `next`, so another may start in the same frame.
    if (!played && layer.next.state < 0) return TryTransitions(index, life);
    return true;
}

bool Animator::ApplyPending(int index, const std::shared_ptr<ObjectLife>& life) {
    Layer& layer = runtime_->layers[size_t(index)];
    // Copied and cleared before any callback runs, so a request made by OnStateExit or
    // OnStateEnter stays queued instead of being wiped.
    Layer::Pending p = layer.pending;
    layer.pending.set = false;
    bool noTime = p.time == kNoTime;
    // A cross-fade without a duration, or with no state to fade from, falls through to the
    // immediate switch below.
    if (p.crossFade && p.duration > 0.0f && layer.current.state >= 0) {
        // The running transition is cut short and its destination becomes the source of the new
        // one. Nothing has moved yet this frame, so the old source has no events to lose.
        if (layer.next.state >= 0) Complete(layer);
        if (noTime && p.state == layer.current.state) return true;
        // A fixed duration is in seconds, otherwise it is a share of the source state's length:
        // 0.25 of 2 seconds gives 0.5. A fixed start time goes the other way, so 0.5 seconds into
        // a 2 second clip becomes the normalised 0.25.
        double seconds = p.fixed ? double(p.duration) : double(p.duration) * StateSeconds(index, layer.current.state);
        double offset = noTime ? 0.0 : p.fixed ? double(p.time) / ClipLength(index, p.state) : double(p.time);
        // The fade begins where the source stands, with nothing carried over; Advance then moves
        // both states by the frame's time.
        return StartTransition(index, p.state, seconds, offset, layer.current.time, 0.0, life);
    }
    // Playing the state already entered, with no time given, does not restart it. If it is a
    // transition's destination, the transition just ends at once.
    if (noTime && p.state == layer.entered) {
        if (layer.next.state >= 0) Complete(layer);
        return true;
    }
    // Exit reports the slots as they stand, so it must run before they are overwritten.
    if (!Exit(index, life)) return false;
    double t = noTime ? 0.0 : p.fixed ? double(p.time) / ClipLength(index, p.state) : double(p.time);
    layer.next.state = -1;
    layer.elapsed = layer.duration = 0.0;
    layer.current = {p.state, t, t, true};
    return Enter(index, life);
}

// Takes seconds and adds normalised time. An empty slot is left alone, so callers may pass `next`
// without testing it.
void Animator::Move(int layer, Slot& slot, double dt) {
    if (slot.state >= 0) slot.time += dt * Rate(layer, slot.state);
}

void Animator::Advance(int index, float dt) {
    Layer& layer = runtime_->layers[size_t(index)];
    // With a zero or negative dt the transition's elapsed time stands still, though the states
    // themselves may run backwards.
    if (layer.next.state < 0 || dt <= 0.0f) {
        Move(index, layer.current, dt);
        Move(index, layer.next, dt);
        return;
    }
    // With duration 0.3, elapsed 0.25 and dt 0.1, about 0.05 seconds remain: the source moves by
    // that much, the destination by the full 0.1, and the transition ends.
    double remaining = layer.duration - layer.elapsed;
    if (double(dt) < remaining) {
        Move(index, layer.current, dt);
        Move(index, layer.next, dt);
        layer.elapsed += double(dt);
        return;
    }
    // The source plays only until the transition ends, part way through the frame.
    Move(index, layer.current, std::max(remaining, 0.0));
    // Recorded before Complete overwrites the slot, or the events in the source's last stretch
    // would be lost.
    CloseWindow(layer, layer.current);
    Move(index, layer.next, dt);
    Complete(layer);
}

// Call only while `next` holds a state, or the layer is left with none. The slot moves over with
// its `from` and `fresh`, so its window for this frame survives. No behaviour is called: exit and
// enter both ran when the transition started.
void Animator::Complete(Layer& layer) {
    layer.current = layer.next;
    layer.next = Slot{};
    layer.elapsed = layer.duration = 0.0;
}

// Keeps at most as many windows as the array holds; a further one is dropped, along with its
// events.
void Animator::CloseWindow(Layer& layer, const Slot& slot) {
    if (slot.state >= 0 && layer.windowCount < int(layer.windows.size()))
        layer.windows[size_t(layer.windowCount++)] = {slot.state, slot.from, slot.time, slot.fresh};
}

bool Animator::TryTransitions(int index, const std::shared_ptr<ObjectLife>& life) {
    Runtime& r = *runtime_;
    Layer& layer = r.layers[size_t(index)];
    const detail::GraphLayer& gl = r.graph->layers[size_t(index)];
    const Slot& current = layer.current;
    if (current.state < 0) return true;
    // All conditions must hold. `crossing` receives the normalised time at which the transition
    // begins.
    auto ready = [&](const detail::GraphTransition& t, double& crossing) {
        for (const auto& c : t.conditions) {
            const Param& p = r.params[size_t(c.parameter)];
            bool isInt = r.graph->parameters[size_t(c.parameter)].type == AnimatorControllerParameterType::Int;
            // Ints are compared as floats, exact up to 16777216 in magnitude.
            if (!Holds(c, isInt ? float(p.i) : p.f, p.b)) return false;
        }
        // Without an exit time the transition begins where the frame ends, so nothing carries
        // over.
        crossing = current.time;
        if (!t.hasExitTime) return true;
        // An exit time of 0.75 repeats each loop, so a frame from 1.7 to 1.8 crosses it at 1.75.
        // An exit time of 1 or more is crossed once.
        crossing = FirstCrossing(t.exitTime, t.exitTime < 1.0f, current.from, current.time, current.fresh);
        return !std::isnan(crossing);
    };
    const detail::GraphTransition* chosen = nullptr;
    // Each try may overwrite this; both loops stop at the first match, which leaves the chosen
    // transition's value.
    double crossing = 0.0;
    for (const auto& t : gl.anyState)
        if ((t.canTransitionToSelf || t.destination != current.state) && ready(t, crossing)) {
            chosen = &t;
            break;
        }
    if (!chosen)
        for (const auto& t : gl.states[size_t(current.state)].transitions)
            if (ready(t, crossing)) {
                chosen = &t;
                break;
            }
    if (!chosen) return true;
    // Reset before StartTransition, so that a trigger set by its exit or enter callbacks is not
    // wiped.
    for (int p : chosen->triggers) r.params[size_t(p)].b = false;
    double rate = Rate(index, current.state);
    // Turns the time past the crossing into seconds: 1.8 less 1.75 at a rate of 0.5 per second
    // gives 0.1. A rate of 0 or below carries nothing, which also avoids the division.
    double carry = chosen->hasExitTime && rate > 0.0 ? (current.time - crossing) / rate : 0.0;
    double seconds = chosen->hasFixedDuration ? double(chosen->duration)
                                              : double(chosen->duration) * StateSeconds(index, current.state);
    return StartTransition(index, chosen->destination, seconds, double(chosen->offset), crossing, carry, life);
}

// Shared by cross-fades and the controller's own transitions. `crossing` and `offset` are
// normalised times, `seconds` and `carry` are in seconds.
bool Animator::StartTransition(int index, int destination, double seconds, double offset, double crossing, double carry,
                               const std::shared_ptr<ObjectLife>& life) {
    // Runs while the slot still holds the full frame's time and `next` is empty, so the behaviours
    // are told about the source as it was advanced.
    if (!Exit(index, life)) return false;
    Layer& layer = runtime_->layers[size_t(index)];
    // The transition begins at the crossing; the source plays on from there
    // for what is left of the frame, or of the transition if that is shorter.
    layer.current.time = crossing;
    // With 0.1 carried into a transition of 0.05 seconds, the source moves on by 0.05 only.
    Move(index, layer.current, std::min(carry, seconds));
    layer.next = {destination, offset, offset, true};
    layer.elapsed = 0.0;
    layer.duration = seconds;
    // Needs `next` in place, since Enter prefers that slot, and comes before the carry is added,
    // so OnStateEnter sees the destination at its offset.
    if (!Enter(index, life)) return false;
    Move(index, layer.next, carry);
    layer.elapsed = carry;
    // True at once for a duration of 0, or for one no longer than the carry. The source's window
    // is recorded first so that its events still fire.
    if (layer.elapsed >= layer.duration) {
        CloseWindow(layer, layer.current);
        Complete(layer);
    }
    return true;
}

// --- behaviours --------------------------------------------------------------

bool Animator::HasBehaviours(int layer, int state) const {
    // Each pair is a begin and end index into behaviours_, equal when there are none. The state
    // must not be negative.
    auto [stateBegin, stateEnd] = runtime_->stateBehaviours[size_t(layer)][size_t(state)];
    auto [layerBegin, layerEnd] = runtime_->layerBehaviours[size_t(layer)];
    return stateBegin != stateEnd || layerBegin != layerEnd;
}

// Calls the state's own behaviours, then the layer's. One that throws is logged and the rest still
// run; an interruption ends the walk with false.
template <class F>
bool Animator::CallBehaviours(int layer, int state, const std::shared_ptr<ObjectLife>& life, F&& call) {
    // The pairs are copied into the list, so the walk does not read them from the runtime between
    // callbacks.
    const auto ranges = {runtime_->stateBehaviours[size_t(layer)][size_t(state)],
                         runtime_->layerBehaviours[size_t(layer)]};
    for (auto [begin, end] : ranges)
        for (size_t i = begin; i < end; ++i) {
            try {
                call(*behaviours_[i]);
            } catch (...) {
                Debug::LogException(std::current_exception(), this, "state machine behaviour");
            }
            // Asked after each call, because the next turn reads behaviours_, a member of the
            // animator.
            if (Interrupted(life)) return false;
        }
    return true;
}

bool Animator::Enter(int index, const std::shared_ptr<ObjectLife>& life) {
    Layer& layer = runtime_->layers[size_t(index)];
    // In a transition the destination is the state being entered. Both marks below are set before
    // the callbacks run.
    const Slot& slot = layer.next.state >= 0 ? layer.next : layer.current;
    if (slot.state < 0) return true;
    layer.entered = slot.state;
    layer.enteredNow = true;
    AnimatorStateInfo info = Info(index, slot);
    return CallBehaviours(index, slot.state, life,
                          [&](StateMachineBehaviour& b) { b.OnStateEnter(this, info, index); });
}

bool Animator::Exit(int index, const std::shared_ptr<ObjectLife>& life) {
    Layer& layer = runtime_->layers[size_t(index)];
    int state = layer.entered;
    if (state < 0) return true;
    AnimatorStateInfo info = Info(index, layer.next.state >= 0 ? layer.next : layer.current);
    // Cleared before the callbacks, so an update cut short by one of them leaves no state marked
    // as entered. The info above had to be taken while the slots were unchanged.
    layer.entered = -1;
    return CallBehaviours(index, state, life, [&](StateMachineBehaviour& b) { b.OnStateExit(this, info, index); });
}

// --- animation events --------------------------------------------------------

bool Animator::FireEvents(const std::shared_ptr<ObjectLife>& life) {
    // Goes in playing order within a layer: states that ended during the frame, then the current
    // one, then a transition's destination.
    for (int i = 0; i < int(runtime_->layers.size()); ++i) {
        const Layer& layer = runtime_->layers[size_t(i)];
        // A state passed through within the frame was the layer's whole while it played.
        for (int w = 0; w < layer.windowCount; ++w) {
            const Layer::Window& window = layer.windows[size_t(w)];
            // A Slot lists its time before its `from`, so the window's end goes first.
            if (!FireWindow(i, {window.state, window.to, window.from, window.fresh}, 1.0f, life)) return false;
        }
        const float progress = layer.next.state >= 0 && layer.duration > 0.0
                                   ? float(std::clamp(layer.elapsed / layer.duration, 0.0, 1.0))
                                   : 0.0f;
        if (layer.current.state >= 0 && !FireWindow(i, layer.current, 1.0f - progress, life)) return false;
        if (layer.next.state >= 0 && !FireWindow(i, layer.next, progress, life)) return false;
    }
    return true;
}

bool Animator::FireWindow(int layer, const Slot& slot, float weight, const std::shared_ptr<ObjectLife>& life) {
    Runtime& r = *runtime_;
    int clip = r.graph->layers[size_t(layer)].states[size_t(slot.state)].clip;
    const AnimationClip* c = clip >= 0 ? r.graph->clips[size_t(clip)].get() : nullptr;
    // A state that played backwards this frame fires nothing.
    if (!c || c->events().empty() || slot.time < slot.from) return true;
    double length = ClipLength(layer, slot.state);
    bool loop = Loops(layer, slot.state);
    r.fired.clear();
    const auto& events = c->events();
    // Clip order need not be playing order: in a loop from 0.85 to 1.15, an event at 0.1 is
    // crossed at 1.1, after one at 0.9. Hence the sort by crossing below.
    for (size_t e = 0; e < events.size(); ++e) {
        double at = FirstCrossing(double(events[e].time) / length, loop, slot.from, slot.time, slot.fresh);
        if (!std::isnan(at)) r.fired.push_back({at, e});
    }
    // An insertion sort: stable, and unlike std::stable_sort it needs no buffer.
    for (size_t k = 1; k < r.fired.size(); ++k)
        for (size_t j = k; j > 0 && r.fired[j].at < r.fired[j - 1].at; --j) std::swap(r.fired[j], r.fired[j - 1]);
    // Fired is not walked by reference: a receiver may add events to the clip.
    for (size_t k = 0; k < r.fired.size(); ++k) {
        // Fetched again for each event, as a receiver may have changed the clip. If the index no
        // longer fits, the remaining events are dropped.
        const AnimationClip* now = r.graph->clips[size_t(clip)].get();
        if (!now || r.fired[k].event >= now->events().size()) break;
        // A copy, so the fields filled in below stay out of the clip, and a receiver editing the
        // clip's list cannot disturb the event being sent.
        AnimationEvent event = now->events()[r.fired[k].event];
        event.animatorStateInfo = Info(layer, slot);
        event.animatorClipInfo = {const_cast<AnimationClip*>(now), weight};
        event.isFiredByAnimator = true;
        if (!SendEvent(*now, event, life)) return false;
    }
    return true;
}

bool Animator::SendEvent(const AnimationClip& clip, const AnimationEvent& event,
                         const std::shared_ptr<ObjectLife>& life) {
    Runtime& r = *runtime_;
    // The receivers are collected first, so components added or removed by a callback do not upset
    // the walk. Holding lives rather than pointers shows which were destroyed meanwhile.
    r.receivers.clear();
    for (const auto& c : gameObject()->components())
        if (dynamic_cast<MonoBehaviour*>(c.get())) r.receivers.push_back(c->life());
    bool hasArgument = !event.parameter.isNull();
    int received = 0;
    for (size_t k = 0; k < r.receivers.size(); ++k) {
        Object* o = r.receivers[k]->object;
        if (!o) continue;
        const TypeInfo& type = o->GetType();
        // The overload matching the event is preferred: with an argument Foo(x) comes before
        // Foo(), without one Foo() comes before Foo(x).
        const MethodInfo* m = type.FindMethod(event.functionName, hasArgument ? 1 : 0);
        if (!m) m = type.FindMethod(event.functionName, hasArgument ? 0 : 1);
        if (!m) continue;
        // Counted before the call, so a receiver that throws still counts and the missing receiver
        // error stays quiet.
        ++received;
        try {
            // A method that takes an AnimationEvent gets the whole event, even when the event
            // carries an argument of its own.
            if (m->arity == 1 && m->parameterCppType && *m->parameterCppType == typeid(AnimationEvent)) {
                SerializeContext live;
                Value whole = Serializer<AnimationEvent>::ToValue(event, live);
                m->Invoke(*o, &whole);
            } else if (m->arity == 1 && !hasArgument) {
                Value zero = ZeroArgument(*m);
                m->Invoke(*o, &zero);
            } else {
                // Takes both remaining cases: a one-argument method given the event's own
                // argument, and a method without arguments.
                m->Invoke(*o, &event.parameter);
            }
        } catch (...) {
            Debug::LogException(std::current_exception(), o, "animation event " + event.functionName);
        }
        if (Interrupted(life)) return false;
    }
    // With nothing received no callback has run, so the clip and the animator named here are as
    // they were on entry.
    if (received == 0)
        Debug::LogError("AnimationEvent '" + event.functionName + "' on animation '" + clip.name() +
                            "' has no receiver! Are you missing a component?",
                        this);
    return true;
}

}  // namespace engine
