/*
 * Keeps the time state of a tween: total time, position within the iteration, iteration count,
 * direction and status. Update clamps the total, works out whether an iteration began or ended,
 * and sets the flags from which callers raise loop events and pick the time to show. A crossed
 * boundary takes two updates: one shows the end of the old iteration, the next the start of the
 * new one. Jumps such as rewind and finish go through Seek, while play, pause and reverse change
 * state directly.
 */
#include "game/tween/TweenBase.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"

namespace game {

namespace {

// A float to int that is defined for every input: NaN gives 0, values beyond
// the int range give its ends.
int SaturatingInt(float value) {
    if (std::isnan(value)) return 0;
    // The largest int rounds up when converted to float, so equality must also saturate; casting
    // that value would overflow.
    if (value >= float(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= float(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(value);
}

// Takes the shared pointer by value, which keeps the tween alive while the coroutine waits. A
// paused tween keeps it waiting.
IEnumerator WaitUntilEnded(std::shared_ptr<TweenBase> tween) {
    while (tween->status() != TweenStatus::Finished && tween->status() != TweenStatus::Destroyed) co_yield nullptr;
}

}  // namespace

// At time 5 with duration 2 the quotient is 2.5: forward gives 2 completed iterations, rounding up
// gives 3, the count still to be undone in reverse.
int TweenBase::IterationIndexAt(float time, bool roundUp) const {
    if (!(duration_ > 0.0f)) return 0;
    float q = time / duration_;
    return SaturatingInt(roundUp ? std::ceil(q) : std::floor(q));
}

// Exact comparison works because Update clamps the total to these same end values.
bool TweenBase::StandsAtStart() const { return isReversed_ ? totalElapsed_ == totalDuration_ : totalElapsed_ == 0.0f; }

float TweenBase::ShownIterationTime() const {
    // On a backward pass, 0.5 into an iteration of 2 shows time 1.5.
    return isPingPongBackward_ ? duration_ - iterationElapsed_ : iterationElapsed_;
}

void TweenBase::Fire(const TweenCallback& callback) {
    if (!raiseEvents_ || !callback) return;
    // A copy, so that a callback may replace itself while it runs.
    TweenCallback call = callback;
    // An exception from a callback is logged and goes no further, so the update that raised it
    // carries on.
    try {
        call(*this);
    } catch (...) {
        Debug::LogException(std::current_exception(), nullptr, "tween callback");
    }
}

void TweenBase::RaiseInitialised() {
    if (!raiseEvents_) return;
    Fire(onInitialised_);
    isInitialised_ = true;
}

void TweenBase::RaiseStarted() {
    // Away from the start nothing fires and the flag stays unset.
    if (!raiseEvents_ || !StandsAtStart()) return;
    Fire(onStarted_);
    hasStarted_ = true;
}

void TweenBase::RaiseLoopStarted() { Fire(onLoopStarted_); }
void TweenBase::RaiseUpdated() { Fire(onUpdated_); }
void TweenBase::RaiseLoopEnded() { Fire(onLoopEnded_); }
void TweenBase::RaiseFinished() { Fire(onFinished_); }

bool TweenBase::Update(float dt) {
    if (!(duration_ > 0.0f)) return AdvanceEmptyIteration();
    emptyIterationAtEnd_ = false;

    totalElapsed_ += isReversed_ ? -dt : dt;
    if (totalElapsed_ < 0.0f) totalElapsed_ = 0.0f;
    if (totalElapsed_ > totalDuration_) totalElapsed_ = totalDuration_;

    // The update after a crossing shows the iteration's start, whatever the step. With duration 2
    // and steps of 0.75, total 2.25 shows 2, total 3 shows 0, and total 3.75 shows 1.75.
    isIterationStart_ = iterationJustCompleted_ || StandsAtStart();
    int i = IterationIndexAt(totalElapsed_, isReversed_);
    // Must be taken before the stored count is overwritten below.
    iterationDelta_ = i - completedIterations_;

    bool crossed = false;
    if (isIterationStart_) {
        iterationJustCompleted_ = false;
        completedIterations_ = i;
        iterationElapsed_ = isReversed_ ? duration_ : 0.0f;
    } else {
        float remainder = std::fmod(totalElapsed_, duration_);
        // Seek stores the new index beforehand, so an exact landing is recognised by its zero
        // remainder: seeking to 4 with duration 2 finds index 2 unchanged, yet the iteration ends.
        crossed = i != completedIterations_ || remainder == 0.0f;
        iterationJustCompleted_ = crossed;
        completedIterations_ = i;
        if (crossed)
            iterationElapsed_ = isReversed_ ? 0.0f : duration_;
        else
            iterationElapsed_ = remainder;
    }

    // The flag is chosen so that the boundary update keeps showing the value
    // the previous iteration ended on.
    isPingPongBackward_ = false;
    if (loopMode_ == LoopMode::PingPong) {
        // Forward with duration 2, the first crossing has index 1 and time 2, so the flag is false
        // and 2 is shown. The next update has time 0 with the flag true, which again shows 2.
        bool odd = (i % 2) != 0;
        if (isReversed_)
            isPingPongBackward_ = iterationElapsed_ == 0.0f ? odd : !odd;
        else
            isPingPongBackward_ = iterationElapsed_ == duration_ ? !odd : odd;
    }

    loopStartPending_ = crossed || (isReversed_ ? iterationElapsed_ == 0.0f : iterationElapsed_ == duration_);
    loopEnded_ = crossed;

    // Reverse ends at zero even for an endless tween; forward needs a count to reach.
    bool reachedEnd = isReversed_ ? totalElapsed_ <= 0.0f : (iterations_ >= 0 && i >= iterations_);
    if (reachedEnd) status_ = TweenStatus::Finished;
    if (status_ == TweenStatus::Finished) {
        // No iteration follows the finish, so no loop start may stay pending.
        loopStartPending_ = false;
        iterationJustCompleted_ = false;
    }
    return reachedEnd;
}

// Taken when the duration is zero, negative or NaN, which keeps the division and remainder in
// Update away from such values.
bool TweenBase::AdvanceEmptyIteration() {
    // A zero-length iteration has no inside: a counted tween jumps to its end
    // and finishes; an endless one has nowhere to go forward.
    isIterationStart_ = false;
    iterationJustCompleted_ = false;
    iterationDelta_ = 0;
    iterationElapsed_ = 0.0f;
    isPingPongBackward_ = false;
    loopStartPending_ = false;
    loopEnded_ = false;
    emptyIterationAtEnd_ = false;

    bool reachedEnd = false;
    if (isReversed_) {
        totalElapsed_ = 0.0f;
        completedIterations_ = 0;
        reachedEnd = true;
    } else if (iterations_ >= 0) {
        totalElapsed_ = totalDuration_ > 0.0f ? totalDuration_ : 0.0f;
        completedIterations_ = iterations_;
        // A tween with zero iterations finishes without reporting a loop end.
        loopEnded_ = iterations_ > 0;
        // An even count of ping-pong iterations ends where it began.
        emptyIterationAtEnd_ = iterations_ > 0 && !(loopMode_ == LoopMode::PingPong && iterations_ % 2 == 0);
        reachedEnd = true;
    }
    if (reachedEnd) status_ = TweenStatus::Finished;
    return reachedEnd;
}

void TweenBase::Destroy() { status_ = TweenStatus::Destroyed; }
void TweenBase::Pause() { status_ = TweenStatus::Paused; }
void TweenBase::Play() { status_ = TweenStatus::Running; }

void TweenBase::Rewind(bool skipDelay) {
    float start = isReversed_ ? totalDuration_ : 0.0f;
    // An endless tween in reverse would start at infinity, so it cannot be rewound.
    if (!std::isfinite(start)) return;
    Seek(start, skipDelay);
    // Set after Seek, which may return early or run an update that clears the flag.
    loopStartPending_ = true;
}

void TweenBase::RewindAndPause(bool skipDelay) {
    // Pausing comes last because the update inside Seek can set the status to finished.
    Rewind(skipDelay);
    Pause();
}

void TweenBase::Reverse() {
    isReversed_ = !isReversed_;
    // The two directions count differently: at 2.5 with duration 2, forward holds 1 and reverse 2.
    // Without the recount, the next update would take the difference for a crossing.
    completedIterations_ = IterationIndexAt(totalElapsed_, isReversed_);
    // Turning round at an end makes that end the new start, so the start events become due again.
    if (StandsAtStart()) {
        hasStarted_ = false;
        loopStartPending_ = true;
    }
}

void TweenBase::Finish() {
    if (iterations_ < 0) return;
    Seek(isReversed_ ? 0.0f : totalDuration_, true);
}

void TweenBase::PlayForward() {
    if (isReversed_) Reverse();
    Play();
}

void TweenBase::PlayBackward() {
    // Reverse toggles the direction, so it is called only when the direction is wrong.
    if (!isReversed_) Reverse();
    Play();
}

void TweenBase::Restart(bool skipDelay) {
    Rewind(skipDelay);
    // Replaces whatever status the rewind or an earlier finish left.
    Play();
}

void TweenBase::SeekAndPlay(float time, bool skipDelay) {
    Seek(time, skipDelay);
    Play();
}

// The tween must already be owned by a shared pointer.
IEnumerator TweenBase::WaitForCompletion() { return WaitUntilEnded(shared_from_this()); }

}  // namespace game
