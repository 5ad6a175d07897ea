// The player's character: the speed ramp (fresh starts, resumes, the
// slow-down stretch before an end on the same spline, the reset after a full
// slow-down), quick switches that keep the direction and hops that turn
// round with a flip at the top, the hop's landing offset, frozen motion,
// taps only for the player, and the hand-over of the player role.
#include <gtest/gtest.h>

#include <functional>

#include "CharacterFixture.h"
#include "engine/core/Layers.h"
#include "game/framework/GameController.h"
#include "game/framework/PointerInputManager.h"
#include "game/tween/TweenGroup.h"
#include "game/walkers/PlayerCharacter.h"
#include "game/walkers/SplineWalkOffset.h"

namespace walkers_test {
namespace {

using game::PlayerCharacter;
using game::SplinePosition;
using testing_support::Journal;
using Events = std::vector<std::string>;

// The constructor gives these layer indices their names, and the role hand-over test compares the
// characters' layers with the same numbers, so both uses must stay in step.
constexpr int kPlayerLayer = 25;
constexpr int kCharactersLayer = 26;

// Shared base of the tests below. Most build a small path network, call Settle(), place a
// character and then either run frames or call one method directly and read the character's
// fields.
class PlayerCharacterTest : public CharacterTest {
protected:
    PlayerCharacterTest() {
        LayerMask::SetLayerName(kPlayerLayer, "Player");
        LayerMask::SetLayerName(kCharactersLayer, "Characters");
    }
    // A derived destructor runs before its base's, so the names are blanked while the
    // CharacterTest part of the fixture still exists.
    ~PlayerCharacterTest() override {
        LayerMask::SetLayerName(kPlayerLayer, "");
        LayerMask::SetLayerName(kCharactersLayer, "");
    }

    // Makes a character named "Player" but does not set isPlayer; tests that depend on the role
    // set it or call BecomePlayer. A collider is added only on request, which just the role
    // hand-over test makes.
    PlayerCharacter* Player(Intersector* on, float parameter, bool collider = false) {
        return Character<PlayerCharacter>(on, parameter, collider, "Player");
    }
    // Frames until the player leaps or its walk ends; whether it leapt.
    bool RunUntilLeap(PlayerCharacter* p) {
        // The leap is looked for before each frame, so one already under way returns at once
        // without moving the character. The cap of 600 frames, ten seconds at 60 a second, keeps a
        // stuck walk from hanging the test.
        for (int i = 0; i < 600 && p->IsWalking(); ++i) {
            if (p->IsSwitching()) return true;
            Frames(1);
        }
        // Catches a leap that began in the last frame run. False therefore means no leap is under
        // way, whether the walk ended or the cap was reached.
        return p->IsSwitching();
    }
};

TEST_F(PlayerCharacterTest, AFreshStartRampsFromStandingAndAResumeKeepsTheRamp) {
    struct Case {
        const char* name;
        // Must leave the character walking when it returns: the checks follow at once, with no
        // frame in between that could change the ramp.
        std::function<void(PlayerCharacter*, Intersector*)> start;
        bool rampKept;
    };
    // Each sets the ramp to 0.7 and its limit to 0.3 just before the
    // command that takes the route.
    auto ramped = [](PlayerCharacter* p) {
        // 0.7 is neither standing nor full speed, so a kept ramp and a reset one cannot be
        // confused. The limit of 0.3 differs from the 1.0 expected afterwards, which shows that
        // taking the route resets the limit in each case, even where the ramp is kept.
        p->rampValue = 0.7f;
        p->speedLimit = 0.3f;
    };
    const Case cases[] = {
        {"a fresh start",
         [ramped](PlayerCharacter* p, Intersector* a) {
             ramped(p);
             p->MoveTo(SplinePosition(SplineOf(a), 0.9f), true);
         },
         false},
        {"a new command while walking",
         [this, ramped](PlayerCharacter* p, Intersector* a) {
             p->MoveTo(SplinePosition(SplineOf(a), 0.9f), true);
             // A few frames of walking first, so that the second command meets a character already
             // on its way.
             Frames(3);
             ramped(p);
             p->MoveTo(SplinePosition(SplineOf(a), 0.8f), true);
         },
         true},
        {"resumed after the walking lock",
         [this, ramped](PlayerCharacter* p, Intersector* a) {
             p->MoveTo(SplinePosition(SplineOf(a), 0.9f), true);
             Frames(3);
             controller->LockWalking();
             // Set while the lock holds the character still, so the values checked are those that
             // the restart inside UnlockWalking finds.
             ramped(p);
             controller->UnlockWalking();
         },
         true},
        {"the route queued during a leap",
         [ramped](PlayerCharacter* p, Intersector* a) {
             ramped(p);
             // The flag is raised by hand around the command, which stands in for a real leap with
             // a queued route, and is lowered again straight after.
             p->followingQueuedRoute = true;
             p->MoveTo(SplinePosition(SplineOf(a), 0.9f), true);
             p->followingQueuedRoute = false;
         },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        PlayerCharacter* p = Player(a, 0.2f);
        k.start(p, a);
        ASSERT_TRUE(p->IsWalking());
        EXPECT_FLOAT_EQ(p->rampValue, k.rampKept ? 0.7f : 0.0f);
        EXPECT_EQ(p->speedLimit, 1.0f);
        // The end is kept as a distance from the start of the spline, not as the distance still to
        // walk: on the 10 m path an end at 0.9 gives 9, and one at 0.8 gives 8.
        EXPECT_NEAR(p->routeEndDistance, SplineOf(a)->Length() * p->route.back()->Parameter(), 1e-4f);
    }
}

TEST_F(PlayerCharacterTest, TheRampGrowsOverTheAccelerationTimeUpToItsLimit) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    PlayerCharacter* p = Player(a, 0.5f);
    struct Case {
        const char* name;
        float accelerationTime, ramp, limit, dt, expected;
    };
    // The ramp gains dt / accelerationTime and is then cut to the limit: 0.1 / 0.5 gives 0.2, 0.9
    // + 0.25 is cut to 1, and 0.2 + 0.25 is cut to 0.3. With a dt of 0 only the cut remains,
    // taking 0.8 down to 0.5.
    const Case cases[] = {
        {"a quarter second of one", 1.0f, 0.0f, 1.0f, 0.25f, 0.25f},
        {"half the time: twice as fast", 0.5f, 0.0f, 1.0f, 0.1f, 0.2f},
        {"never above 1", 1.0f, 0.9f, 1.0f, 0.25f, 1.0f},
        {"never above the limit", 1.0f, 0.2f, 0.3f, 0.25f, 0.3f},
        {"a lower limit pulls it down", 1.0f, 0.8f, 0.5f, 0.0f, 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        p->accelerationTime = k.accelerationTime;
        p->rampValue = k.ramp;
        p->speedLimit = k.limit;
        // -1 means that the route has no end on this spline, so the slow-down cannot alter the
        // limit set by the case.
        p->routeEndDistance = -1.0f;
        p->UpdateSpeedRamp(k.dt);
        EXPECT_FLOAT_EQ(p->rampValue, k.expected);
    }
    p->accelerationTime = 2.0f;
    EXPECT_FLOAT_EQ(p->AccelerationRate(), 0.5f);
}

TEST_F(PlayerCharacterTest, ItSlowsDownOnlyInsideTheStretchBeforeAnEndOnItsSpline) {
    struct Case {
        const char* name;
        float from, to;
        // The end on the crossing path instead.
        bool otherSpline;
        float limit;
    };
    // The path is 10 m long, so 0.85 to 0.9 is 0.5 m and 0.7 to 0.9 is 2 m. The third case covers
    // the same 0.5 m in the other direction and expects the same limit, so the distance must count
    // without its sign.
    const Case cases[] = {
        {"0.5 m before the end: slowing at once", 0.85f, 0.9f, false, 0.505f},
        {"2 m before the end: not yet", 0.7f, 0.9f, false, 1.0f},
        {"walking back, 0.5 m before the end", 0.55f, 0.5f, false, 0.505f},
        {"the end on another spline", 0.45f, 0.55f, true, 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Intersector* b = Upright("B", 0.05f);
        Settle();
        PlayerCharacter* p = Player(a, k.from);
        ASSERT_TRUE(p->MoveTo(SplinePosition(SplineOf(k.otherSpline ? b : a), k.to), true));
        if (k.otherSpline) {
            EXPECT_EQ(p->routeEndDistance, -1.0f);
        }
        // A dt of 0 adds nothing to the ramp, so this call shows only the limit that follows from
        // where the character stands, and the ramp being held under it.
        p->UpdateSpeedRamp(0.0f);
        EXPECT_NEAR(p->speedLimit, k.limit, 1e-4f);
        EXPECT_LE(p->rampValue, p->speedLimit);
    }
}

TEST_F(PlayerCharacterTest, AFullSlowDownRestartsTheRampFromStanding) {
    // Both cases end standing still; what differs is whether the slow-down was walked through.
    // Stopping alone must not clear the ramp.
    struct Case {
        const char* name;
        bool stopEarly;
        bool rampReset;
    };
    const Case cases[] = {
        {"slowed down to the end", false, true},
        {"stopped before the stretch", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Settle();
        PlayerCharacter* p = Player(a, 0.1f);
        ASSERT_TRUE(p->MoveTo(SplinePosition(SplineOf(a), 0.5f), true));
        if (k.stopEarly) {
            Frames(20);
            // Guards the case itself: a limit still at 1 proves that 20 frames did not reach the
            // slow-down stretch of this 4 m walk.
            ASSERT_EQ(p->speedLimit, 1.0f);
            p->Stop();
        } else {
            WalkToEnd(p);
            EXPECT_NEAR(p->Parameter(), 0.5f, 1e-5f);
        }
        EXPECT_FALSE(p->IsWalking());
        // Compares with exactly zero, so a ramp that was merely pulled down low does not count as
        // reset.
        EXPECT_EQ(p->rampValue == 0.0f, k.rampReset);
    }
}

TEST_F(PlayerCharacterTest, TheSpeedFollowsTheCurveOfTheRamp) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    PlayerCharacter* p = Player(a, 0.5f);
    p->speed = 2.0f;
    p->speedFactor = 1.5f;
    // The curve runs from 0.5 at ramp 0 to 1 at ramp 1, so the half-way ramp gives 0.75 and the
    // speed is 2 * 1.5 * 0.75 = 2.25. A standing start would still move at half speed.
    p->speedCurve = AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 1.0f);
    p->rampValue = 0.5f;
    EXPECT_FLOAT_EQ(p->GetSpeed(), 2.0f * 1.5f * 0.75f);
}

TEST_F(PlayerCharacterTest, ItHopsOnlyWhenItTurnsRoundAndFlipsAtTheTop) {
    struct Case {
        const char* name;
        // The target on the rising path B.
        float target;
        bool hops;
        float scaleAfter;
    };
    const Case cases[] = {
        {"keeping its direction: a quick switch, however deep", 0.9f, false, 1.0f},
        {"turning round: a hop with a flip", 0.1f, true, -1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        // B rises through the middle of A. The character comes from the left, so the target at 0.9
        // (x = 4) lies onward, while the one at 0.1 (x = -4) makes it turn back at the crossing.
        Intersector* b = Path("B", {{-5, -3}, {5, 3}}, 3.0f);
        Settle();
        PlayerCharacter* p = Player(a, 0.2f);
        p->switchSpeedRange = Vector2(0.5f, 1.0f);
        ASSERT_TRUE(p->MoveTo(SplinePosition(SplineOf(b), k.target), true));
        // Both routes change spline, but only the hop shows up as IsSwitching between frames; the
        // checks on B further down prove that the quick switch took place too.
        EXPECT_EQ(RunUntilLeap(p), k.hops);
        if (k.hops) {
            EXPECT_EQ(p->transform()->localScale().x, 1.0f) << "not before the top";
            for (int i = 0; i < 600 && p->IsSwitching(); ++i) Frames(1);
        }
        WalkToEnd(p);
        EXPECT_EQ(p->Spline(), SplineOf(b));
        EXPECT_NEAR(p->Parameter(), k.target, 1e-5f);
        EXPECT_EQ(p->transform()->localScale().x, k.scaleAfter);
    }
}

TEST_F(PlayerCharacterTest, TheHopLandsWithTheTargetSplinesWalkOffset) {
    struct Case {
        const char* name;
        bool walkOffset;
        bool additive;
        Vector3 landingOffset;
    };
    const Case cases[] = {
        {"an additive walk offset is taken as it is", true, true, {0, 0.5f, 0}},
        {"a plain walk offset", true, false, {0, 0.5f, 0}},
        {"no walk offset: the character's own", false, false, {0, 0.2f, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        NextCharacterCase();
        Intersector* a = Flat("A", 0, 0);
        Intersector* b = Path("B", {{-5, -3}, {5, 3}}, 3.0f);
        if (k.walkOffset) {
            auto* w = b->gameObject()->AddComponent<game::SplineWalkOffset>();
            w->offset = Vector3(0, 0.5f, 0);
            w->additive = k.additive;
        }
        Settle();
        PlayerCharacter* p = Player(a, 0.2f);
        // The character's own 0.2 differs from the path's 0.5, so the result tells which one was
        // used. Adding them would give 0.7, which even the additive case must not do.
        p->SetOffset(Vector3(0, 0.2f, 0));
        p->switchSpeedRange = Vector2(0.5f, 1.0f);
        ASSERT_TRUE(p->MoveTo(SplinePosition(SplineOf(b), 0.1f), true));
        ASSERT_TRUE(RunUntilLeap(p));
        ASSERT_TRUE(p->switchSequence);
        // The route node after the current one is where the leap comes down, on B.
        const auto& landing = *p->currentNode->Next();
        // Jumps to the end of the leap without running frames, so no walking after the landing can
        // shift the position being compared.
        p->switchSequence->Seek(p->switchSequence->totalDuration(), true);
        const Vector3 expected = SplineOf(b)->GetPositionOnSpline(landing.Parameter()) + k.landingOffset;
        EXPECT_LT(Vector3::Distance(p->transform()->position(), expected), 1e-4f);
    }
}

TEST_F(PlayerCharacterTest, FrozenMotionOnlyKeepsTheClock) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    PlayerCharacter* p = Player(a, 0.2f);
    ASSERT_TRUE(p->MoveToParameter(0.9f, false));
    p->motionFrozen = true;
    const float distance = p->Distance();
    Frames(30);
    EXPECT_EQ(p->Distance(), distance);
    // The clock has to move on while frozen, or the first step after UnfreezeMotion would cover
    // all the time spent frozen.
    EXPECT_EQ(p->lastUpdateTime, Time::time());
    p->UnfreezeMotion();
    Frames(1);
    // One frame's step, not the frozen half second's.
    EXPECT_GT(p->Distance(), distance);
    // Allows up to two frames of walking at full speed, far less than the 30 frozen frames would
    // add.
    EXPECT_LT(p->Distance() - distance, p->speed * 2.0f / 60.0f);
}

TEST_F(PlayerCharacterTest, OnlyThePlayerHearsTaps) {
    Track(GameObject::Create("Input"))->AddComponent<game::PointerInputManager>();
    Intersector* a = Flat("A", 0, 0);
    Settle();
    PlayerCharacter* p = Player(a, 0.2f);
    auto* input = game::PointerInputManager::Instance();
    ASSERT_NE(input, nullptr);
    struct Case {
        const char* name;
        bool isPlayer;
        bool heard;
    };
    const Case cases[] = {
        {"not the player", false, false},
        {"the player", true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        p->isPlayer = k.isPlayer;
        // A marker that the simulated tap does not produce; any change to tapPoint shows that the
        // handler ran.
        p->tapPoint = Vector2(-1.0f, -1.0f);
        // Raises the event directly, so the result depends on the character's listening alone and
        // not on touch handling or frame timing.
        input->PointerUp.Invoke(TapAt({3, 0, 0}));
        EXPECT_EQ(p->tapPoint != Vector2(-1.0f, -1.0f), k.heard);
    }
    // isPlayer stays true here, so being disabled is the only thing that can silence the
    // character.
    p->set_enabled(false);
    p->isPlayer = true;
    p->tapPoint = Vector2(-1.0f, -1.0f);
    input->PointerUp.Invoke(TapAt({3, 0, 0}));
    EXPECT_EQ(p->tapPoint, Vector2(-1.0f, -1.0f)) << "a disabled character no longer listens";
}

TEST_F(PlayerCharacterTest, BecomingThePlayerTakesTheRoleOverOnce) {
    Intersector* a = Flat("A", 0, 0);
    Settle();
    CharacterMover* former = Character(a, 0.7f, false, "Former");
    PlayerCharacter* p = Player(a, 0.2f, true);
    // Both children are looked up by the hand-over: the former player is moved under the first,
    // and the second is switched off.
    GameObject* companions = GameObject::CreateIn(*p->gameObject()->scene(), "Companions", p->transform());
    GameObject* only = GameObject::CreateIn(*p->gameObject()->scene(), "PlayerOnly", p->transform());
    Frames(1);
    int changed = 0;
    controller->onPlayerChanged.AddListener(Action<>([&] { ++changed; }));

    game::SplineAttachedObject* proxy = p->leapProxy.get();
    // Called twice on purpose. Each call announces the change, hence the count of 2, but the
    // one-time set-up must not be repeated.
    p->BecomePlayer();
    p->BecomePlayer();
    Frames(1);
    EXPECT_TRUE(p->isPlayer);
    EXPECT_TRUE(p->routeFinder->keepOnScreen);
    EXPECT_EQ(changed, 2);
    EXPECT_FALSE(former->enabled());
    EXPECT_EQ(former->gameObject()->tag(), "Character");
    EXPECT_EQ(former->gameObject()->layer(), kCharactersLayer);
    EXPECT_EQ(former->transform()->parent(), companions->transform());
    EXPECT_FALSE(only->activeSelf());
    EXPECT_EQ(p->gameObject()->layer(), kPlayerLayer);
    EXPECT_EQ(p->baseSpeed, PlayerCharacter::kPlayerSpeed);
    EXPECT_EQ(p->leapProxy.get(), proxy) << "no second stand-in";

    // The reactions and own listeners were added once: one pulse per refusal,
    // one re-plan when walking comes back.
    const size_t pulses = game::HapticStandIn::Pulses().size();
    // This route is refused. The pulse count is compared with the one taken just before, since
    // earlier pulses may already be on record; a reaction added twice would raise it by 2.
    EXPECT_FALSE(p->FollowRoute(Line({{a, 0.8f}}), true, true));
    EXPECT_EQ(game::HapticStandIn::Pulses().size(), pulses + 1);
    Record(p);
    ASSERT_TRUE(p->MoveTo(SplinePosition(SplineOf(a), 0.9f), true));
    Frames(2);
    // Locking stops the walk and unlocking starts it again within the call, so the journal is
    // complete without another frame. A doubled listener would leave extra entries.
    controller->LockWalking();
    controller->UnlockWalking();
    EXPECT_EQ(Journal(), (Events{"started", "stopped", "started"}));
}

}  // namespace
}  // namespace walkers_test
