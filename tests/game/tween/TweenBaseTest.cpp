/*
 * Checks how a tween moves through time: iterations, loop modes, reversing, finishing and the
 * order of its callbacks. Most tests move an object linearly from x = 0 to x = 1, so its x shows
 * the time within the iteration. They step frames of a fixed length and compare that x, the status
 * and the recorded callbacks. The remaining cases cover endless and zero-length tweens, an empty
 * group and a coroutine that waits for the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenBase.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenSettings.h"
#include "tests/game/tween/TweenFixture.h"

namespace game {

// Starts coroutines for the tests.
class TweenWaitProbe : public MonoBehaviour {
    ENGINE_OBJECT(TweenWaitProbe, MonoBehaviour)
};
ENGINE_REGISTER(TweenWaitProbe) {}

namespace {

// Records the callbacks of a tween, one line per update.
struct CallbackLog {
    std::string current;
    void Note(const char* what) {
        if (!current.empty()) current += ' ';
        current += what;
    }
    // Returns what was noted since the last call and leaves the log empty, so each check sees the
    // callbacks of its own update.
    std::string Take() { return std::exchange(current, {}); }

    // The callbacks hold a pointer to this log, so it has to outlive any update of the tween.
    // Returns the settings passed in, which lets the call be nested in MoveAlongX.
    TweenSettings& Attach(TweenSettings& s) {
        return s.SetOnInitialised([this](TweenBase&) { Note("init"); })
            .SetOnStarted([this](TweenBase&) { Note("start"); })
            .SetOnLoopStarted([this](TweenBase&) { Note("loopStart"); })
            .SetOnUpdate([this](TweenBase&) { Note("update"); })
            .SetOnLoopEnded([this](TweenBase&) { Note("loopEnd"); })
            .SetOnFinished([this](TweenBase&) { Note("finish"); });
    }
};

// The tween's shown iteration time, read from a position moved linearly from
// x = 0 to x = 1 over one iteration.
class TweenTimeModel : public TweenWorldTest {
protected:
    // The end is the absolute position x = 1, wherever the mover stands. The tween runs without a
    // call to Play, and the mover is replaced on each call, so shown() reads the latest one.
    std::shared_ptr<Tween> MoveAlongX(float duration, TweenSettings& settings) {
        mover = MakeTransform("Mover");
        settings.AddPosition(false, Vector3(1, 0, 0));
        return TweenManager::To(mover, duration, settings);
    }
    float shown() const { return mover->position().x; }

    Transform* mover = nullptr;
};

// times[i] and callbacks[i] describe the same update, so both lists need the same length.
struct TraceCase {
    const char* name;
    LoopMode mode;
    std::vector<float> times;
    std::vector<std::string> callbacks;
};

TEST_F(TweenTimeModel, TwoIterationTracesWithTheirCallbacks) {
    const std::vector<TraceCase> cases = {
        {"restart",
         LoopMode::Restart,
         {0.4f, 0.8f, 1.0f, 0.0f, 1.0f},
         {"init start loopStart update", "update", "update loopEnd", "loopStart update", "update loopEnd finish"}},
        {"ping-pong",
         LoopMode::PingPong,
         {0.4f, 0.8f, 1.0f, 1.0f, 0.0f},
         {"init start loopStart update", "update", "update loopEnd", "loopStart update", "update loopEnd finish"}},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        CallbackLog log;
        TweenSettings settings;
        settings.SetIterations(2, c.mode);
        auto tween = MoveAlongX(1.0f, log.Attach(settings));
        // A finished tween is otherwise destroyed in the same update, and its Finished status
        // could not be read.
        tween->set_autoRemove(false);
        for (size_t i = 0; i < c.times.size(); ++i) {
            SCOPED_TRACE("update " + std::to_string(i + 1));
            EXPECT_NE(tween->status(), TweenStatus::Finished);
            // The clock runs 0.4, 0.8, 1.2, 1.6, 2.0. The update that passes 1.0 shows the exact
            // end of the iteration, and the next one shows the exact beginning of the following
            // iteration, not 0.6. Ping-pong begins that one at x = 1 and ends at 0.
            Frames(1, 0.4f);
            EXPECT_NEAR(shown(), c.times[i], 1e-5f);
            EXPECT_EQ(log.Take(), c.callbacks[i]);
        }
        EXPECT_EQ(tween->status(), TweenStatus::Finished);
        EXPECT_FLOAT_EQ(tween->totalElapsed(), 2.0f);
        // With automatic removal off, the tween has to be destroyed by hand before the log its
        // callbacks point to goes out of scope.
        tween->Destroy();
    }
}

TEST_F(TweenTimeModel, EndlessTweenNeverFinishesForward) {
    TweenSettings settings;
    settings.SetIterations(-1);
    auto tween = MoveAlongX(1.0f, settings);
    EXPECT_TRUE(std::isinf(tween->totalDuration()));
    // Forty steps of 0.25 s are ten iterations of one second. A quarter is exact in binary, so
    // rounding cannot shift the count.
    Frames(40, 0.25f);
    EXPECT_EQ(tween->status(), TweenStatus::Running);
    EXPECT_EQ(tween->completedIterations(), 10);
}

TEST_F(TweenTimeModel, ReversingAtTheEndRunsBackAndStartsAgain) {
    CallbackLog log;
    TweenSettings settings;
    auto tween = MoveAlongX(1.0f, log.Attach(settings));
    tween->set_autoRemove(false);
    Frames(3, 0.4f);
    ASSERT_EQ(tween->status(), TweenStatus::Finished);
    // Drops the callbacks of the forward run, so the checks below see the backward run alone.
    log.Take();

    tween->Reverse();
    // A finished tween needs Play to run again. It goes back from 1.0 through 0.6 and 0.2 and is
    // held at 0. The start callback fires again, but not the one for initialisation.
    tween->Play();
    Frames(1, 0.4f);
    EXPECT_NEAR(shown(), 0.6f, 1e-5f);
    EXPECT_EQ(log.Take(), "start loopStart update");
    Frames(1, 0.4f);
    EXPECT_NEAR(shown(), 0.2f, 1e-5f);
    EXPECT_EQ(log.Take(), "update");
    Frames(1, 0.4f);
    EXPECT_NEAR(shown(), 0.0f, 1e-5f);
    EXPECT_EQ(tween->status(), TweenStatus::Finished);
    EXPECT_EQ(log.Take(), "update loopEnd finish");
}

TEST_F(TweenTimeModel, WithEventsOffNothingFiresAndStartsAreCapturedAgain) {
    CallbackLog log;
    TweenSettings settings;
    auto tween = MoveAlongX(1.0f, log.Attach(settings));
    tween->set_raiseEvents(false);
    Frames(1, 0.4f);
    EXPECT_NEAR(shown(), 0.4f, 1e-5f);
    // Moved by something else: the next update starts from here again.
    mover->set_position(Vector3(10, 0, 0));
    Frames(1, 0.4f);
    // The second update is at 0.8 and takes the new x = 10 as its start: 10 - 9 * 0.8 = 2.8. With
    // events off the tween does not become initialised, which is why it captures the start anew.
    EXPECT_NEAR(shown(), 10.0f + (1.0f - 10.0f) * 0.8f, 1e-4f);
    EXPECT_FALSE(tween->isInitialised());
    EXPECT_EQ(log.Take(), "");
}

TEST_F(TweenTimeModel, FinishOnAnEndlessTweenChangesNothing) {
    TweenSettings settings;
    settings.SetIterations(-1);
    auto tween = MoveAlongX(1.0f, settings);
    Frames(1, 0.25f);
    // An endless tween has no end to jump to, so both its status and its elapsed time must stay.
    tween->Finish();
    EXPECT_EQ(tween->status(), TweenStatus::Running);
    EXPECT_FLOAT_EQ(tween->totalElapsed(), 0.25f);
}

TEST_F(TweenTimeModel, ReversedEndlessRewindStaysWhereItIs) {
    TweenSettings settings;
    settings.SetIterations(-1);
    auto tween = MoveAlongX(1.0f, settings);
    Frames(2, 0.25f);
    tween->Reverse();
    // A reversed run begins at the far end, which is infinitely far away here. The elapsed time
    // therefore stays at 0.5, and the next frame runs back to 0.25.
    tween->Rewind(false);
    EXPECT_FLOAT_EQ(tween->totalElapsed(), 0.5f);
    Frames(1, 0.25f);
    EXPECT_NEAR(shown(), 0.25f, 1e-5f);
}

struct EmptyIterationCase {
    const char* name;
    float duration;
    int iterations;
    LoopMode mode;
    float shownAfterFirstUpdate;
};

TEST_F(TweenTimeModel, ZeroLengthIterationsFinishAtOnce) {
    const std::vector<EmptyIterationCase> cases = {
        {"zero, once", 0.0f, 1, LoopMode::Restart, 1.0f},
        {"negative, once", -1.0f, 1, LoopMode::Restart, 1.0f},
        {"zero, three restarts", 0.0f, 3, LoopMode::Restart, 1.0f},
        {"zero, two ping-pongs end where they began", 0.0f, 2, LoopMode::PingPong, 0.0f},
    };
    for (const EmptyIterationCase& c : cases) {
        SCOPED_TRACE(c.name);
        int finished = 0;
        TweenSettings settings;
        // Counted and not just flagged, because several empty iterations pass in one update and
        // must still finish once.
        settings.SetIterations(c.iterations, c.mode).SetOnFinished([&](TweenBase&) { ++finished; });
        auto tween = MoveAlongX(c.duration, settings);
        Frames(1, 0.1f);
        EXPECT_EQ(tween->status(), TweenStatus::Destroyed);
        EXPECT_EQ(finished, 1);
        EXPECT_FLOAT_EQ(shown(), c.shownAfterFirstUpdate);
        // Dividing by a zero duration could turn the elapsed time into NaN, which the other checks
        // might not show.
        EXPECT_FALSE(std::isnan(tween->totalElapsed()));
    }
}

TEST_F(TweenTimeModel, EndlessZeroLengthTweenStandsStill) {
    TweenSettings settings;
    settings.SetIterations(-1);
    auto tween = MoveAlongX(0.0f, settings);
    Frames(3, 0.1f);
    EXPECT_EQ(tween->status(), TweenStatus::Running);
    // No whole number of empty iterations fits a time step, so none is counted and the mover stays
    // at its start.
    EXPECT_EQ(tween->completedIterations(), 0);
    EXPECT_FLOAT_EQ(shown(), 0.0f);
}

TEST_F(TweenTimeModel, EmptyGroupFinishesOnItsFirstUpdate) {
    int finished = 0;
    auto sequence = TweenSequence::Create(TweenGroupSettings().SetOnFinished([&](TweenBase&) { ++finished; }));
    sequence->Play();
    Frames(1, 0.1f);
    EXPECT_EQ(sequence->status(), TweenStatus::Finished);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTimeModel, WaitForCompletionEndsAtOnceForAnEndedTween) {
    TweenSettings settings;
    auto tween = MoveAlongX(0.5f, settings);
    // Keeps the ended tween in the Finished state for the second wait below.
    tween->set_autoRemove(false);
    auto* probe = GameObject::Create("Probe")->AddComponent<TweenWaitProbe>();

    Coroutine waiting = probe->StartCoroutine(tween->WaitForCompletion());
    EXPECT_FALSE(waiting.isDone());
    // Two frames of 0.3 s pass the duration of 0.5 s, so the waiting coroutine gets to its end.
    Frames(2, 0.3f);
    EXPECT_TRUE(waiting.isDone());

    Coroutine ended = probe->StartCoroutine(tween->WaitForCompletion());
    // No frame has run since the coroutine started, so a wait on an ended tween must complete
    // inside StartCoroutine.
    EXPECT_TRUE(ended.isDone());
}

}  // namespace
}  // namespace game
