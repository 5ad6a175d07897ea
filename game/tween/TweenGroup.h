// Tween groups play several tweens (or groups) as one on a local time line:
// a sequence places its members one after another, a timeline at given start
// times where they may overlap. The group has its own iterations, loop mode,
// reversal, time scale and callbacks, and advances its members by local time;
// the manager no longer lists them.
//
// A group is listed with the manager, paused, as soon as it is made; place the
// members, then play it. Groups never remove themselves, so whoever drops one
// destroys it. A member's start delay is part of its place on the time line.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace game {

using namespace engine;

class Tween;

// One placed member, or an empty stretch (a pause) when it has none.
struct TimelineEntry {
    // The member's delay and total duration at the time it is placed.
    TimelineEntry(std::shared_ptr<TweenBase> tween, float startTime);
    TimelineEntry(float startTime, float duration) : startTime(startTime), duration(duration) {}

    float EndTime() const { return startTime + duration; }

    float startTime = 0;
    float duration = 0;
    std::shared_ptr<TweenBase> tween;
};

class TweenGroupSettings {
public:
    TweenGroupSettings();

    int id = 0;
    // Negative: endless.
    int iterations = 1;
    LoopMode loopMode;
    TweenUpdateMode updateMode;
    TweenCallback onInitialised;
    TweenCallback onStarted;
    TweenCallback onLoopStarted;
    TweenCallback onUpdated;
    TweenCallback onLoopEnded;
    TweenCallback onFinished;

    TweenGroupSettings& SetId(int value);
    TweenGroupSettings& SetIterations(int count);
    TweenGroupSettings& SetIterations(int count, LoopMode mode);
    TweenGroupSettings& SetUpdateMode(TweenUpdateMode mode);
    TweenGroupSettings& SetOnInitialised(TweenCallback callback);
    TweenGroupSettings& SetOnStarted(TweenCallback callback);
    TweenGroupSettings& SetOnLoopStarted(TweenCallback callback);
    TweenGroupSettings& SetOnUpdate(TweenCallback callback);
    TweenGroupSettings& SetOnLoopEnded(TweenCallback callback);
    TweenGroupSettings& SetOnFinished(TweenCallback callback);
};

class TweenGroupBase : public TweenBase {
public:
    const std::vector<TimelineEntry>& entries() const { return entries_; }

    // The Tween members, through nested groups, in entry order.
    std::vector<std::shared_ptr<Tween>> TweensWithTarget(const Object* target) const;

    bool IsValid() const override { return true; }
    bool ContainsChannel(const TweenChannel& channel) const override;
    bool RemoveChannel(const TweenChannel& channel) override;
    std::vector<std::shared_ptr<TweenChannel>> AllChannels() const override;

    // Plays (pauses) the group and its members that have neither finished nor
    // been destroyed.
    void Play() override;
    void Pause() override;
    bool Update(float dt) override;
    void Reverse() override;
    // Places every member at the local time; the members' own callbacks fire,
    // the group's do not. Groups have no delay to skip.
    void Seek(float time, bool skipDelay) override;

protected:
    explicit TweenGroupBase(const TweenGroupSettings& settings);

    // Refuses (with an error naming `groupKind`) an endless entry and a member
    // whose direction differs from the group's; silently a member that is not
    // valid. Otherwise takes the member from the manager and plays it. True
    // when the entry may be placed.
    bool AdmitEntry(const TimelineEntry& entry, const char* groupKind);
    void UpdateTotalDuration();

    std::vector<TimelineEntry> entries_;

private:
    float LocalTime() const { return ShownIterationTime(); }
    // Local time runs from 0 towards the duration.
    bool LocalTimeRunsForward() const { return isReversed_ == isPingPongBackward_; }
    void RestartMembersSilently();
    void SeekEntry(const TimelineEntry& entry, float t);
};

class TweenSequence : public TweenGroupBase {
public:
    // Made and listed (paused) with the manager.
    static std::shared_ptr<TweenSequence> Create();
    static std::shared_ptr<TweenSequence> Create(const TweenGroupSettings& settings);

    // Places the member at the current end.
    TweenSequence& Append(std::shared_ptr<TweenBase> tween);
    TweenSequence& AppendDelay(float seconds);
    // Places the member at local time 0 and moves every other entry later.
    TweenSequence& Prepend(std::shared_ptr<TweenBase> tween);
    TweenSequence& PrependDelay(float seconds);

protected:
    explicit TweenSequence(const TweenGroupSettings& settings) : TweenGroupBase(settings) {}

private:
    void AddAtEnd(TimelineEntry entry);
    void AddAtStart(TimelineEntry entry);
};

class TweenTimeline : public TweenGroupBase {
public:
    static std::shared_ptr<TweenTimeline> Create();
    static std::shared_ptr<TweenTimeline> Create(const TweenGroupSettings& settings);

    TweenTimeline& Insert(std::shared_ptr<TweenBase> tween, float startTime);

protected:
    explicit TweenTimeline(const TweenGroupSettings& settings) : TweenGroupBase(settings) {}

private:
    void AddEntry(TimelineEntry entry);
};

}  // namespace game
