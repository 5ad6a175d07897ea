// Coroutines and delayed calls, resumed and run at their places in the frame.
#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/core/internal/WorldParts.h"

namespace engine {

// --- coroutines ----------------------------------------------------------

Coroutine World::StartCoroutine(MonoBehaviour* owner, IEnumerator routine, bool nested) {
    // A null handle gives back an empty Coroutine and lists nothing. Otherwise the frame now
    // belongs to the state, and FinishCoroutine or KillCoroutine destroys it.
    IEnumerator::Handle h = routine.release();
    if (!h) return {};
    auto s = std::make_shared<CoroutineState>();
    s->owner = owner;
    s->handle = h;
    s->self = s;
    s->nested = nested;
    // The promise holds a bare pointer, so the state has to outlive the coroutine frame.
    h.promise().state = s.get();
    // Listed before the first Resume, so StopAllCoroutines called from the routine's own body
    // finds it. The body runs up to its first suspension before StartCoroutine returns; one that
    // never suspends is already done by then.
    coroutines_.push_back(s);
    Resume(s);
    return Coroutine(s);
}

void World::Resume(const std::shared_ptr<CoroutineState>& s) {
    if (s->done || s->stopRequested) return;
    // The old wait is cleared first; left in place, it could make RunCoroutines resume a routine
    // that now waits for something else.
    s->wait = detail::WaitKind::None;
    s->predicate = nullptr;
    // While running is set the frame is executing and cannot be destroyed, so KillCoroutine only
    // records the request and the stop is carried out below.
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->stopRequested) {
        KillCoroutine(s);
        return;
    }
    if (s->handle.done()) {
        // The exception lives in the promise, so it is logged before FinishCoroutine destroys the
        // frame. A routine that throws still counts as finished, and its waiter goes on.
        if (auto e = s->handle.promise().exception) Debug::LogException(e, s->owner, "coroutine");
        FinishCoroutine(s);
    }
}

// Frees the frame, then resumes the waiter within the same call, so a chain of routines can unwind
// in one pass. The awaited test skips a waiter that no longer waits for this routine.
void World::FinishCoroutine(const std::shared_ptr<CoroutineState>& s) {
    s->done = true;
    s->handle.destroy();
    s->handle = {};
    if (auto waiter = s->waiter.lock(); waiter && !waiter->done && waiter->awaited == s) {
        waiter->awaited.reset();
        Resume(waiter);
    }
}

void World::KillCoroutine(const std::shared_ptr<CoroutineState>& s) {
    if (s->done) return;
    if (s->running) {
        s->stopRequested = true;
        return;
    }
    // Set before the frame is destroyed: destructors of its locals may call back in here, and must
    // find the routine done.
    s->done = true;
    std::shared_ptr<CoroutineState> child = std::move(s->awaited);
    s->handle.destroy();
    s->handle = {};
    // Stopping goes down the chain of awaited routines but ends at one that is not nested, which
    // keeps running.
    if (child && child->nested) KillCoroutine(child);
}

void World::StopCoroutine(const std::shared_ptr<CoroutineState>& state) { KillCoroutine(state); }

void World::StopAllCoroutines(const MonoBehaviour* owner) {
    // Works on a copy, since destroying a frame runs destructors that may start coroutines and
    // grow coroutines_.
    std::vector<std::shared_ptr<CoroutineState>> mine;
    for (const auto& s : coroutines_)
        if (s->owner == owner && !s->done) mine.push_back(s);
    for (const auto& s : mine) KillCoroutine(s);
}

// Finished routines stay listed until RunCoroutines sweeps them out, so the list's size would
// count too many.
size_t World::coroutineCount() const {
    return size_t(std::count_if(coroutines_.begin(), coroutines_.end(), [](const auto& s) { return !s->done; }));
}

void World::RunCoroutines(detail::WaitKind kind) {
    using detail::WaitKind;
    int frame = Time::frameCount();
    double now = Time::timeAsDouble();
    double unscaled = Time::unscaledTimeAsDouble();
    size_t n = coroutines_.size();
    // Only coroutines already waiting when the pass began are resumed, so one
    // that waits again for the same thing waits for the next pass.
    std::vector<std::shared_ptr<CoroutineState>> ready;
    for (size_t i = 0; i < n; ++i) {
        const auto& s = coroutines_[i];
        if (s->done || s->running) continue;
        bool go = false;
        switch (s->wait) {
            case WaitKind::FixedUpdate:
                go = kind == WaitKind::FixedUpdate;
                break;
            case WaitKind::EndOfFrame:
                go = kind == WaitKind::EndOfFrame;
                break;
            case WaitKind::NextFrame:
                go = kind == WaitKind::NextFrame && s->frame < frame;
                break;
            case WaitKind::Seconds:
                // Timed waits are tested in the NextFrame pass and need a later frame as well as
                // the time. With s->frame 10 and until 2.5, frame 11 at 2.4 waits and frame 12 at
                // 2.51 resumes.
                go = kind == WaitKind::NextFrame && s->frame < frame && now >= s->until;
                break;
            case WaitKind::Realtime:
                go = kind == WaitKind::NextFrame && s->frame < frame && unscaled >= s->until;
                break;
            case WaitKind::Predicate:
                // The predicate itself is called in the second loop, because it may start
                // coroutines and so reallocate the list being walked here.
                go = kind == WaitKind::NextFrame && s->frame < frame;
                break;
            default:
                break;
        }
        if (go) ready.push_back(s);
    }
    for (const auto& s : ready) {
        // A routine resumed earlier in this loop may have stopped this one.
        if (s->done || s->stopRequested) continue;
        if (s->wait == WaitKind::Predicate) {
            bool holds = false;
            try {
                holds = s->predicate();
            } catch (...) {
                Debug::LogException(std::current_exception(), s->owner, "coroutine condition");
                KillCoroutine(s);
                continue;
            }
            // With predicateWhile true the routine waits as long as the predicate is true; with
            // false, until it becomes true. Its wait is left as it was, so the next NextFrame pass
            // in a later frame asks again.
            if (holds == s->predicateWhile) continue;
        }
        Resume(s);
    }
    std::erase_if(coroutines_, [](const auto& s) { return s->done; });
}

// --- delayed calls -------------------------------------------------------

void World::Invoke(MonoBehaviour* owner, std::string_view method, float time, float repeatRate) {
    // RunInvokes looks the name up again and uses the result unchecked, so an unknown method must
    // be turned away here.
    if (!owner->GetType().FindMethod(method, 0)) {
        Debug::LogError(
            "Trying to Invoke method: " + owner->GetType().name() + "." + std::string(method) + " couldn't be called.",
            owner);
        return;
    }
    invocations_.push_back(std::make_unique<Invocation>(
        Invocation{owner, std::string(method), Time::timeAsDouble() + double(std::max(time, 0.0f)), repeatRate}));
}

// Only marks the calls; RunInvokes erases them after its loop, so a method being invoked can
// cancel itself or others.
void World::CancelInvoke(const MonoBehaviour* owner, std::optional<std::string_view> method) {
    for (auto& inv : invocations_)
        if (inv->owner == owner && (!method || inv->method == *method)) inv->cancelled = true;
}

bool World::IsInvoking(const MonoBehaviour* owner, std::optional<std::string_view> method) const {
    for (const auto& inv : invocations_)
        if (!inv->cancelled && inv->owner == owner && (!method || inv->method == *method)) return true;
    return false;
}

void World::RunInvokes() {
    double now = Time::timeAsDouble();
    // Calls added by an invoked method lie beyond n and wait for the next pass, even with a delay
    // of 0.
    size_t n = invocations_.size();
    for (size_t i = 0; i < n; ++i) {
        Invocation* inv = invocations_[i].get();
        // A repeating call catches up with a long frame, but never without end.
        for (int guard = 0; guard < 1000 && !inv->cancelled && inv->time <= now; ++guard) {
            // Rescheduled before the call, so the method sees its own next state. Due at 1.0 with
            // rate 0.5 and now 2.2, it runs three times and is left due at 2.5.
            if (inv->repeatRate > 0.0f)
                inv->time += double(inv->repeatRate);
            else
                inv->cancelled = true;
            MonoBehaviour* owner = inv->owner;
            const MethodInfo* m = owner->GetType().FindMethod(inv->method, 0);
            Guard(owner, "Invoke", [&] { m->Invoke(*owner); });
            inv = invocations_[i].get();
        }
    }
    std::erase_if(invocations_, [](const auto& inv) { return inv->cancelled; });
}

}  // namespace engine
