/*
 * Runs a tween on one target by wrapping the shared time model with a start delay and a list of
 * channels. An update checks the target, raises the initial events and captures start values,
 * spends the delay, then advances time and has the channels write the result. Callbacks for the
 * update, the loop end and the finish follow the writes, so they see the new values. Seeking sets
 * the time state directly and then runs a zero-length update through the same path.
 */
#include "game/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "game/tween/TweenChannel.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

Tween::Tween(Object* target, float duration, const TweenSettings& settings, TweenCallback onFinished) {
    autoRemove_ = true;
    raiseEvents_ = true;
    isInitialised_ = false;
    hasStarted_ = false;
    loopStartPending_ = true;

    if (!IsAlive(target)) throw std::invalid_argument("a tween needs a target");
    target_ = engine::Ref(target);
    // Kept as text because the target can no longer be asked for its type once it is destroyed,
    // when the warning needs the name.
    targetTypeName_ = target->GetType().name();
    duration_ = duration;

    id_ = settings.id;
    delay_ = settings.delay;
    loopMode_ = settings.loopMode;
    iterations_ = settings.iterations;
    easeKind_ = settings.easeKind;
    updateMode_ = settings.updateMode;
    isFrom_ = settings.isFrom;
    timeScale_ = float(settings.timeScale);
    onInitialised_ = settings.onInitialised;
    onStarted_ = settings.onStarted;
    onLoopStarted_ = settings.onLoopStarted;
    onUpdated_ = settings.onUpdated;
    onLoopEnded_ = settings.onLoopEnded;
    onFinished_ = settings.onFinished;
    if (settings.startPaused) status_ = TweenStatus::Paused;
    if (onFinished) onFinished_ = std::move(onFinished);

    for (const auto& channel : settings.channels) {
        if (!channel) continue;
        // A channel that is already initialised is cloned, so its captured state stays with its
        // present owner.
        AddChannel(channel->isInitialized() ? channel->Clone() : channel);
    }

    // Three iterations of 2 give 6. An endless tween gets infinity, so clamping to the total
    // leaves its time unbounded above.
    totalDuration_ = iterations_ < 0 ? std::numeric_limits<float>::infinity() : float(iterations_) * duration_;
}

void Tween::AddChannel(std::shared_ptr<TweenChannel> channel) {
    if (!channel) return;
    // Acceptance comes first because a channel may bind its member to the target here, and Apply
    // relies on that binding.
    if (!channel->AcceptsTarget(target_.get())) {
        Debug::Log("Tween channel not accepted by its target: " + channel->ToString());
        return;
    }
    if (ContainsChannel(*channel)) {
        Debug::Log("Tween already has an equal channel: " + channel->ToString());
        return;
    }
    channels_.push_back(channel);
    channel->Bind(*this);
}

void Tween::SetEaseKind(EaseKind kind) {
    easeKind_ = kind;
    for (const auto& channel : channels_) channel->SetEaseKind(kind);
}

bool Tween::ContainsChannel(const TweenChannel& channel) const {
    // Compares by Equals, so a different channel object with equal content counts as held.
    return std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c->Equals(channel); });
}

bool Tween::RemoveChannel(const TweenChannel& channel) {
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const auto& c) { return c->Equals(channel); });
    if (it == channels_.end()) return false;
    channels_.erase(it);
    return true;
}

void Tween::RaiseInitialised() {
    // The initialised callback runs before the capture, so changes it makes to the target are
    // included in the start values.
    TweenBase::RaiseInitialised();
    for (size_t i = 0; i < channels_.size(); ++i) channels_[i]->CaptureStart();
}

bool Tween::EndIfTargetDestroyed() {
    if (!TweenManager::validateTargets() || target_) return false;
    // A tween already destroyed still reports its end, but without a second warning or finished
    // callback.
    if (status_ != TweenStatus::Destroyed) {
        Debug::LogWarning("Tween target was destroyed: " + targetTypeName_);
        autoRemove_ = true;
        Destroy();
        RaiseFinished();
    }
    return true;
}

bool Tween::Update(float dt) {
    // Checked before the channels capture or write anything: they would read
    // a dead object.
    if (EndIfTargetDestroyed()) return true;
    if (!isInitialised_) RaiseInitialised();
    if (!hasStarted_) RaiseStarted();

    if (!isDelayDone_ && delayElapsed_ < delay_) {
        // The delay runs on the manager's time before this tween's own
        // scaling; at time scale 0 the tween waits for ever.
        if (timeScale_ != 0.0f) delayElapsed_ += dt / timeScale_;
        // The update that completes the delay returns without moving the tween, and time beyond
        // the delay is not carried over. With delay 1, scale 1 and steps of 0.4, the third step
        // reaches 1.2 and movement begins on the fourth.
        if (delayElapsed_ >= delay_) isDelayDone_ = true;
        return false;
    }

    // Must precede the base update, which recomputes the pending flag for the following iteration.
    if (loopStartPending_) RaiseLoopStarted();
    bool reachedEnd = TweenBase::Update(dt);

    float t = ShownIterationTime();
    for (size_t i = 0; i < channels_.size(); ++i) channels_[i]->Apply(t);

    RaiseUpdated();
    if (loopEnded_) RaiseLoopEnded();
    if (reachedEnd) {
        RaiseFinished();
        return true;
    }
    return false;
}

void Tween::Seek(float time, bool skipDelay) {
    if (std::isnan(time) || std::isinf(time)) return;
    if (skipDelay) {
        delayElapsed_ = delay_;
    } else {
        // With delay 2, a time of 3 splits into 2 of delay and 1 of tween. The inner max keeps the
        // clamp bounds in order when the delay is negative.
        float inDelay = std::clamp(time, 0.0f, std::max(delay_, 0.0f));
        delayElapsed_ = inDelay;
        time -= inDelay;
    }
    isDelayDone_ = delayElapsed_ >= delay_;

    time = std::clamp(time, 0.0f, totalDuration_);
    // The delay state has already changed by this point, even when the tween time is the same and
    // no update runs.
    if (time == totalElapsed_) return;

    bool atStart = isReversed_ ? time == totalDuration_ : time == 0.0f;
    // Seeking to the start lets the started and loop callbacks fire again; anywhere else counts as
    // already started.
    hasStarted_ = !atStart;
    loopStartPending_ = atStart;
    iterationJustCompleted_ = false;
    totalElapsed_ = time;
    completedIterations_ = IterationIndexAt(time, isReversed_);

    // Writes the channels at the new time. If the delay is still unspent, the update returns
    // before reaching them.
    Update(0.0f);
}

void Tween::Finish() {
    // An endless tween has no end to jump to, so even its delay is left untouched.
    if (iterations_ < 0) return;
    delayElapsed_ = delay_;
    isDelayDone_ = true;
    TweenBase::Finish();
}

void Tween::Destroy() {
    TweenBase::Destroy();
    channels_.clear();
    target_ = nullptr;
}

float Tween::DelaySpent() const { return std::clamp(delayElapsed_, 0.0f, std::max(delay_, 0.0f)); }

}  // namespace game
