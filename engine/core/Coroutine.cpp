/*
 * Turns each co_await into a wait recorded in the coroutine's CoroutineState. The await_transform
 * overloads store what the wait depends on, and Wait adds its kind and the current frame, then
 * suspends. They write through the promise's state pointer, so it must be set before the body
 * first runs.
 */
#include "engine/core/Coroutine.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// An empty handle counts as done, so awaiting one continues at once.
bool Coroutine::isDone() const { return !state_ || state_->done; }

// The state owns the coroutine frame, so the body's locals are destroyed with it.
CoroutineState::~CoroutineState() {
    if (handle) handle.destroy();
}

namespace {

detail::WaitAwaiter Wait(CoroutineState* s, detail::WaitKind kind) {
    s->wait = kind;
    s->frame = Time::frameCount();
    return {false};
}

}  // namespace

using Promise = IEnumerator::promise_type;

detail::WaitAwaiter Promise::await_transform(NextFrame) { return Wait(state, detail::WaitKind::NextFrame); }

// The deadline is absolute: 1.5 seconds awaited at time 10 gives 11.5.
detail::WaitAwaiter Promise::await_transform(WaitForSeconds w) {
    state->until = Time::timeAsDouble() + double(w.seconds);
    return Wait(state, detail::WaitKind::Seconds);
}

detail::WaitAwaiter Promise::await_transform(WaitForSecondsRealtime w) {
    state->until = Time::unscaledTimeAsDouble() + double(w.seconds);
    return Wait(state, detail::WaitKind::Realtime);
}

detail::WaitAwaiter Promise::await_transform(WaitForFixedUpdate) { return Wait(state, detail::WaitKind::FixedUpdate); }

detail::WaitAwaiter Promise::await_transform(WaitForEndOfFrame) { return Wait(state, detail::WaitKind::EndOfFrame); }

detail::WaitAwaiter Promise::await_transform(WaitUntil w) {
    state->predicate = std::move(w.predicate);
    // Written for either kind of predicate wait, since the state is reused and an earlier
    // WaitWhile would leave it true.
    state->predicateWhile = false;
    return Wait(state, detail::WaitKind::Predicate);
}

detail::WaitAwaiter Promise::await_transform(WaitWhile w) {
    state->predicate = std::move(w.predicate);
    state->predicateWhile = true;
    return Wait(state, detail::WaitKind::Predicate);
}

detail::WaitAwaiter Promise::await_transform(Coroutine c) {
    if (c.isDone()) return {true};
    // The link to the awaited coroutine is shared and the one back is weak, so the two states do
    // not keep each other alive.
    state->awaited = c.state();
    c.state()->waiter = state->self;
    return Wait(state, detail::WaitKind::Coroutine);
}

detail::WaitAwaiter Promise::await_transform(IEnumerator nested) {
    // The child runs up to its first suspension here; if it ends there, the parent goes on without
    // suspending.
    Coroutine child = World::current().StartCoroutine(state->owner, std::move(nested), true);
    return await_transform(child);
}

}  // namespace engine
