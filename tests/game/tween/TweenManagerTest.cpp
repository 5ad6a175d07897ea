/*
 * Pins down how TweenManager lists tweens, advances them and lets them go. A tween made with To is
 * listed and running at once; a runner component then advances the list on the tick that matches
 * each tween's update mode and is disabled when nothing is left. The list keeps the order of
 * adding but is walked from last to first, which decides the results wherever callbacks change the
 * list or two tweens write one property. The manager is reached through static calls, so several
 * table tests call Reset before each row.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenChannel.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"
#include "tests/game/tween/TweenFixture.h"

namespace game {
namespace {

class TweenManagerTest : public TweenWorldTest {
protected:
    // The settings come by value, so the position is added to a copy and the caller's object stays
    // as it was. The empty default is built anew at each call and so picks up the defaults in
    // force at that moment.
    std::shared_ptr<Tween> Move(Transform* t, float duration, TweenSettings settings = {}) {
        settings.AddPosition(false, Vector3(1, 0, 0));
        return TweenManager::To(t, duration, settings);
    }
};

TEST_F(TweenManagerTest, StartsWithTheLibraryDefaults) {
    TweenSettings settings;
    EXPECT_EQ(settings.easeKind, EaseKind::Linear);
    EXPECT_EQ(settings.loopMode, LoopMode::Restart);
    EXPECT_EQ(settings.updateMode, TweenUpdateMode::Update);
    EXPECT_EQ(settings.timeScale, 1);
    EXPECT_EQ(settings.iterations, 1);
    EXPECT_EQ(TweenManager::duplicateChannelPolicy(), DuplicateChannelPolicy::Allow);
    EXPECT_EQ(TweenManager::logLevel(), TweenLogLevel::Warning);
    EXPECT_TRUE(TweenManager::validateTargets());

    TweenManager::set_defaultEaseKind(EaseKind::SineOut);
    TweenManager::set_defaultLoopMode(LoopMode::PingPong);
    TweenManager::set_defaultUpdateMode(TweenUpdateMode::LateUpdate);
    // Settings take the manager's defaults when they are constructed, so this one, made after the
    // changes, carries the new values. Group settings read the same defaults.
    TweenSettings copied;
    EXPECT_EQ(copied.easeKind, EaseKind::SineOut);
    EXPECT_EQ(copied.loopMode, LoopMode::PingPong);
    EXPECT_EQ(TweenGroupSettings().updateMode, TweenUpdateMode::LateUpdate);
}

TEST_F(TweenManagerTest, RunnerIsMadeOnceKeptAcrossScenesAndSleepsWhenIdle) {
    EXPECT_EQ(TweenManager::tweens().size(), 0u);
    auto tween = Move(MakeTransform("Mover"), 0.5f);
    TweenManager* runner = TweenManager::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->gameObject()->scene(), &world.residentScene());
    EXPECT_TRUE(runner->enabled());
    // Two frames of 0.3 s pass the 0.5 s duration. The finished tween is taken off, and with the
    // list empty the runner is disabled.
    Frames(2, 0.3f);
    EXPECT_TRUE(TweenManager::tweens().empty());
    EXPECT_FALSE(runner->enabled());
    // A new tween wakes the same runner again and does not make a second one.
    Move(MakeTransform("Again"), 0.5f);
    EXPECT_EQ(TweenManager::Instance(), runner);
    EXPECT_TRUE(runner->enabled());
}

TEST_F(TweenManagerTest, FinishedTweensLeaveOnlyWithAutoRemove) {
    auto removed = Move(MakeTransform("A"), 0.5f);
    auto kept = Move(MakeTransform("B"), 0.5f);
    // Keeps this tween listed after its end, in contrast to the other one, which finishes in the
    // same frame and is destroyed.
    kept->set_autoRemove(false);
    Frames(2, 0.3f);
    EXPECT_EQ(removed->status(), TweenStatus::Destroyed);
    ASSERT_EQ(TweenManager::tweens().size(), 1u);
    EXPECT_EQ(TweenManager::tweens()[0], kept);
    EXPECT_EQ(kept->status(), TweenStatus::Finished);
    // A kept tween can run again without being added anew; 0.25 s into its 0.5 s it is running.
    kept->Restart(true);
    Frames(1, 0.25f);
    EXPECT_EQ(kept->status(), TweenStatus::Running);
}

// The end function acts on the tween while no tick is in progress, so the ending is first noticed
// by the manager at the next frame.
struct EndedBetweenTicksCase {
    const char* name;
    void (*end)(TweenBase&);
    bool autoRemove;
};

TEST_F(TweenManagerTest, TweensEndedBetweenTicksLeaveLikeAnyFinishedTween) {
    const std::vector<EndedBetweenTicksCase> cases = {
        {"finish", [](TweenBase& t) { t.Finish(); }, true},
        {"seek past the end", [](TweenBase& t) { t.Seek(5.0f, true); }, true},
        {"finish, kept", [](TweenBase& t) { t.Finish(); }, false},
    };
    for (const EndedBetweenTicksCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager::Reset();
        auto tween = Move(MakeTransform(c.name), 1.0f);
        tween->set_autoRemove(c.autoRemove);
        c.end(*tween);
        // Ending a tween by hand just marks it finished. Removal waits for the following tick,
        // which must treat it like a tween that ran out by itself.
        EXPECT_EQ(tween->status(), TweenStatus::Finished);
        Frames(1, 0.25f);
        if (c.autoRemove) {
            EXPECT_EQ(tween->status(), TweenStatus::Destroyed);
            EXPECT_TRUE(TweenManager::tweens().empty());
        } else {
            EXPECT_EQ(tween->status(), TweenStatus::Finished);
            EXPECT_EQ(TweenManager::tweens().size(), 1u);
        }
    }
}

TEST_F(TweenManagerTest, ComponentsOfOnePropertyAreSeparateChannels) {
    // Under this policy a tween whose channel is already in use is not listed, which makes the
    // manager's idea of "the same channel" visible.
    TweenManager::set_duplicateChannelPolicy(DuplicateChannelPolicy::RefuseNew);
    Transform* t = MakeTransform("Mover");
    TweenSettings x;
    x.AddVector3X("localPosition", false, 4.0f);
    auto first = TweenManager::To(t, 1.0f, x);
    TweenSettings y;
    y.AddVector3Y("localPosition", false, 2.0f);
    // X and Y of localPosition count as different channels, so this tween is accepted beside the
    // first.
    auto second = TweenManager::To(t, 1.0f, y);
    TweenSettings againX;
    againX.AddVector3X("localPosition", false, -4.0f);
    // This one claims X again and is refused; x therefore ends at 4 and not at -4.
    TweenManager::To(t, 1.0f, againX);
    const std::vector<std::shared_ptr<TweenBase>> listed = {first, second};
    EXPECT_EQ(TweenManager::tweens(), listed);
    Frames(1, 1.0f);
    EXPECT_EQ(t->localPosition(), Vector3(4, 2, 0));
}

TEST_F(TweenManagerTest, TweenRestartedByItsOwnFinishedCallbackStays) {
    int finished = 0;
    TweenSettings settings;
    settings.SetOnFinished([&](TweenBase& t) {
        // Restarts on the first finish alone, so that the second run can end normally.
        if (++finished == 1) t.Restart(true);
    });
    auto tween = Move(MakeTransform("A"), 0.5f, settings);
    // The tween ends at 0.5 s within the second frame and is running again when its callback
    // returns. Whether it leaves must be decided from its state after the callback, or a running
    // tween would be dropped.
    Frames(2, 0.3f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tween->status(), TweenStatus::Running);
    EXPECT_EQ(TweenManager::tweens().size(), 1u);
    Frames(2, 0.3f);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(tween->status(), TweenStatus::Destroyed);
}

// Describes what the callback of the last of three tweens removes, and how many updates each of
// the three should have had after a single frame.
struct RemovalCase {
    const char* name;
    // Indices of the tweens the last one's first update takes off the list.
    std::vector<int> removedByLast;
    std::vector<int> expectedUpdates;
};

// Tween 2 is walked first, so its callback changes the list while 1 and 0 are still to come.
// Removing 0 gives the counts {0, 1, 1}: 0 is never reached, and 1 is neither skipped nor advanced
// twice.
TEST_F(TweenManagerTest, CallbacksThatRemoveTweensNeverAdvanceAnyTwice) {
    const std::vector<RemovalCase> cases = {
        {"an earlier tween", {0}, {0, 1, 1}},
        {"two earlier tweens", {0, 1}, {0, 0, 1}},
        {"itself and an earlier one", {2, 0}, {0, 1, 1}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager::Reset();
        std::vector<int> updates(3, 0);
        std::vector<std::shared_ptr<Tween>> tweens;
        for (int i = 0; i < 3; ++i) {
            TweenSettings settings;
            // The index is captured by value because each callback needs its own; the vectors are
            // captured by reference because tweens is still being filled at this point.
            settings.SetOnUpdate([&, i](TweenBase&) {
                ++updates[size_t(i)];
                // Acts on the first update alone, by which time all three tweens are in the
                // vector.
                if (i == 2 && updates[2] == 1)
                    for (int r : c.removedByLast) TweenManager::RemoveTween(tweens[size_t(r)]);
            });
            tweens.push_back(Move(MakeTransform("T" + std::to_string(i)), 10.0f, settings));
        }
        Frames(1, 0.1f);
        EXPECT_EQ(updates, c.expectedUpdates);
    }
}

// Taking tweens off, between ticks or from a callback in the middle of a
// walk, keeps the others in the order added, and a tween put back goes last;
// whichever tweens went before, each later removal takes off the right one.
TEST_F(TweenManagerTest, RemovalsKeepTheOrderOfTheRestAndReaddedTweensGoLast) {
    std::vector<std::shared_ptr<Tween>> t;
    std::vector<int> updates(5, 0);
    // The durations of 10 s are far longer than the frames run here, so a tween leaves the list
    // through the calls below and not by finishing.
    for (int i = 0; i < 5; ++i) {
        TweenSettings settings;
        settings.SetOnUpdate([&, i](TweenBase&) {
            ++updates[size_t(i)];
            // The last is walked first: it takes off two that the walk has
            // yet to reach and puts one of them back at once.
            if (i == 4 && updates[4] == 1) {
                TweenManager::RemoveTween(t[1]);
                TweenManager::RemoveTween(t[3]);
                TweenManager::AddTween(t[1]);
            }
        });
        t.push_back(Move(MakeTransform("T" + std::to_string(i)), 10.0f, settings));
    }
    using List = std::vector<std::shared_ptr<TweenBase>>;
    // From 0 to 4 in order, taking off 1 and 3 and putting 1 back gives 0, 2, 4, 1.
    Frames(1, 0.1f);
    EXPECT_EQ(TweenManager::tweens(), (List{t[0], t[2], t[4], t[1]}));
    EXPECT_EQ(updates, (std::vector<int>{1, 1, 1, 0, 1})) << "the one put back is walked again where it was";

    EXPECT_TRUE(TweenManager::RemoveTween(t[0]));
    EXPECT_FALSE(TweenManager::RemoveTween(t[3])) << "not listed";
    EXPECT_EQ(TweenManager::tweens(), (List{t[2], t[4], t[1]}));
    // After this 2 and 4 are left. Adding 3 and 0 gives 2, 4, 3, 0, and taking off 4 from the
    // middle leaves 2, 3, 0.
    EXPECT_TRUE(TweenManager::RemoveTween(t[1]));
    TweenManager::AddTween(t[3]);
    TweenManager::AddTween(t[0]);
    EXPECT_TRUE(TweenManager::RemoveTween(t[4]));
    EXPECT_EQ(TweenManager::tweens(), (List{t[2], t[3], t[0]}));
    Frames(1, 0.1f);
    // The second frame advances the three listed tweens, 0, 2 and 3, once each; for 3 it is the
    // first update, as it was taken off before the first walk reached it.
    EXPECT_EQ(updates, (std::vector<int>{2, 1, 2, 1, 1}));

    // Many rounds of removing and adding one tween must leave it last and must not disturb the
    // order of the other two.
    for (int i = 0; i < 100; ++i) {
        TweenManager::RemoveTween(t[3]);
        TweenManager::AddTween(t[3]);
    }
    EXPECT_EQ(TweenManager::tweens(), (List{t[2], t[0], t[3]}));
    for (const auto& tween : {t[2], t[0], t[3]}) EXPECT_TRUE(TweenManager::RemoveTween(tween));
    EXPECT_TRUE(TweenManager::tweens().empty());
    // No frame has run since the last removal, so the runner is put to sleep by the removal itself
    // and not by a later tick.
    EXPECT_FALSE(TweenManager::Instance()->enabled()) << "the runner sleeps once the last is off";
}

// A tween stays another world's: removing it here is refused, whatever this
// world lists in the same place.
TEST_F(TweenManagerTest, RemovingAnotherWorldsTweenIsRefused) {
    auto outer = Move(MakeTransform("Outer"), 10.0f);
    {
        // While this world exists the manager's static calls work on its list; when the block ends
        // they work on the outer world's list again.
        World inner;
        auto own = Move(MakeTransform("Inner"), 10.0f);
        // Both tweens stand first in the list of their own world, so going by position alone would
        // take off the wrong one.
        EXPECT_FALSE(TweenManager::RemoveTween(outer));
        ASSERT_EQ(TweenManager::tweens().size(), 1u);
        EXPECT_EQ(TweenManager::tweens()[0], own);
    }
    ASSERT_EQ(TweenManager::tweens().size(), 1u);
    EXPECT_EQ(TweenManager::tweens()[0], outer);
    EXPECT_TRUE(TweenManager::RemoveTween(outer));
}

TEST_F(TweenManagerTest, TweensAddedByCallbacksWaitForTheNextTick) {
    std::shared_ptr<Tween> added;
    Transform* later = MakeTransform("Later");
    TweenSettings settings;
    settings.SetOnUpdate([&](TweenBase&) {
        // Adds a single tween, in the middle of the walk over the list.
        if (!added) added = Move(later, 1.0f);
    });
    Move(MakeTransform("First"), 1.0f, settings);
    Frames(1, 0.25f);
    ASSERT_TRUE(added);
    // The new tween is listed during this tick but not advanced by it. It gets its first 0.25 s in
    // the next frame and so does not lose part of its run to the frame that created it.
    EXPECT_FLOAT_EQ(added->totalElapsed(), 0.0f);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(added->totalElapsed(), 0.25f);
}

TEST_F(TweenManagerTest, ThrowingCallbackIsLoggedAndTheWalkGoesOn) {
    TweenSettings throwing;
    // The exception must end up in the log and not leave Frames, which would end the test.
    throwing.SetOnUpdate([](TweenBase&) { throw std::runtime_error("callback failed"); });
    auto first = Move(MakeTransform("A"), 1.0f, throwing);
    auto second = Move(MakeTransform("B"), 1.0f);
    Frames(1, 0.25f);
    // The throwing tween keeps the time of this frame: its clock had moved although its callback
    // failed.
    EXPECT_FLOAT_EQ(first->totalElapsed(), 0.25f);
    EXPECT_FLOAT_EQ(second->totalElapsed(), 0.25f);
    EXPECT_EQ(CountLogs(LogType::Exception, "callback failed"), 1);
}

// Two tweens contest the position of one transform. secondListed tells whether the newcomer joins
// the list, and firstChannelsAfter how many of its two channels the running tween still has.
struct PolicyCase {
    const char* name;
    DuplicateChannelPolicy policy;
    bool secondListed;
    size_t firstChannelsAfter;
    // Where the position stands after half the time. When both tweens move
    // it, the later one is advanced first, so the earlier one starts from
    // where the later one put it and writes last.
    Vector3 halfway;
};

TEST_F(TweenManagerTest, DuplicateChannelPolicies) {
    // With "allow", the later tween brings y to 2.5 and the earlier goes halfway from (0, 2.5, 0)
    // to (1, 0, 0), which is (0.5, 1.25, 0). With "remove from running", the first keeps its scale
    // alone, leaving (0, 2.5, 0). With "refuse new", the first moves undisturbed to (0.5, 0, 0).
    const std::vector<PolicyCase> cases = {
        {"allow", DuplicateChannelPolicy::Allow, true, 2, {0.5f, 1.25f, 0}},
        {"remove from running", DuplicateChannelPolicy::RemoveFromRunning, true, 1, {0, 2.5f, 0}},
        {"refuse new", DuplicateChannelPolicy::RefuseNew, false, 2, {0.5f, 0, 0}},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager::Reset();
        TweenManager::set_duplicateChannelPolicy(c.policy);
        Transform* t = MakeTransform(c.name);
        TweenSettings both;
        both.AddPosition(false, Vector3(1, 0, 0)).AddScale(false, Vector3(2, 2, 2));
        auto first = TweenManager::To(t, 1.0f, both);
        TweenSettings position;
        position.AddPosition(false, Vector3(0, 5, 0));
        auto second = TweenManager::To(t, 1.0f, position);
        // Even a refused tween is returned to the caller; it is just not listed.
        ASSERT_TRUE(second);
        EXPECT_EQ(TweenManager::tweens().size(), c.secondListed ? 2u : 1u);
        EXPECT_EQ(first->channels().size(), c.firstChannelsAfter);
        Frames(1, 0.5f);
        // The scale is not contested, so under each policy it goes from 1 to 2 and stands at 1.5
        // halfway.
        EXPECT_NEAR(t->localScale().x, 1.5f, 1e-5f);
        EXPECT_EQ(t->position(), c.halfway);
    }
}

TEST_F(TweenManagerTest, TwoMovesOnOneTargetBothRunAndTheEarlierWritesLast) {
    Transform* t = MakeTransform("Mover");
    TweenSettings toRight;
    toRight.AddPosition(false, Vector3(4, 0, 0));
    TweenSettings toLeft;
    toLeft.AddPosition(false, Vector3(-4, 0, 0));
    TweenManager::To(t, 1.0f, toRight);
    TweenManager::To(t, 1.0f, toLeft);
    Frames(1, 0.5f);
    // The later tween moves first, to -2; the earlier one starts from there
    // and writes last: -2 + (4 - -2) / 2.
    EXPECT_NEAR(t->position().x, 1.0f, 1e-5f);
    // At the end the earlier tween writes its full target value, so where the later one has just
    // put the transform no longer matters.
    Frames(1, 0.5f);
    EXPECT_NEAR(t->position().x, 4.0f, 1e-5f);
}

TEST_F(TweenManagerTest, SearchesByTargetAndById) {
    Transform* a = MakeTransform("A");
    Transform* b = MakeTransform("B");
    auto loose = Move(a, 1.0f, TweenSettings().SetId(7));
    auto member = Move(a, 1.0f);
    auto other = Move(b, 1.0f, TweenSettings().SetId(7));
    auto sequence = TweenSequence::Create();
    // Moves this tween from the manager's list into the sequence, so a search has to look inside
    // groups to find it.
    sequence->Append(member);

    // The flag decides whether members of groups are included: without it just the listed tween on
    // this target is found, with it both are.
    EXPECT_EQ(TweenManager::TweensWithTarget(a, false), std::vector<std::shared_ptr<Tween>>{loose});
    EXPECT_EQ(TweenManager::TweensWithTarget(a, true), (std::vector<std::shared_ptr<Tween>>{loose, member}));
    auto withId = TweenManager::TweensWithId(7);
    ASSERT_TRUE(withId.has_value());
    EXPECT_EQ(withId->size(), 2u);
    // An id that no tween has gives an empty optional and not an empty vector.
    EXPECT_FALSE(TweenManager::TweensWithId(99).has_value());

    // Killing by target reaches into groups as well: the member is destroyed, while the sequence
    // that held it and the tween on the other target live on.
    TweenManager::KillTweensWithTarget(a);
    EXPECT_EQ(loose->status(), TweenStatus::Destroyed);
    EXPECT_EQ(member->status(), TweenStatus::Destroyed);
    EXPECT_EQ(other->status(), TweenStatus::Running);
    EXPECT_EQ(sequence->status(), TweenStatus::Paused);
}

// expectedElapsed is the tween's own time after two frames of 0.1 s, with timeScale applied to the
// engine and not to the tween.
struct ModeCase {
    const char* name;
    TweenUpdateMode mode;
    float timeScale;
    float expectedElapsed;
};

TEST_F(TweenManagerTest, EachUpdateModeIsAdvancedByItsOwnTick) {
    // Two frames of 0.1 s: fixed steps of 0.02 s catch up with scaled time;
    // real time ignores the engine's time scale.
    const std::vector<ModeCase> cases = {
        {"update", TweenUpdateMode::Update, 1.0f, 0.2f},
        {"late update", TweenUpdateMode::LateUpdate, 1.0f, 0.2f},
        {"fixed update", TweenUpdateMode::FixedUpdate, 1.0f, 0.2f},
        {"real time", TweenUpdateMode::RealTime, 1.0f, 0.2f},
        {"update at time scale 0", TweenUpdateMode::Update, 0.0f, 0.0f},
        {"real time at time scale 0", TweenUpdateMode::RealTime, 0.0f, 0.2f},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TweenManager::Reset();
        Time::set_timeScale(c.timeScale);
        auto tween = Move(MakeTransform(c.name), 10.0f, TweenSettings().SetUpdateMode(c.mode));
        Frames(2, 0.1f);
        EXPECT_NEAR(tween->totalElapsed(), c.expectedElapsed, 1e-4f);
        tween->Destroy();
        Frames(1, 0.1f);
    }
    // The last row leaves the engine's time scale at 0, so it is set back here.
    Time::set_timeScale(1.0f);
}

TEST_F(TweenManagerTest, RealTimeLoopEndsWhenTheListEmpties) {
    auto tween = Move(MakeTransform("A"), 0.25f, TweenSettings().SetUpdateMode(TweenUpdateMode::RealTime));
    TweenManager* runner = TweenManager::Instance();
    // The loop starts when the first real-time tween is added, before any frame runs.
    EXPECT_TRUE(runner->isRealtimeLoopRunning());
    // These frames make 0.6 s, well past the 0.25 s of the only tween, so the loop has nothing
    // left to drive and ends.
    Frames(3, 0.2f);
    EXPECT_FALSE(runner->isRealtimeLoopRunning());
    // A later real-time tween has to start the loop again on the same runner.
    Move(MakeTransform("B"), 0.25f, TweenSettings().SetUpdateMode(TweenUpdateMode::RealTime));
    EXPECT_TRUE(runner->isRealtimeLoopRunning());
}

TEST_F(TweenManagerTest, AfterQuittingTweensAreListedButNeverAdvance) {
    Move(MakeTransform("A"), 1.0f);
    TweenManager* runner = TweenManager::Instance();
    // Calls the engine's quit handler directly, as the test has no application that could end.
    runner->OnApplicationQuit();
    Frames(1, 0.1f);
    EXPECT_TRUE(TweenManager::isQuitting());
    EXPECT_EQ(TweenManager::Instance(), nullptr);
    // Creating a tween while quitting still returns a usable object, so callers need no special
    // case. It joins the list, but its time stays at 0 because nothing advances it.
    auto late = Move(MakeTransform("B"), 1.0f);
    ASSERT_TRUE(late);
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(late->totalElapsed(), 0.0f);
    EXPECT_EQ(TweenManager::tweens().size(), 2u);
}

// Worlds run one after another (a second player run in one process): each
// starts with an empty list and a runner of its own, whatever the last one
// left, and its tweens advance.
TEST_F(TweenManagerTest, EachWorldStartsWithAnEmptyListAndItsOwnRunner) {
    struct Case {
        const char* name;
        bool quit;
        bool tweenLeftRunning;
    } cases[] = {
        {"the earlier world quit", true, false},
        {"the earlier world quit with a tween running", true, true},
        {"the earlier world ended with a tween running", false, true},
        {"the earlier world ended idle", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared outside the block so that this reference keeps the tween alive after its world
        // is gone.
        std::shared_ptr<Tween> left;
        {
            World earlier;
            Time::set_maximumDeltaTime(1.0f);
            Move(MakeTransform("Earlier"), 0.2f);
            // One frame of 0.3 s outlasts the 0.2 s tween, so the earlier world is idle again
            // unless the next line adds another.
            earlier.Run(1, 0.3f);
            if (c.tweenLeftRunning) left = Move(MakeTransform("Left Running"), 10.0f);
            if (c.quit) TweenManager::Instance()->OnApplicationQuit();
            earlier.Run(1, 0.1f);
        }
        // Made after the earlier world has been destroyed; neither its quitting state nor its
        // tweens may show up here.
        World later;
        Time::set_maximumDeltaTime(1.0f);
        EXPECT_FALSE(TweenManager::isQuitting());
        EXPECT_TRUE(TweenManager::tweens().empty());
        auto tween = Move(MakeTransform("Later"), 1.0f);
        TweenManager* runner = TweenManager::Instance();
        ASSERT_NE(runner, nullptr);
        // The runner must live in this world's scene, as one from the earlier world would no
        // longer be ticked.
        EXPECT_EQ(runner->gameObject()->scene(), &later.residentScene());
        later.Run(2, 0.25f);
        // Two frames of 0.25 s. A tween that was listed but had no working runner would still
        // stand at 0.
        EXPECT_FLOAT_EQ(tween->totalElapsed(), 0.5f);
        ASSERT_EQ(TweenManager::tweens().size(), 1u);
        EXPECT_EQ(TweenManager::tweens()[0], tween);
    }
}

TEST_F(TweenManagerTest, ListsATweenOnceAndNoTweenWithoutTarget) {
    auto tween = Move(MakeTransform("A"), 1.0f);
    // Adding a tween that is already listed changes nothing, so it is not advanced twice in a
    // tick.
    TweenManager::AddTween(tween);
    EXPECT_EQ(TweenManager::tweens().size(), 1u);
    tween->set_target(nullptr);
    // Taken off first, so that the add below is refused for the missing target and not because the
    // tween is already listed.
    TweenManager::RemoveTween(tween);
    TweenManager::AddTween(tween);
    EXPECT_TRUE(TweenManager::tweens().empty());
    EXPECT_FALSE(TweenManager::RemoveTween(tween));
}

}  // namespace
}  // namespace game
