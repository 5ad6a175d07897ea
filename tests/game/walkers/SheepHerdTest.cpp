// Herds of sheep on the walker tests' path network: sheep that start one
// after another and spread over their herd's resting place, rest there and
// move on at the next shared check, two herds that both keep moving, herds
// that never plan through each other, and a touch that sends a herd back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "WalkerNetFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/walkers/SheepHerd.h"
#include "game/walkers/SheepRestingSpot.h"
#include "game/walkers/SheepWalker.h"

namespace walkers_test {
namespace {

using game::SheepHerd;
using game::SheepRestingSpot;
using game::SheepWalker;
using game::SplineAttachedObject;

class SheepHerdTest : public WalkerNetTest {
protected:
    SheepHerdTest() { PlacePlayer(); }

    // The herds plan around the player's walker: it stands on a path of its own.
    void PlacePlayer() {
        Intersector* aside = Flat("Aside", -4.0f, 0.0f);
        MoveOnSpline* player = Walker(aside, 0.5f, "Player");
        player->gameObject()->set_tag("Player");
    }

    SheepRestingSpot* Spot(Intersector* on, float parameter, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        auto* place = go->AddComponent<SplineAttachedObject>();
        place->halfHeightOffset = false;
        auto* spot = go->AddComponent<SheepRestingSpot>();
        place->SetSplineAndParameter(SplineOf(on), parameter);
        return spot;
    }

    // A herd of `count` sheep standing at the parameter, 2 m wide.
    SheepHerd* Herd(Intersector* on, float parameter, int count, std::vector<SheepRestingSpot*> spots,
                    const std::string& name = "Herd") {
        World& w = World::current();
        w.BeginBatch();
        GameObject* go = GameObject::Create(name);
        auto* place = go->AddComponent<SplineAttachedObject>();
        place->halfHeightOffset = false;
        go->AddComponent<game::RouteFinder>()->raycastVisibility = false;
        go->AddComponent<BoxCollider>()->set_size({2.0f, 1.0f, 1.0f});
        auto* herd = go->AddComponent<SheepHerd>();
        herd->speedRange = Vector2(2.0f, 3.0f);
        for (SheepRestingSpot* s : spots) herd->restingSpots.emplace_back(s);
        const Vector3 at = SplineOf(on)->GetPositionOnSpline(parameter);
        go->transform()->set_position(at);
        for (int i = 0; i < count; ++i) {
            GameObject* one = GameObject::CreateIn(*go->scene(), name + " sheep " + std::to_string(i), go->transform());
            one->transform()->set_position(at + Vector3(0.1f * float(i), 0.0f, 0.0f));
            one->AddComponent<SheepWalker>()->halfHeightOffset = false;
        }
        place->SetSplineAndParameter(SplineOf(on), parameter);
        w.EndBatch();
        return herd;
    }

    static bool AnyWalking(const SheepHerd* herd) {
        return std::any_of(herd->sheep.begin(), herd->sheep.end(), [](const auto& s) { return s->IsWalking(); });
    }
    static bool AllRested(const SheepHerd* herd) {
        return std::all_of(herd->sheep.begin(), herd->sheep.end(), [](const auto& s) { return s->rested; });
    }
    static float MeanX(const SheepHerd* herd) {
        float sum = 0.0f;
        for (const auto& s : herd->sheep) sum += s->transform()->position().x;
        return sum / float(herd->sheep.size());
    }
    // Frames until the herd's walk has ended.
    void UntilStopped(SheepHerd* herd, int limit = 1200) {
        for (int i = 0; i < limit && (herd->wandering || AnyWalking(herd)); ++i) Frames(1);
    }
};

TEST_F(SheepHerdTest, SheepStartOneAfterAnotherSpreadOverTheSpotAndRest) {
    Intersector* meadow = Flat("Meadow", 0.0f, 0.0f);
    SheepRestingSpot* left = Spot(meadow, 0.2f, "Left");
    SheepRestingSpot* right = Spot(meadow, 0.8f, "Right");
    SheepHerd* herd = Herd(meadow, 0.25f, 4, {left, right});
    // The first frame starts everything: the herd heads for its nearest spot.
    Frames(1);
    ASSERT_EQ(herd->sheep.size(), 4u);
    EXPECT_TRUE(herd->wandering);
    EXPECT_EQ(herd->currentRestingSpot.get(), left);
    EXPECT_TRUE(left->occupied);
    for (const auto& s : herd->sheep) EXPECT_EQ(s->transform()->parent(), nullptr) << "sheep leave the herd object";
    UntilStopped(herd);
    ASSERT_FALSE(herd->wandering);

    // The next check rests the sheep and moves the herd on to the other spot.
    for (int i = 0; i < 120 && !herd->wandering; ++i) Frames(1);
    ASSERT_TRUE(herd->wandering);
    EXPECT_EQ(herd->currentRestingSpot.get(), right);
    EXPECT_FALSE(left->occupied);
    EXPECT_EQ(herd->previousRestingSpot.get(), left);
    // Each sheep has its own speed and its own end within the herd's width.
    std::set<float> speeds;
    for (int i = 0; i < 60; ++i) Frames(1);
    for (const auto& s : herd->sheep) {
        EXPECT_GE(s->speed, herd->speedRange.x);
        EXPECT_LE(s->speed, herd->speedRange.y);
        speeds.insert(s->speed);
    }
    EXPECT_GT(speeds.size(), 1u);
    UntilStopped(herd);
    std::set<float> ends;
    for (const auto& s : herd->sheep) {
        EXPECT_GE(s->Parameter(), herd->endParameterRange.x - 1e-4f);
        EXPECT_LE(s->Parameter(), herd->endParameterRange.y + 1e-4f);
        ends.insert(s->Parameter());
    }
    EXPECT_GT(ends.size(), 2u) << "the sheep spread out";
    // 0.6 of the herd's 1 m half-width either side of the spot at x = 3.
    EXPECT_NEAR(herd->endParameterRange.x, (3.0f - 0.6f + 5.0f) / 10.0f, 0.01f);
    EXPECT_NEAR(herd->endParameterRange.y, (3.0f + 0.6f + 5.0f) / 10.0f, 0.01f);
}

TEST_F(SheepHerdTest, AHerdWithNowhereElseToGoRestsAtItsSpot) {
    Intersector* meadow = Flat("Meadow", 0.0f, 0.0f);
    SheepRestingSpot* only = Spot(meadow, 0.7f, "Only");
    SheepHerd* herd = Herd(meadow, 0.3f, 3, {only});
    Frames(1);
    UntilStopped(herd);
    for (int i = 0; i < 120; ++i) Frames(1);
    EXPECT_FALSE(herd->wandering);
    EXPECT_TRUE(AllRested(herd));
    EXPECT_TRUE(only->occupied);
    EXPECT_NEAR(MeanX(herd), 2.0f, 0.7f);
}

TEST_F(SheepHerdTest, OfTheFreeSpotsTheHerdTakesTheOneWithFewestTurns) {
    // The herd starts at the middle spot; of the two others the right one
    // is nearer, the left one lies ahead of a herd facing left.
    struct Case {
        const char* name;
        bool startMovingRight;
        const char* next;
    };
    const Case cases[] = {
        {"facing left: on to the farther spot ahead", false, "Left"},
        {"facing right: the nearer spot, which is also ahead", true, "Right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Intersector* meadow = Flat("Meadow", 0.0f, 0.0f);
        SheepRestingSpot* middle = Spot(meadow, 0.35f, "Middle");
        SheepRestingSpot* left = Spot(meadow, 0.0f, "Left");
        SheepRestingSpot* right = Spot(meadow, 0.6f, "Right");
        SheepHerd* herd = Herd(meadow, 0.4f, 2, {middle, left, right});
        herd->startMovingRight = c.startMovingRight;
        Frames(1);
        ASSERT_EQ(herd->currentRestingSpot.get(), middle);
        UntilStopped(herd);
        for (int i = 0; i < 120 && !herd->wandering; ++i) Frames(1);
        ASSERT_TRUE(herd->wandering);
        ASSERT_NE(herd->currentRestingSpot.get(), nullptr);
        EXPECT_EQ(herd->currentRestingSpot->gameObject()->name(), c.next);
        for (const auto& s : herd->sheep) Object::Destroy(s->gameObject());
        for (SheepRestingSpot* spot : {middle, left, right}) Object::Destroy(spot->gameObject());
        Object::Destroy(herd->gameObject());
        NextCase();
        PlacePlayer();
    }
}

TEST_F(SheepHerdTest, ARouteGivenInTheAirWaitsForTheLanding) {
    // A sheep ignores a stop while it leaps, so a re-plan hands it its new
    // route in the air: the leap must land on its spline, and the route be
    // walked from there.
    Intersector* low = Flat("Low", 0.0f, 0.0f);
    Intersector* up = Upright("Up", 3.0f);
    SheepRestingSpot* start = Spot(low, 0.2f, "Start");
    SheepRestingSpot* top = Spot(up, 0.8f, "Top");
    SheepHerd* herd = Herd(low, 0.2f, 2, {start, top});
    for (const auto& s : herd->sheep) s->switchSpeedRange = Vector2(0.6f, 0.8f);
    Frames(1);
    UntilStopped(herd);
    // A second apart: the first sheep has landed, and the herd's plan starts
    // from it, when the second is in the air.
    herd->startDelayRange = Vector2(2.0f, 2.0f);
    SheepWalker* first = herd->sheep[0].get();
    SheepWalker* leaper = herd->sheep[1].get();
    for (int i = 0; i < 600 && !(leaper->IsSwitching() && first->Spline() == SplineOf(up)); ++i) Frames(1);
    Frames(3);
    ASSERT_TRUE(leaper->IsSwitching());
    ASSERT_FALSE(first->IsSwitching());
    herd->Replan(true);
    for (int i = 0; i < 20; ++i) Frames(1);
    EXPECT_EQ(leaper->Spline(), SplineOf(low)) << "no change of spline in the air";
    for (int i = 0; i < 120 && leaper->IsSwitching(); ++i) Frames(1);
    ASSERT_FALSE(leaper->IsSwitching());
    EXPECT_EQ(leaper->Spline(), SplineOf(up)) << "it landed where it leapt to";
    EXPECT_LT((leaper->transform()->position() - leaper->TargetPosition()).magnitude(), 1e-3f);
    UntilStopped(herd);
    EXPECT_EQ(herd->currentRestingSpot.get(), start);
    for (const auto& s : herd->sheep) {
        EXPECT_EQ(s->Spline(), SplineOf(low)) << "every sheep walked back from where it stood";
        EXPECT_NEAR(s->transform()->position().x, -3.0f, 1.0f);
    }
}

TEST_F(SheepHerdTest, TwoHerdsBothKeepMovingBetweenTheirSpots) {
    // The shared check once looked at only the herd whose sheep got to it
    // first: the other herd stood for ever.
    Intersector* upper = Flat("Upper", 2.0f, 0.0f);
    Intersector* lower = Flat("Lower", 0.0f, 0.0f);
    SheepHerd* a = Herd(upper, 0.2f, 3, {Spot(upper, 0.2f, "A left"), Spot(upper, 0.8f, "A right")}, "A");
    SheepHerd* b = Herd(lower, 0.2f, 3, {Spot(lower, 0.2f, "B left"), Spot(lower, 0.8f, "B right")}, "B");
    int walksA = 0, walksB = 0;
    bool wasA = false, wasB = false;
    for (int i = 0; i < 60 * 30; ++i) {
        Frames(1);
        if (a->wandering && !wasA) ++walksA;
        if (b->wandering && !wasB) ++walksB;
        wasA = a->wandering;
        wasB = b->wandering;
    }
    EXPECT_GE(walksA, 3);
    EXPECT_GE(walksB, 3);
}

TEST_F(SheepHerdTest, AHerdNeverPlansThroughAnotherAndBleatsWhereItCannotGo) {
    struct Case {
        const char* name;
        bool otherHerdBetween;
        bool closeFarSpot;
        bool movesOn;
    };
    const Case cases[] = {
        {"the far spot is free: the herd moves on", false, false, true},
        {"another herd stands between: it stays", true, false, false},
        {"the far spot is closed: it stays", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Intersector* meadow = Flat("Meadow", 0.0f, 0.0f);
        SheepRestingSpot* far = Spot(meadow, 0.9f, "Far");
        far->closed = c.closeFarSpot;
        SheepHerd* herd = Herd(meadow, 0.1f, 2, {Spot(meadow, 0.1f, "Near"), far}, "Moving");
        SheepHerd* other = c.otherHerdBetween ? Herd(meadow, 0.5f, 1, {}, "Standing") : nullptr;
        Frames(1);
        UntilStopped(herd);
        float farthest = MeanX(herd);
        for (int i = 0; i < 60 * 8; ++i) {
            Frames(1);
            farthest = std::max(farthest, MeanX(herd));
        }
        EXPECT_EQ(farthest > 0.0f, c.movesOn);
        if (other) {
            EXPECT_NEAR(MeanX(other), 0.0f, 0.3f) << "the herd without spots stands";
            for (const auto& s : other->sheep) Object::Destroy(s->gameObject());
            Object::Destroy(other->gameObject());
        }
        for (const auto& s : herd->sheep) Object::Destroy(s->gameObject());
        Object::Destroy(herd->gameObject());
        Object::Destroy(far->gameObject());
        Object::Destroy(GameObject::Find("Near"));
        NextCase();
        PlacePlayer();
    }
}

TEST_F(SheepHerdTest, ATouchDuringAWalkSendsTheHerdBackToItsPreviousSpot) {
    Intersector* meadow = Flat("Meadow", 0.0f, 0.0f);
    SheepRestingSpot* left = Spot(meadow, 0.1f, "Left");
    SheepRestingSpot* right = Spot(meadow, 0.9f, "Right");
    SheepHerd* herd = Herd(meadow, 0.1f, 3, {left, right});
    Frames(1);
    UntilStopped(herd);
    for (int i = 0; i < 120 && !herd->wandering; ++i) Frames(1);
    ASSERT_EQ(herd->currentRestingSpot.get(), right);
    for (int i = 0; i < 60; ++i) Frames(1);
    ASSERT_TRUE(AnyWalking(herd));
    const float before = MeanX(herd);
    Collider* bump = GameObject::Find("Player")->AddComponent<BoxCollider>();
    herd->sheep[1]->OnObstacle(bump);
    EXPECT_EQ(herd->currentRestingSpot.get(), left) << "the herd turns back";
    UntilStopped(herd);
    EXPECT_LT(MeanX(herd), before);
    EXPECT_LT(MeanX(herd), -3.0f);
}

}  // namespace
}  // namespace walkers_test
