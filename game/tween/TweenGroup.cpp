/*
 * Runs placed members from one local clock. Creating a sequence or timeline lists it with the
 * manager; placing a member goes through AdmitEntry(), which takes that member off the manager's
 * list, and then updates duration_ and the total. On each Update() the base class moves the
 * group's clock first, and the members are then brought to the resulting local time. Seek() and
 * Reverse() reposition or redirect the same entries_ and leave each member playing or paused,
 * which decides whether the next Update() touches it.
 */
#include "game/tween/TweenGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Debug.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenChannel.h"
#include "game/tween/TweenManager.h"

namespace game {

// Members initialise in declared order, startTime, duration, tween, so the duration is read before
// the pointer is moved away; keep tween declared last. A 2 s member with a 0.5 s delay takes up
// 2.5 s. A null member gives an empty entry of length 0.
TimelineEntry::TimelineEntry(std::shared_ptr<TweenBase> member, float start)
    : startTime(start),
      duration(member ? member->StartDelay() + member->totalDuration() : 0.0f),
      tween(std::move(member)) {}

// Reads the manager's defaults once, at construction; changing them later leaves existing settings
// as they are.
TweenGroupSettings::TweenGroupSettings()
    : loopMode(TweenManager::defaultLoopMode()), updateMode(TweenManager::defaultUpdateMode()) {}

// The setters return the same object so that calls can be chained, and check nothing. The group
// takes the values over in its constructor, so set them before Create(). Setting a callback
// replaces the previous one.
TweenGroupSettings& TweenGroupSettings::SetId(int value) {
    id = value;
    return *this;
}
// Leaves loopMode alone; the overload with a mode sets both.
TweenGroupSettings& TweenGroupSettings::SetIterations(int count) {
    iterations = count;
    return *this;
}
TweenGroupSettings& TweenGroupSettings::SetIterations(int count, LoopMode mode) {
    iterations = count;
    loopMode = mode;
    return *this;
}
TweenGroupSettings& TweenGroupSettings::SetUpdateMode(TweenUpdateMode mode) {
    updateMode = mode;
    return *this;
}
TweenGroupSettings& TweenGroupSettings::SetOnInitialised(TweenCallback callback) {
    onInitialised = std::move(callback);
    return *this;
}
TweenGroupSettings& TweenGroupSettings::SetOnStarted(TweenCallback callback) {
    onStarted = std::move(callback);
    return *this;
}
TweenGroupSettings& TweenGroupSettings::SetOnLoopStarted(TweenCallback callback) {
    onLoopStarted = std::move(callback);
    return *this;
}
TweenGroupSettings& TweenGroupSettings::SetOnUpdate(TweenCallback callback) {
    onUpdated = std::move(callback);
    return *this;
}
TweenGroupSettings& TweenGroupSettings::SetOnLoopEnded(TweenCallback callback) {
    onLoopEnded = std::move(callback);
    return *this;
}
TweenGroupSettings& TweenGroupSettings::SetOnFinished(TweenCallback callback) {
    onFinished = std::move(callback);
    return *this;
}

// The flags set here make the first Update() raise initialised, started and loop started, in that
// order. UpdateTotalDuration() comes last because it reads iterations_.
TweenGroupBase::TweenGroupBase(const TweenGroupSettings& settings) {
    raiseEvents_ = true;
    loopStartPending_ = true;
    isInitialised_ = false;
    hasStarted_ = false;
    id_ = settings.id;
    iterations_ = settings.iterations;
    loopMode_ = settings.loopMode;
    updateMode_ = settings.updateMode;
    timeScale_ = 1.0f;
    // Paused until the caller has placed the members and plays the group.
    status_ = TweenStatus::Paused;
    onInitialised_ = settings.onInitialised;
    onStarted_ = settings.onStarted;
    onLoopStarted_ = settings.onLoopStarted;
    onUpdated_ = settings.onUpdated;
    onLoopEnded_ = settings.onLoopEnded;
    onFinished_ = settings.onFinished;
    UpdateTotalDuration();
}

// Must run after each change to duration_ or iterations_. A duration of 2 with 3 iterations gives
// 6; a negative count gives infinity, which is also what makes AdmitEntry() refuse an endless
// group as a member of another.
void TweenGroupBase::UpdateTotalDuration() {
    totalDuration_ = iterations_ < 0 ? std::numeric_limits<float>::infinity() : duration_ * float(iterations_);
}

// Empty entries fail both casts and are skipped. A null target matches nothing, at any depth.
std::vector<std::shared_ptr<Tween>> TweenGroupBase::TweensWithTarget(const Object* target) const {
    std::vector<std::shared_ptr<Tween>> found;
    for (const TimelineEntry& entry : entries_) {
        if (auto single = std::dynamic_pointer_cast<Tween>(entry.tween)) {
            if (target && single->target() == target) found.push_back(single);
        } else if (auto* group = dynamic_cast<const TweenGroupBase*>(entry.tween.get())) {
            auto nested = group->TweensWithTarget(target);
            found.insert(found.end(), nested.begin(), nested.end());
        }
    }
    return found;
}

bool TweenGroupBase::ContainsChannel(const TweenChannel& channel) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const TimelineEntry& e) { return e.tween && e.tween->ContainsChannel(channel); });
}

// Stops at the first member that reports a removal; a later member holding the same channel keeps
// it.
bool TweenGroupBase::RemoveChannel(const TweenChannel& channel) {
    for (const TimelineEntry& entry : entries_)
        if (entry.tween && entry.tween->RemoveChannel(channel)) return true;
    return false;
}

// Channels come in entry order, and one that appears in several members is listed once for each.
std::vector<std::shared_ptr<TweenChannel>> TweenGroupBase::AllChannels() const {
    std::vector<std::shared_ptr<TweenChannel>> all;
    for (const TimelineEntry& entry : entries_) {
        if (!entry.tween) continue;
        auto channels = entry.tween->AllChannels();
        all.insert(all.end(), channels.begin(), channels.end());
    }
    return all;
}

namespace {

// Members that have finished stay so, and destroyed ones are never revived,
// when the group as a whole is paused or played.
bool Settled(const TweenBase& member) {
    return member.status() == TweenStatus::Finished || member.status() == TweenStatus::Destroyed;
}

bool IsDestroyed(const TweenBase& member) { return member.status() == TweenStatus::Destroyed; }

}  // namespace

void TweenGroupBase::Play() {
    TweenBase::Play();
    // Indexing and a copied pointer keep the loop valid if entries_ grows or drops the member
    // during the call.
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<TweenBase> member = entries_[i].tween;
        if (member && !Settled(*member)) member->Play();
    }
}

void TweenGroupBase::Pause() {
    TweenBase::Pause();
    for (size_t i = 0; i < entries_.size(); ++i) {
        std::shared_ptr<TweenBase> member = entries_[i].tween;
        if (member && !Settled(*member)) member->Pause();
    }
}

// The checks come before any side effect, so a refused member stays listed with the manager. An
// empty entry skips the member checks and needs only a finite duration.
bool TweenGroupBase::AdmitEntry(const TimelineEntry& entry, const char* groupKind) {
    if (entry.tween && !entry.tween->IsValid()) return false;
    if (!std::isfinite(entry.duration)) {
        Debug::LogError(std::string("An endless member cannot be placed in a tween ") + groupKind);
        return false;
    }
    if (entry.tween && entry.tween->isReversed() != isReversed_) {
        Debug::LogError(std::string("A member must run in the direction of its tween ") + groupKind);
        return false;
    }
    if (entry.tween) {
        // Off the manager's list first, or the member would be advanced both by the manager and by
        // the group.
        TweenManager::RemoveTween(entry.tween);
        if (!IsDestroyed(*entry.tween)) entry.tween->Play();
    }
    return true;
}

void TweenGroupBase::RestartMembersSilently() {
    auto restart = [](const std::shared_ptr<TweenBase>& member) {
        if (!member) return;
        // The earlier setting is put back afterwards, so a member whose events were already off
        // stays silent.
        bool events = member->raiseEvents();
        member->set_raiseEvents(false);
        // The delay is kept: it is part of the member's place on the time
        // line, so every iteration waits for it again.
        member->Rewind(false);
        member->set_raiseEvents(events);
        if (!IsDestroyed(*member)) member->Play();
    };
    // Later entries first when playing forward, so that of two members on one
    // property the earlier one writes its start last.
    if (!isReversed_) {
        for (size_t i = entries_.size(); i-- > 0;) restart(entries_[i].tween);
    } else {
        for (size_t i = 0; i < entries_.size(); ++i) restart(entries_[i].tween);
    }
}

bool TweenGroupBase::Update(float dt) {
    if (!isInitialised_) RaiseInitialised();
    if (!hasStarted_) RaiseStarted();
    if (loopStartPending_) RaiseLoopStarted();
    // Moves the group's own clock; LocalTime() and the iteration flags below must be read after
    // it.
    bool reachedEnd = TweenBase::Update(dt);
    float t = LocalTime();
    bool beginsIteration = isIterationStart_ && status_ != TweenStatus::Finished;

    // Each member is brought to the local time minus its start and the part
    // of its delay already spent; entries are read by index and copied, as
    // callbacks may place further members while the group runs.
    if (isIterationStart_ && loopMode_ == LoopMode::Restart) {
        RestartMembersSilently();
    } else if (LocalTimeRunsForward()) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            TimelineEntry entry = entries_[i];
            TweenBase* member = entry.tween.get();
            if (!member) continue;
            // A new ping-pong pass needs the members turned to its direction and played again,
            // including those that finished in the last pass.
            if (beginsIteration) {
                if (member->isReversed()) member->Reverse();
                if (!IsDestroyed(*member)) member->Play();
            }
            // With t = 2.5, a start of 1, 0.5 of delay spent and 0.6 elapsed, the step is 2.5 - 1
            // - 1.1 = 0.4. The member's own timeScale() is not multiplied in here, unlike in the
            // manager's walk.
            if (member->status() == TweenStatus::Running && t >= entry.startTime)
                member->Update(t - entry.startTime - (member->DelaySpent() + member->totalElapsed()));
        }
    } else {
        for (size_t i = entries_.size(); i-- > 0;) {
            TimelineEntry entry = entries_[i];
            TweenBase* member = entry.tween.get();
            if (!member) continue;
            if (beginsIteration) {
                if (!member->isReversed()) member->Reverse();
                if (!IsDestroyed(*member)) member->Play();
            }
            // Going backward the difference is negative: t = 2, start 1 and 1.5 elapsed give -0.5.
            // The reversed member takes it as a positive step of 0.5.
            if (member->status() == TweenStatus::Running && t <= entry.EndTime())
                member->Update(std::fabs(t - entry.startTime - (member->DelaySpent() + member->totalElapsed())));
        }
    }

    RaiseUpdated();
    if (loopEnded_) RaiseLoopEnded();
    if (reachedEnd) {
        RaiseFinished();
        return true;
    }
    return false;
}

// Every live member is paused, then only those still to be crossed are played. Turning backward at
// local time 3, an entry over 0 to 2 is played and waits for t to fall to 2, while one over 4 to 6
// stays paused.
void TweenGroupBase::Reverse() {
    TweenBase::Reverse();
    float t = LocalTime();
    bool backward = isReversed_ || isPingPongBackward_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        TimelineEntry entry = entries_[i];
        TweenBase* member = entry.tween.get();
        if (!member) continue;
        if (member->isReversed() != isReversed_) member->Reverse();
        if (IsDestroyed(*member)) continue;
        member->Pause();
        bool hasWork = backward ? t >= entry.startTime : t <= entry.EndTime();
        if (hasWork) member->Play();
    }
}

// Ignores NaN and infinity, clamps to the total duration and does nothing when the time is
// unchanged.
void TweenGroupBase::Seek(float time, bool) {
    if (std::isnan(time) || std::isinf(time)) return;
    time = std::clamp(time, 0.0f, totalDuration_);
    if (time == totalElapsed_) return;

    // A reversed group starts at its total duration. Landing on the start re-arms the started and
    // loop-started callbacks for the next Update().
    bool atStart = isReversed_ ? time == totalDuration_ : time == 0.0f;
    hasStarted_ = !atStart;
    loopStartPending_ = atStart;
    iterationJustCompleted_ = false;
    totalElapsed_ = time;
    completedIterations_ = IterationIndexAt(time, isReversed_);
    // The base version is called on purpose: the group's own Update() would raise its callbacks
    // and advance the members.
    TweenBase::Update(0.0f);
    float t = LocalTime();

    // The members around t are placed last, in playing order, so that their
    // values win for properties that several members animate.
    const size_t n = entries_.size();
    // Forward with starts 0, 2, 4 and t = 3, the order is 4, then 0, then 2, so the entry at 2
    // writes last. The early breaks rely on entries_ being in ascending startTime.
    if (!isReversed_ && !isPingPongBackward_) {
        for (size_t i = n; i-- > 0;) {
            if (entries_[i].startTime <= t) break;
            SeekEntry(TimelineEntry(entries_[i]), t);
        }
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].startTime > t) break;
            SeekEntry(TimelineEntry(entries_[i]), t);
        }
    } else {
        // Backward with ends 2, 4, 6 and t = 3, the order is 2, then 6, then 4.
        for (size_t i = 0; i < n; ++i) {
            if (entries_[i].EndTime() >= t) break;
            SeekEntry(TimelineEntry(entries_[i]), t);
        }
        for (size_t i = n; i-- > 0;) {
            if (entries_[i].EndTime() < t) break;
            SeekEntry(TimelineEntry(entries_[i]), t);
        }
    }
}

void TweenGroupBase::SeekEntry(const TimelineEntry& entry, float t) {
    TweenBase* member = entry.tween.get();
    if (!member) return;
    bool reversed = isReversed_ || isPingPongBackward_;
    if (member->isReversed() != reversed) member->Reverse();
    float local = std::clamp(t - entry.startTime, 0.0f, entry.startTime + entry.duration);
    // Seeking without skipping puts the member's delay before its own time,
    // where the group's update expects it.
    member->Seek(local, false);
    if (IsDestroyed(*member)) return;

    // Both ends count as inside. Forward at t = 3, an entry over 0 to 2 is paused, while those
    // over 2 to 4 and 4 to 6 are played; the last one waits in Update() until t reaches 4.
    bool inside = t >= entry.startTime && t <= entry.EndTime();
    // A member the local time has yet to reach stays playable, so that it
    // starts when the group gets there.
    bool ahead = (!isReversed_ && !isPingPongBackward_) ? entry.startTime > t : entry.EndTime() < t;
    if (inside || ahead)
        member->Play();
    else
        member->Pause();
}

std::shared_ptr<TweenSequence> TweenSequence::Create() { return Create(TweenGroupSettings()); }

// Uses new because the constructor is protected, out of reach of std::make_shared.
std::shared_ptr<TweenSequence> TweenSequence::Create(const TweenGroupSettings& settings) {
    std::shared_ptr<TweenSequence> sequence(new TweenSequence(settings));
    TweenManager::AddTween(sequence);
    return sequence;
}

// The old duration_ is the new member's start. A refused member changes nothing and the chain goes
// on, so the caller has to look at entries() to notice.
TweenSequence& TweenSequence::Append(std::shared_ptr<TweenBase> tween) {
    AddAtEnd(TimelineEntry(std::move(tween), duration_));
    return *this;
}

TweenSequence& TweenSequence::AppendDelay(float seconds) {
    AddAtEnd(TimelineEntry(duration_, seconds));
    return *this;
}

TweenSequence& TweenSequence::Prepend(std::shared_ptr<TweenBase> tween) {
    AddAtStart(TimelineEntry(std::move(tween), 0.0f));
    return *this;
}

TweenSequence& TweenSequence::PrependDelay(float seconds) {
    AddAtStart(TimelineEntry(0.0f, seconds));
    return *this;
}

void TweenSequence::AddAtEnd(TimelineEntry entry) {
    if (!AdmitEntry(entry, "sequence")) return;
    duration_ += entry.duration;
    entries_.push_back(std::move(entry));
    UpdateTotalDuration();
}

void TweenSequence::AddAtStart(TimelineEntry entry) {
    if (!AdmitEntry(entry, "sequence")) return;
    for (TimelineEntry& e : entries_) e.startTime += entry.duration;
    duration_ += entry.duration;
    entries_.insert(entries_.begin(), std::move(entry));
    UpdateTotalDuration();
}

std::shared_ptr<TweenTimeline> TweenTimeline::Create() { return Create(TweenGroupSettings()); }

std::shared_ptr<TweenTimeline> TweenTimeline::Create(const TweenGroupSettings& settings) {
    std::shared_ptr<TweenTimeline> timeline(new TweenTimeline(settings));
    TweenManager::AddTween(timeline);
    return timeline;
}

TweenTimeline& TweenTimeline::Insert(std::shared_ptr<TweenBase> tween, float startTime) {
    AddEntry(TimelineEntry(std::move(tween), startTime));
    return *this;
}

// The duration grows only when the entry ends later: in a 4 s timeline, 1 to 3 leaves it at 4 and
// 3 to 6 makes it 6. The stable sort keeps members with equal starts in the order they were
// inserted, which settles who writes last on a shared property.
void TweenTimeline::AddEntry(TimelineEntry entry) {
    if (!AdmitEntry(entry, "timeline")) return;
    duration_ = std::max(duration_, entry.EndTime());
    entries_.push_back(std::move(entry));
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const TimelineEntry& a, const TimelineEntry& b) { return a.startTime < b.startTime; });
    UpdateTotalDuration();
}

}  // namespace game
