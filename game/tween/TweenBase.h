// The time model every tween and tween group shares: status, one iteration's
// duration and the total over all iterations, restart and ping-pong loops,
// reversal, the time inside the current iteration and the six callbacks.
//
// Tweens are shared objects: the tween manager's list, the group that plays
// one, and the caller that started it may each hold it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Serializer.h"

namespace game {

using namespace engine;

class TweenBase;
class TweenChannel;

enum class TweenStatus : int32_t { Running = 0, Paused = 1, Finished = 2, Destroyed = 3 };

enum class LoopMode : int32_t {
    Restart = 0,   // each iteration runs from the start again
    PingPong = 1,  // odd iterations run backward
};

// Which tick of the tween manager advances a tween.
enum class TweenUpdateMode : int32_t {
    Update = 0,       // the frame update, scaled frame time
    LateUpdate = 1,   // the late update, scaled frame time
    FixedUpdate = 2,  // the physics step, with the step length
    RealTime = 3,     // once a frame on unscaled real time, also at time scale 0
};

// A callback receives the tween. One bound to an object (a component method,
// or a lambda given with its owner) is skipped once that object is destroyed.
using TweenCallback = Action<TweenBase&>;

class TweenBase : public std::enable_shared_from_this<TweenBase> {
public:
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;
    virtual ~TweenBase() = default;

    int id() const { return id_; }
    void set_id(int value) { id_ = value; }
    TweenStatus status() const { return status_; }
    void set_status(TweenStatus value) { status_ = value; }
    // Setting the duration or the iteration count does not recompute the
    // total duration.
    float duration() const { return duration_; }
    void set_duration(float value) { duration_ = value; }
    float totalDuration() const { return totalDuration_; }
    void set_totalDuration(float value) { totalDuration_ = value; }
    float timeScale() const { return timeScale_; }
    void set_timeScale(float value) { timeScale_ = value; }
    TweenUpdateMode updateMode() const { return updateMode_; }
    void set_updateMode(TweenUpdateMode value) { updateMode_ = value; }
    LoopMode loopMode() const { return loopMode_; }
    void set_loopMode(LoopMode value) { loopMode_ = value; }
    int iterations() const { return iterations_; }
    void set_iterations(int value) { iterations_ = value; }
    bool autoRemove() const { return autoRemove_; }
    void set_autoRemove(bool value) { autoRemove_ = value; }
    // Does not adjust the iteration index: Reverse() does.
    bool isReversed() const { return isReversed_; }
    void set_isReversed(bool value) { isReversed_ = value; }
    bool raiseEvents() const { return raiseEvents_; }
    void set_raiseEvents(bool value) { raiseEvents_ = value; }

    float totalElapsed() const { return totalElapsed_; }
    bool isPingPongBackward() const { return isPingPongBackward_; }
    int completedIterations() const { return completedIterations_; }
    float iterationElapsed() const { return iterationElapsed_; }
    bool isInitialised() const { return isInitialised_; }
    bool hasStarted() const { return hasStarted_; }
    bool loopStartPending() const { return loopStartPending_; }
    bool loopEnded() const { return loopEnded_; }
    bool isIterationStart() const { return isIterationStart_; }
    int iterationDelta() const { return iterationDelta_; }

    void SetOnInitialised(TweenCallback callback) { onInitialised_ = std::move(callback); }
    void SetOnStarted(TweenCallback callback) { onStarted_ = std::move(callback); }
    void SetOnLoopStarted(TweenCallback callback) { onLoopStarted_ = std::move(callback); }
    void SetOnUpdate(TweenCallback callback) { onUpdated_ = std::move(callback); }
    void SetOnLoopEnded(TweenCallback callback) { onLoopEnded_ = std::move(callback); }
    void SetOnFinished(TweenCallback callback) { onFinished_ = std::move(callback); }

    virtual void RaiseInitialised();
    virtual void RaiseStarted();
    virtual void RaiseLoopStarted();
    virtual void RaiseUpdated();
    virtual void RaiseLoopEnded();
    virtual void RaiseFinished();

    // Advances by dt (already scaled by the caller) and answers true when this
    // very update reached the end. The base is the time advance alone;
    // subclasses run their own steps around it.
    virtual bool Update(float dt);

    virtual bool IsValid() const = 0;
    virtual bool RemoveChannel(const TweenChannel& channel) = 0;
    virtual bool ContainsChannel(const TweenChannel& channel) const = 0;
    virtual std::vector<std::shared_ptr<TweenChannel>> AllChannels() const = 0;

    virtual void Destroy();
    virtual void Pause();
    virtual void Play();
    // Seeks to the start for the current direction, then makes the next update
    // begin an iteration. An endless reversed tween has no start and stays.
    virtual void Rewind(bool skipDelay);
    virtual void RewindAndPause(bool skipDelay);
    virtual void Reverse();
    // Seeks to the end; nothing for an endless tween.
    virtual void Finish();
    virtual void Seek(float time, bool skipDelay) = 0;

    void PlayForward();
    void PlayBackward();
    void Restart(bool skipDelay);
    void SeekAndPlay(float time, bool skipDelay);

    // For a coroutine: waits a frame at a time until the tween has finished or
    // been destroyed; ends at once when it already has.
    IEnumerator WaitForCompletion();

    // The waiting time before the first iteration and how much of it has
    // passed; tweens without a delay answer 0. Groups place members by them.
    virtual float StartDelay() const { return 0.0f; }
    virtual float DelaySpent() const { return 0.0f; }

    // True when the tween shows the end of its iterations rather than their
    // start at a zero-length iteration, which has no inside to show.
    bool showsEndOfEmptyIteration() const { return emptyIterationAtEnd_; }

protected:
    TweenBase() = default;

    // The iteration index at a total time: whole iterations done, rounded up
    // when reversed. Safe for every float: a zero duration and non-finite or
    // huge times give a defined int.
    int IterationIndexAt(float time, bool roundUp) const;
    // Whether the tween stands at its start for the current direction.
    bool StandsAtStart() const;
    // The time inside the iteration as shown: mirrored while a ping-pong
    // iteration runs backward.
    float ShownIterationTime() const;
    // Calls the callback if it is set and events are on; a throwing callback is
    // logged and the update goes on.
    void Fire(const TweenCallback& callback);

private:
    friend class TweenManager;
    // Set while the tween is in the manager's list, so that membership tests
    // cost nothing during the manager's walk; the slot is its place there.
    // First among the fields, with the status, the update mode and the
    // removal flag after them: a walk that passes a tween of another tick
    // reads only these, one cache line of each tween.
    bool listed_ = false;

protected:
    TweenStatus status_ = TweenStatus::Running;
    TweenUpdateMode updateMode_ = TweenUpdateMode::Update;
    bool autoRemove_ = false;

private:
    size_t listSlot_ = 0;

protected:
    int id_ = 0;
    float duration_ = 0;
    float totalDuration_ = 0;
    float timeScale_ = 0;
    LoopMode loopMode_ = LoopMode::Restart;
    int iterations_ = 0;
    bool isReversed_ = false;
    bool raiseEvents_ = false;
    bool isInitialised_ = false;
    bool hasStarted_ = false;
    bool loopStartPending_ = false;
    bool loopEnded_ = false;
    float iterationElapsed_ = 0;
    float totalElapsed_ = 0;
    bool isPingPongBackward_ = false;
    bool isIterationStart_ = false;
    bool iterationJustCompleted_ = false;
    int iterationDelta_ = 0;
    int completedIterations_ = 0;
    TweenCallback onInitialised_;
    TweenCallback onStarted_;
    TweenCallback onLoopStarted_;
    TweenCallback onUpdated_;
    TweenCallback onLoopEnded_;
    TweenCallback onFinished_;

private:
    bool AdvanceEmptyIteration();

    bool emptyIterationAtEnd_ = false;
};

}  // namespace game

ENGINE_ENUM(game::TweenStatus, {"Running", 0}, {"Paused", 1}, {"Finished", 2}, {"Destroyed", 3})
ENGINE_ENUM(game::LoopMode, {"Restart", 0}, {"PingPong", 1})
ENGINE_ENUM(game::TweenUpdateMode, {"Update", 0}, {"LateUpdate", 1}, {"FixedUpdate", 2}, {"RealTime", 3})
