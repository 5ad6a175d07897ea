/*
 * Follows single tweens from their settings to their end, usually with one position channel moving
 * a transform towards x = 1. Settings go to TweenManager::To or From, which turns them into a
 * tween; frames of a fixed step then drive it, and position, status and callback counts are read
 * back. With a one-second tween from the origin, x equals the seconds played, which explains many
 * expected values. Steps of a quarter or a half are exact in binary, so delays end on the expected
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "game/tween/TransformChannels.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenSettings.h"
#include "tests/game/tween/TweenFixture.h"

namespace game {
namespace {

class TweenOfOneTarget : public TweenWorldTest {
protected:
    // Adds the channel to the caller's settings, so settings passed here twice would hold two
    // position channels.
    std::shared_ptr<Tween> MoveAlongX(Transform* t, float duration, TweenSettings& settings) {
        settings.AddPosition(false, Vector3(1, 0, 0));
        return TweenManager::To(t, duration, settings);
    }
};

struct DelayCase {
    const char* name;
    int timeScale;
    float delay;
    int frames;
    float dt;
    float expectedX;
};

// The delay counts unscaled manager time. Four steps of 0.25 use up a delay of 1 exactly, so the
// fourth leaves the target in place and the fifth moves it by 0.25, or by 0.5 at time scale 2.
TEST_F(TweenOfOneTarget, DelaysCountManagerTimeBeforeTheTweensOwnScale) {
    const std::vector<DelayCase> cases = {
        {"no delay", 1, 0.0f, 1, 0.25f, 0.25f},
        {"inside the delay", 1, 1.0f, 3, 0.25f, 0.0f},
        {"the update that ends the delay does not move", 1, 1.0f, 4, 0.25f, 0.0f},
        {"then it moves", 1, 1.0f, 5, 0.25f, 0.25f},
        {"time scale 2: the delay still takes 1 s", 2, 1.0f, 4, 0.25f, 0.0f},
        {"time scale 2: then twice as fast", 2, 1.0f, 5, 0.25f, 0.5f},
        {"time scale 0 waits for ever", 0, 1.0f, 100, 0.25f, 0.0f},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = MakeTransform(c.name);
        TweenSettings settings;
        settings.SetDelay(c.delay).SetTimeScale(c.timeScale);
        auto tween = MoveAlongX(t, 1.0f, settings);
        Frames(c.frames, c.dt);
        EXPECT_NEAR(t->position().x, c.expectedX, 1e-5f);
        // Time scale 0 is the case at risk: dividing by it could turn the delay clock into NaN.
        EXPECT_FALSE(std::isnan(tween->delayElapsed()));
        tween->Destroy();
    }
}

TEST_F(TweenOfOneTarget, SeekToTheCurrentTimeChangesOnlyTheDelay) {
    Transform* t = MakeTransform("Mover");
    TweenSettings settings;
    settings.SetDelay(1.0f);
    auto tween = MoveAlongX(t, 1.0f, settings);
    // The tween is already at 0, so there is nothing to play: the delay is marked as done, but the
    // tween stays uninitialised.
    tween->Seek(0.0f, true);
    EXPECT_TRUE(tween->isDelayDone());
    EXPECT_FLOAT_EQ(tween->totalElapsed(), 0.0f);
    EXPECT_FALSE(tween->isInitialised());
}

TEST_F(TweenOfOneTarget, SeekCountsTheDelayFirst) {
    Transform* t = MakeTransform("Mover");
    TweenSettings settings;
    settings.SetDelay(0.5f);
    auto tween = MoveAlongX(t, 1.0f, settings);
    // 0.5 of the 0.75 goes to the delay, and the remaining 0.25 is played in the same call.
    tween->Seek(0.75f, false);
    EXPECT_TRUE(tween->isDelayDone());
    EXPECT_FLOAT_EQ(tween->totalElapsed(), 0.25f);
    EXPECT_NEAR(t->position().x, 0.25f, 1e-5f);
}

TEST_F(TweenOfOneTarget, RewindingAFinishedTweenDoesNotFinishItAgain) {
    Transform* t = MakeTransform("Mover");
    int started = 0, loopStarted = 0, finished = 0;
    TweenSettings settings;
    settings.SetOnStarted([&](TweenBase&) { ++started; })
        .SetOnLoopStarted([&](TweenBase&) { ++loopStarted; })
        .SetOnFinished([&](TweenBase&) { ++finished; });
    auto tween = MoveAlongX(t, 1.0f, settings);
    // Keeps the tween usable after it ends; Rewind and Restart below act on the finished one.
    tween->set_autoRemove(false);
    // Two steps cover the whole second; the third is spare and must not fire the callback again.
    Frames(3, 0.5f);
    ASSERT_EQ(tween->status(), TweenStatus::Finished);
    ASSERT_EQ(finished, 1);

    tween->Rewind(true);
    EXPECT_FLOAT_EQ(t->position().x, 0.0f);
    // Going back to the start announces a start and a loop start again, while the finished count
    // and the Finished status stay as they were.
    EXPECT_EQ(started, 2);
    EXPECT_EQ(loopStarted, 2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tween->status(), TweenStatus::Finished);

    tween->Restart(true);
    // The restart by itself finishes nothing; it takes the full second of four quarter steps to
    // reach the second finish.
    EXPECT_EQ(finished, 1);
    Frames(1, 0.25f);
    EXPECT_EQ(loopStarted, 3);
    EXPECT_NEAR(t->position().x, 0.25f, 1e-5f);
    Frames(3, 0.25f);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenOfOneTarget, FinishAppliesTheEndAndFiresFinishedOnce) {
    Transform* t = MakeTransform("Mover");
    int finished = 0;
    TweenSettings settings;
    settings.SetDelay(5.0f).SetOnFinished([&](TweenBase&) { ++finished; });
    auto tween = MoveAlongX(t, 1.0f, settings);
    Frames(1, 0.1f);
    tween->Finish();
    EXPECT_FLOAT_EQ(t->position().x, 1.0f);
    EXPECT_EQ(finished, 1);
    tween->Finish();
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenOfOneTarget, ReusedSettingsGiveTheSecondTweenCopies) {
    Transform* a = MakeTransform("A");
    Transform* b = MakeTransform("B", Vector3(5, 0, 0));
    TweenSettings settings;
    settings.AddPosition(false, Vector3(1, 0, 0));
    auto first = TweenManager::To(a, 1.0f, settings);
    auto second = TweenManager::To(b, 2.0f, settings);
    ASSERT_EQ(first->channels().size(), 1u);
    ASSERT_EQ(second->channels().size(), 1u);
    // The first tween takes the settings' own channel object. A channel has one owner, so the
    // second tween gets a clone; sharing would let one tween interfere with the other's target.
    EXPECT_EQ(first->channels()[0], settings.channels[0]);
    EXPECT_NE(second->channels()[0], settings.channels[0]);
    EXPECT_EQ(second->channels()[0]->owner(), second.get());

    Frames(2, 0.5f);
    EXPECT_NEAR(a->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(b->position().x, 5.0f + (1.0f - 5.0f) * 0.5f, 1e-5f);
}

TEST_F(TweenOfOneTarget, ACloneTakesTheEaseKindOfItsNewTween) {
    Transform* a = MakeTransform("A");
    Transform* b = MakeTransform("B");
    TweenSettings settings;
    settings.AddPosition(false, Vector3(1, 0, 0));
    auto first = TweenManager::To(a, 1.0f, settings);
    // Changed on the channel itself, so copying this along with the rest would show up as
    // BounceOut in the clone.
    first->channels()[0]->SetEaseKind(EaseKind::BounceOut);
    settings.SetEaseKind(EaseKind::QuadraticIn);
    auto second = TweenManager::To(b, 1.0f, settings);
    EXPECT_EQ(second->channels()[0]->easeFunction(), &QuadraticEasing::EaseIn);
}

TEST_F(TweenOfOneTarget, SecondEqualChannelIsLeftOutWithAMessage) {
    Transform* t = MakeTransform("Mover");
    TweenSettings settings;
    // The second position channel differs in its flag and value, yet counts as equal; the local
    // one counts as another kind.
    settings.AddPosition(false, Vector3(1, 0, 0))
        .AddPosition(true, Vector3(0, 1, 0))
        .AddLocalPosition(false, Vector3(2, 0, 0));
    auto tween = TweenManager::To(t, 1.0f, settings);
    ASSERT_EQ(tween->channels().size(), 2u);
    EXPECT_FALSE(tween->channels()[0]->isLocal());
    EXPECT_TRUE(tween->channels()[1]->isLocal());
    EXPECT_EQ(CountLogs(LogType::Log, "already has an equal channel"), 1);
}

TEST_F(TweenOfOneTarget, ChannelThatRefusesTheTargetIsLeftOut) {
    GameObject* go = GameObject::Create("Plain");
    TweenSettings settings;
    settings.AddPosition(false, Vector3(1, 0, 0));
    // A GameObject is not a Transform, so the position channel does not accept it. The tween is
    // still created, just without channels.
    auto tween = TweenManager::To(go, 1.0f, settings);
    EXPECT_TRUE(tween->channels().empty());
    EXPECT_EQ(CountLogs(LogType::Log, "not accepted by its target"), 1);
}

TEST_F(TweenOfOneTarget, MissingTargetIsABrokenContract) {
    TweenSettings settings;
    EXPECT_THROW(TweenManager::To(nullptr, 1.0f, settings), std::invalid_argument);
}

TEST_F(TweenOfOneTarget, FromTweenShowsItsStartAtOnceUnlessDelayed) {
    Transform* now = MakeTransform("Now", Vector3(2, 0, 0));
    TweenSettings settings;
    settings.AddPosition(false, Vector3(9, 0, 0));
    TweenManager::From(now, 1.0f, settings);
    // A From tween begins at the given 9 and ends at the position the target had, 2.
    EXPECT_FLOAT_EQ(now->position().x, 9.0f);
    Frames(2, 0.5f);
    EXPECT_NEAR(now->position().x, 2.0f, 1e-5f);

    Transform* later = MakeTransform("Later", Vector3(2, 0, 0));
    TweenSettings delayed;
    delayed.SetDelay(0.5f).AddPosition(false, Vector3(9, 0, 0));
    TweenManager::From(later, 1.0f, delayed);
    // With a delay the target keeps its place until the delay is over. Two steps use it up, and
    // the third shows 9 - 7 * 0.25 = 7.25.
    EXPECT_FLOAT_EQ(later->position().x, 2.0f);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(later->position().x, 2.0f);
    Frames(1, 0.25f);
    EXPECT_NEAR(later->position().x, 9.0f + (2.0f - 9.0f) * 0.25f, 1e-5f);
}

TEST_F(TweenOfOneTarget, DestroyedTargetEndsTheTweenAndFinishesItOnce) {
    Transform* t = MakeTransform("Doomed");
    GameObject* owner = GameObject::Create("Lock holder");
    int finished = 0, boundToDeadOwner = 0, updated = 0;
    Object* seenTarget = t;
    TweenSettings settings;
    settings.SetOnUpdate([&](TweenBase&) { ++updated; }).SetOnFinished([&](TweenBase& tween) {
        ++finished;
        seenTarget = static_cast<Tween&>(tween).target();
    });
    auto tween = MoveAlongX(t, 1.0f, settings);
    TweenSettings other;
    // Bound to an object that dies too, so this callback must be skipped though its tween ends.
    other.SetOnFinished(TweenCallback(owner, [&](TweenBase&) { ++boundToDeadOwner; }));
    auto second = MoveAlongX(t, 1.0f, other);

    Frames(1, 0.25f);
    Object::DestroyImmediate(t->gameObject());
    Object::DestroyImmediate(owner);
    Frames(3, 0.25f);

    EXPECT_EQ(updated, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(seenTarget, nullptr);
    EXPECT_EQ(boundToDeadOwner, 0);
    EXPECT_EQ(tween->status(), TweenStatus::Destroyed);
    EXPECT_TRUE(tween->channels().empty());
    EXPECT_TRUE(TweenManager::tweens().empty());
    EXPECT_EQ(CountLogs(LogType::Warning, "Tween target was destroyed: Transform"), 2);
}

TEST_F(TweenOfOneTarget, WithoutTargetChecksADeadTargetIsReportedNotTouched) {
    TweenManager::set_validateTargets(false);
    Transform* t = MakeTransform("Doomed");
    TweenSettings settings;
    auto tween = MoveAlongX(t, 1.0f, settings);
    Frames(1, 0.25f);
    Object::DestroyImmediate(t->gameObject());
    Frames(2, 0.25f);
    // At least one, since the tween stays running and may hit the dead target in both frames.
    EXPECT_GE(CountLogs(LogType::Exception, "has been destroyed"), 1);
    EXPECT_EQ(tween->status(), TweenStatus::Running);
}

TEST_F(TweenOfOneTarget, SetEaseKindReachesEveryChannel) {
    Transform* t = MakeTransform("Mover");
    TweenSettings settings;
    settings.AddPosition(false, Vector3(1, 0, 0)).AddScale(false, Vector3(2, 2, 2));
    auto tween = TweenManager::To(t, 1.0f, settings);
    tween->SetEaseKind(EaseKind::CubicIn);
    EXPECT_EQ(tween->easeKind(), EaseKind::CubicIn);
    for (const auto& c : tween->channels()) EXPECT_EQ(c->easeFunction(), &CubicEasing::EaseIn);
}

}  // namespace
}  // namespace game
