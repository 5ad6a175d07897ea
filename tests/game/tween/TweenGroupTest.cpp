/*
 * Checks how sequences and timelines place, drive, rewind and reverse the tweens they hold.
 * Members start out as ordinary tweens from TweenManager::To; putting one in a group takes it off
 * the manager's list, and from then on the group's clock moves it. A group waits paused until
 * Play, after which frames of 0.25 s advance it and the tests compare each member's x with the
 * time worked out by hand. Callback counters on the members show whether a step was announced or
 * done silently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tween/Tween.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenSettings.h"
#include "tests/game/tween/TweenFixture.h"

namespace game {
namespace {

// Members move their own transform from x = 0 to x = 1.
class TweenGroupTest : public TweenWorldTest {
protected:
    // The counters are raised by callbacks that hold a reference to this object, so it must stay
    // at one address for as long as its tween can run.
    struct Member {
        Transform* transform;
        std::shared_ptr<Tween> tween;
        int started = 0;
        int updated = 0;
        int finished = 0;
        float x() const { return transform->position().x; }
    };

    // Builds a target at the origin and a tween that is already listed and running on its own; a
    // test then hands m.tween to a group. The duration leaves out the delay, so 1 s with a 0.5 s
    // delay takes up 1.5 s. An iteration count of -1 makes the tween endless.
    Member& Make(const std::string& name, float duration, float delay = 0.0f, int iterations = 1) {
        members_.push_back(std::make_unique<Member>());
        Member& m = *members_.back();
        m.transform = MakeTransform(name);
        TweenSettings settings;
        settings.SetDelay(delay)
            .SetIterations(iterations)
            .SetOnStarted([&m](TweenBase&) { ++m.started; })
            .SetOnUpdate([&m](TweenBase&) { ++m.updated; })
            .SetOnFinished([&m](TweenBase&) { ++m.finished; })
            .AddPosition(false, Vector3(1, 0, 0));
        m.tween = TweenManager::To(m.transform, duration, settings);
        return m;
    }

private:
    // Held by pointer so that growth of the vector moves the pointers and not the members; the
    // references returned by Make and captured in callbacks stay valid.
    std::vector<std::unique_ptr<Member>> members_;
};

TEST_F(TweenGroupTest, SequencePlacesMembersAndPausesOneAfterAnother) {
    Member& a = Make("A", 1.0f);
    Member& b = Make("B", 1.0f);
    auto sequence = TweenSequence::Create();
    sequence->Append(a.tween).AppendDelay(0.5f).Append(b.tween);
    // The pause is an entry of its own: a fills 0 to 1, the pause 1 to 1.5 and b 1.5 to 2.5, which
    // gives three entries.
    EXPECT_FLOAT_EQ(sequence->duration(), 2.5f);
    ASSERT_EQ(sequence->entries().size(), 3u);
    EXPECT_FLOAT_EQ(sequence->entries()[2].startTime, 1.5f);
    EXPECT_EQ(sequence->status(), TweenStatus::Paused);
    // The members have left the manager's list, so it advances them through the sequence alone and
    // not a second time by themselves.
    EXPECT_EQ(TweenManager::tweens(), std::vector<std::shared_ptr<TweenBase>>{sequence});

    sequence->Play();
    Frames(4, 0.25f);
    EXPECT_NEAR(a.x(), 1.0f, 1e-5f);
    // Brings the clock to 1.5 s, the exact moment b begins, so b has not moved yet.
    Frames(2, 0.25f);
    EXPECT_NEAR(b.x(), 0.0f, 1e-5f);
    // At 1.75 s b is 0.25 s into its 1 s move.
    Frames(1, 0.25f);
    EXPECT_NEAR(b.x(), 0.25f, 1e-5f);
    Frames(3, 0.25f);
    EXPECT_EQ(sequence->status(), TweenStatus::Finished);
    EXPECT_NEAR(b.x(), 1.0f, 1e-5f);
}

TEST_F(TweenGroupTest, PrependMovesEveryEntryLater) {
    Member& a = Make("A", 1.0f);
    Member& c = Make("C", 1.0f);
    auto sequence = TweenSequence::Create();
    // Prepending shifts what is already there. The pause pushes a from 0 to 0.25, then c pushes
    // the pause to 1 and a to 1.25, for 1 + 0.25 + 1 = 2.25 s in all.
    sequence->Append(a.tween).PrependDelay(0.25f).Prepend(c.tween);
    EXPECT_FLOAT_EQ(sequence->duration(), 2.25f);
    EXPECT_EQ(sequence->entries()[0].tween, c.tween);
    EXPECT_FLOAT_EQ(sequence->entries()[1].startTime, 1.0f);
    EXPECT_FLOAT_EQ(sequence->entries()[2].startTime, 1.25f);
}

TEST_F(TweenGroupTest, TimelineMembersOverlap) {
    Member& a = Make("A", 2.0f);
    Member& b = Make("B", 2.0f);
    auto timeline = TweenTimeline::Create();
    // Inserted in reverse to show that entries are ordered by start time and not by order of
    // insertion. The duration is the latest end, 1 + 2 = 3 s.
    timeline->Insert(b.tween, 1.0f).Insert(a.tween, 0.0f);
    EXPECT_FLOAT_EQ(timeline->duration(), 3.0f);
    EXPECT_EQ(timeline->entries()[0].tween, a.tween);
    timeline->Play();
    // At 1.5 s a has done 1.5 / 2 = 0.75 of its move, and b, which began at 1 s, 0.5 / 2 = 0.25.
    Frames(6, 0.25f);
    EXPECT_NEAR(a.x(), 0.75f, 1e-5f);
    EXPECT_NEAR(b.x(), 0.25f, 1e-5f);
}

// The frame count times 0.25 s is the group time at which expectedX is read; placedAt matters to
// timelines alone, as a sequence chooses the place itself.
struct DelayedMemberCase {
    const char* name;
    bool timeline;
    float placedAt;
    float groupDuration;
    int frames;
    float expectedX;
};

TEST_F(TweenGroupTest, MembersKeepTheirDelaysInsideGroups) {
    // A member of 1 s with a delay of 0.5 s; frames of 0.25 s.
    const std::vector<DelayedMemberCase> cases = {
        {"sequence, in the delay", false, 0.0f, 1.5f, 2, 0.0f},
        {"sequence, after the delay", false, 0.0f, 1.5f, 3, 0.25f},
        {"sequence, further on", false, 0.0f, 1.5f, 4, 0.5f},
        {"timeline, in the delay", true, 1.0f, 2.5f, 6, 0.0f},
        {"timeline, after the delay", true, 1.0f, 2.5f, 8, 0.5f},
    };
    for (const DelayedMemberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the group of the row before, so that just this row's group is advanced.
        TweenManager::Reset();
        Member& m = Make(c.name, 1.0f, 0.5f);
        std::shared_ptr<TweenGroupBase> group;
        if (c.timeline) {
            auto timeline = TweenTimeline::Create();
            // Placed at 1 s, the member waits until 1.5 s and ends at 2.5 s. Eight frames reach 2
            // s, which is 0.5 s into the move, so x is 0.5.
            timeline->Insert(m.tween, c.placedAt);
            group = timeline;
        } else {
            auto sequence = TweenSequence::Create();
            sequence->Append(m.tween);
            group = sequence;
        }
        EXPECT_FLOAT_EQ(group->duration(), c.groupDuration);
        group->Play();
        Frames(c.frames, 0.25f);
        EXPECT_NEAR(m.x(), c.expectedX, 1e-5f);
    }
}

// A refused member is logged and left out while the chain of calls goes on. An endless member has
// no end at which a following one could be placed, and a member already running backward is turned
// down because of its direction.
TEST_F(TweenGroupTest, EndlessAndReversedMembersAreRefused) {
    Member& a = Make("A", 1.0f);
    Member& endless = Make("Endless", 1.0f, 0.0f, -1);
    Member& reversed = Make("Reversed", 1.0f);
    // Must come before the append, since the direction is checked when the member is added.
    reversed.tween->Reverse();
    auto sequence = TweenSequence::Create();
    sequence->Append(a.tween).Append(endless.tween).Append(reversed.tween);
    EXPECT_FLOAT_EQ(sequence->duration(), 1.0f);
    EXPECT_EQ(sequence->entries().size(), 1u);
    EXPECT_EQ(CountLogs(LogType::Error, "endless member"), 1);
    EXPECT_EQ(CountLogs(LogType::Error, "direction"), 1);

    auto timeline = TweenTimeline::Create();
    timeline->Insert(endless.tween, 0.0f);
    EXPECT_FLOAT_EQ(timeline->duration(), 0.0f);
}

TEST_F(TweenGroupTest, RestartIterationsRewindMembersSilently) {
    Member& a = Make("A", 1.0f);
    Member& b = Make("B", 1.0f);
    int groupFinished = 0;
    auto sequence = TweenSequence::Create(
        TweenGroupSettings().SetIterations(2, LoopMode::Restart).SetOnFinished([&](TweenBase&) { ++groupFinished; }));
    sequence->Append(a.tween).Append(b.tween);
    sequence->Play();

    // Eight frames of 0.25 s end the first iteration at 2 s.
    Frames(8, 0.25f);
    EXPECT_NEAR(b.x(), 1.0f, 1e-5f);
    int updatesBefore = a.updated + b.updated;
    int startsBefore = a.started + b.started;
    // The frame that crosses into the second iteration puts both members back at 0 without raising
    // their start or update callbacks, which is why the counts taken just before must not change.
    Frames(1, 0.25f);
    EXPECT_NEAR(a.x(), 0.0f, 1e-5f);
    EXPECT_NEAR(b.x(), 0.0f, 1e-5f);
    EXPECT_EQ(a.updated + b.updated, updatesBefore);
    EXPECT_EQ(a.started + b.started, startsBefore);
    // The group's clock kept the time of the rewinding frame, so at 2.5 s a is 0.5 s into its
    // second run and not 0.25 s.
    Frames(1, 0.25f);
    EXPECT_NEAR(a.x(), 0.5f, 1e-5f);
    // Sixteen frames make 4 s, two iterations of 2 s. Members report each of their runs, while the
    // group reports its end once for all iterations.
    Frames(6, 0.25f);
    EXPECT_EQ(sequence->status(), TweenStatus::Finished);
    EXPECT_EQ(a.started, 2);
    EXPECT_EQ(a.finished, 2);
    EXPECT_EQ(b.finished, 2);
    EXPECT_EQ(groupFinished, 1);
}

TEST_F(TweenGroupTest, PingPongRunsTheSecondIterationBackwardLastEntryFirst) {
    Member& a = Make("A", 1.0f);
    Member& b = Make("B", 1.0f);
    auto sequence = TweenSequence::Create(TweenGroupSettings().SetIterations(2, LoopMode::PingPong));
    sequence->Append(a.tween).Append(b.tween);
    sequence->Play();
    // At 2.5 s the group is 0.5 s into the way back. The last entry goes first, so b has come down
    // from 1 to 0.5 while a still waits at 1.
    Frames(10, 0.25f);
    EXPECT_TRUE(b.tween->isReversed());
    EXPECT_NEAR(b.x(), 0.5f, 1e-5f);
    EXPECT_NEAR(a.x(), 1.0f, 1e-5f);
    // At 3.25 s b has been back at 0 for 0.25 s, the time a has spent going from 1 to 0.75.
    Frames(3, 0.25f);
    EXPECT_NEAR(b.x(), 0.0f, 1e-5f);
    EXPECT_NEAR(a.x(), 0.75f, 1e-5f);
    Frames(3, 0.25f);
    EXPECT_NEAR(a.x(), 0.0f, 1e-5f);
    EXPECT_EQ(sequence->status(), TweenStatus::Finished);
}

TEST_F(TweenGroupTest, SeekingPlacesEveryMemberAndLaterOnesStillPlay) {
    Member& a = Make("A", 1.0f);
    Member& b = Make("B", 1.0f);
    Member& c = Make("C", 1.0f);
    int groupUpdates = 0;
    auto sequence = TweenSequence::Create(TweenGroupSettings().SetOnUpdate([&](TweenBase&) { ++groupUpdates; }));
    sequence->Append(a.tween).Append(b.tween).Append(c.tween);

    // The sequence has not been played: seeking alone puts a at its end, b halfway and c at its
    // start, and raises no update callback on the group.
    sequence->Seek(1.5f, false);
    EXPECT_NEAR(a.x(), 1.0f, 1e-5f);
    EXPECT_NEAR(b.x(), 0.5f, 1e-5f);
    EXPECT_NEAR(c.x(), 0.0f, 1e-5f);
    EXPECT_EQ(a.tween->status(), TweenStatus::Paused);
    EXPECT_EQ(b.tween->status(), TweenStatus::Running);
    EXPECT_EQ(groupUpdates, 0);

    // Playing goes on from 1.5 s, so three frames reach 2.25 s, with b at its end and c 0.25 s
    // into its move.
    sequence->Play();
    Frames(3, 0.25f);
    EXPECT_NEAR(b.x(), 1.0f, 1e-5f);
    EXPECT_NEAR(c.x(), 0.25f, 1e-5f);
}

TEST_F(TweenGroupTest, RestartingASequencePlaysEveryMemberAgain) {
    Member& a = Make("A", 1.0f);
    Member& b = Make("B", 1.0f);
    auto sequence = TweenSequence::Create();
    sequence->Append(a.tween).Append(b.tween);
    sequence->Play();
    Frames(9, 0.25f);
    ASSERT_EQ(sequence->status(), TweenStatus::Finished);

    // Rewinds at once: a is back at 0 before any frame runs. Six frames then reach 1.5 s, halfway
    // through b.
    sequence->Restart(false);
    EXPECT_NEAR(a.x(), 0.0f, 1e-5f);
    Frames(6, 0.25f);
    EXPECT_NEAR(b.x(), 0.5f, 1e-5f);
}

TEST_F(TweenGroupTest, PauseAndPlayLeaveFinishedMembersAlone) {
    Member& a = Make("A", 1.0f);
    Member& b = Make("B", 1.0f);
    auto sequence = TweenSequence::Create();
    sequence->Append(a.tween).Append(b.tween);
    sequence->Play();
    // At 1.25 s a has finished and b is 0.25 s in, so pausing and playing have one member of each
    // kind to deal with.
    Frames(5, 0.25f);
    ASSERT_EQ(a.finished, 1);
    sequence->Pause();
    EXPECT_EQ(a.tween->status(), TweenStatus::Finished);
    EXPECT_EQ(b.tween->status(), TweenStatus::Paused);
    sequence->Play();
    EXPECT_EQ(a.tween->status(), TweenStatus::Finished);
    EXPECT_EQ(b.tween->status(), TweenStatus::Running);
    // Takes the clock to 2.25 s, past the end. Had Play woken a again, its finish count would now
    // be 2.
    Frames(4, 0.25f);
    EXPECT_EQ(a.finished, 1);
    EXPECT_EQ(b.finished, 1);
}

TEST_F(TweenGroupTest, DestroyedMembersAreNeverPlayedAgain) {
    Member& a = Make("A", 1.0f);
    Member& b = Make("B", 1.0f);
    auto sequence = TweenSequence::Create(TweenGroupSettings().SetIterations(2));
    sequence->Append(a.tween).Append(b.tween);
    sequence->Play();
    Frames(2, 0.25f);
    // Kills a halfway through its move, at x = 0.5, while the sequence holds it. The sequence
    // itself must keep running.
    TweenManager::KillTweensWithTarget(a.transform);
    EXPECT_EQ(sequence->status(), TweenStatus::Running);
    // Sixteen frames in all cover both iterations of 2 s. The second one neither rewinds nor
    // replays a, so a stays at 0.5, while b still finishes twice.
    Frames(14, 0.25f);
    EXPECT_EQ(a.tween->status(), TweenStatus::Destroyed);
    EXPECT_NEAR(a.x(), 0.5f, 1e-5f);
    EXPECT_EQ(b.finished, 2);
    EXPECT_EQ(sequence->status(), TweenStatus::Finished);
}

TEST_F(TweenGroupTest, GroupsNestAndAnswerForTheirMembers) {
    Member& a = Make("A", 1.0f);
    Member& b = Make("B", 1.0f);
    auto inner = TweenTimeline::Create();
    inner->Insert(a.tween, 0.0f).Insert(b.tween, 0.5f);
    auto outer = TweenSequence::Create();
    outer->AppendDelay(0.5f).Append(inner);
    // The inner timeline lasts 0.5 + 1 = 1.5 s, and the pause in front of it makes 2 s.
    EXPECT_FLOAT_EQ(outer->duration(), 2.0f);
    // Questions about channels and targets are answered through the nested group, down to the
    // tweens inside it.
    EXPECT_EQ(outer->AllChannels().size(), 2u);
    EXPECT_TRUE(outer->ContainsChannel(*a.tween->channels()[0]));
    EXPECT_EQ(outer->TweensWithTarget(b.transform), std::vector<std::shared_ptr<Tween>>{b.tween});
    outer->Play();
    // At 1 s of outer time the inner clock stands at 0.5 s: a is halfway and b is just about to
    // start.
    Frames(4, 0.25f);
    EXPECT_NEAR(a.x(), 0.5f, 1e-5f);
    EXPECT_NEAR(b.x(), 0.0f, 1e-5f);
    Frames(4, 0.25f);
    EXPECT_EQ(outer->status(), TweenStatus::Finished);
    EXPECT_NEAR(b.x(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace game
