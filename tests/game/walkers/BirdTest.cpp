// Birds on ropes: placed by their spawner, scared off when their rope carries
// them beyond the tolerance, flying to the next rope of the list and landing
// there, unable to fly again until the perch delay has passed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/Random.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Instantiate.h"
#include "game/splines/SplineNode.h"
#include "game/walkers/Bird.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using game::Bird;
using game::BirdSpawner;
using game::Spline;

// Tests create their ropes first and then the spawner, because Spawner copies the rope list as it
// stands. Rope indices in the tests refer to that list.
class BirdTest : public testing_support::WorldTest {
protected:
    // A fixed seed makes the random choice of ropes and resting places repeat from run to run.
    BirdTest() { Random::InitState(7); }

    // A rope along x from -3 to 3 at height y, its spline on a child.
    GameObject* Rope(float y, float x = 0.0f) {
        GameObject* rope = GameObject::Create("Rope " + std::to_string(ropes.size()));
        GameObject* holder = GameObject::Create("Rope Spline");
        holder->transform()->SetParent(rope->transform(), false);
        auto* spline = holder->AddComponent<Spline>();
        spline->interpolationMode = Spline::InterpolationMode::Linear;
        spline->updateMode = Spline::UpdateMode::EveryFrame;
        spline->AddSplineNode()->transform()->set_position({x - 3.0f, y, 0.0f});
        spline->AddSplineNode()->transform()->set_position({x + 3.0f, y, 0.0f});
        spline->UpdateSpline();
        ropes.push_back(rope);
        return rope;
    }

    // Lifts (or lowers) the whole rope.
    static void Shift(GameObject* rope, float dy) {
        auto* spline = rope->GetComponentInChildren<Spline>();
        for (game::SplineNode* node : spline->SplineNodes()) {
            Vector3 p = node->transform()->position();
            node->transform()->set_position({p.x, p.y + dy, p.z});
        }
        spline->UpdateSpline();
    }

    // The range gives rope indices, both ends included; the default confines the birds to the
    // first rope, so flights start from a known perch.
    BirdSpawner* Spawner(int count, Vector2 range = {0, 0}) {
        spawner = GameObject::Create("Spawner")->AddComponent<BirdSpawner>();
        for (GameObject* rope : ropes) spawner->ropes.push_back(Ref(rope));
        spawner->ropeIndexRange = range;
        spawner->birdCount = count;
        spawner->birdPrefab = Ref(Assets::Load<GameObject>("prefabs/bird.prefab.json"));
        spawner->disturbTolerance = 0.3f;
        spawner->perchDelay = 1.0f;
        spawner->flightSpeed = 6.0f;
        spawner->arcHeight = 1.0f;
        spawner->followDistance = 0.2f;
        // The birds are placed while these frames run, so tests can read them right after the
        // call.
        Frames(2);
        return spawner;
    }

    // Null when the entry is empty, as it is for a bird whose rope had no spline.
    Bird* BirdAt(size_t i) const {
        GameObject* go = spawner->birds.at(i).get();
        return go ? go->GetComponentInChildren<Bird>() : nullptr;
    }

    // Frames until the bird has landed again (at most `limit` seconds).
    bool FlyUntilLanded(Bird* bird, float limit = 6.0f) {
        for (float t = 0.0f; t < limit; t += 1.0f / 60.0f) {
            Frames(1);
            // A requested take-off counts as not landed; otherwise a bird just told to fly could
            // pass for one that had already come down.
            if (!bird->flying && !bird->takeOffRequested) return true;
        }
        return false;
    }

    // Which rope the bird sits on: the one whose height is nearest below it.
    int RopeUnder(const Bird* bird) const {
        int best = -1;
        float bestGap = 1e9f;
        for (size_t i = 0; i < ropes.size(); ++i) {
            auto* spline = ropes[i]->GetComponentInChildren<Spline>();
            if (!spline) continue;
            const Vector3 p = spline->GetPositionOnSpline(0.5f);
            // 0.12 is the height at which a bird sits above its rope. Distance along x weighs a
            // hundredth, so height decides and x settles ties: for a bird at y = 2.62, ropes at 0
            // and 2.5 have gaps of 2.5 and 0.
            const float gap = std::fabs(bird->transform()->position().y - p.y - 0.12f) +
                              std::fabs(bird->transform()->position().x - p.x) * 0.01f;
            if (gap < bestGap) {
                bestGap = gap;
                best = int(i);
            }
        }
        return best;
    }

    std::vector<GameObject*> ropes;
    BirdSpawner* spawner = nullptr;
};

TEST_F(BirdTest, TheSpawnerPlacesItsBirdsOnTheRopesOfItsRangeAndSkipsRopesWithoutASpline) {
    Rope(0.0f);
    Rope(2.0f);
    GameObject* bare = GameObject::Create("Bare Rope");
    // Added by hand, as Rope would give it a spline. It takes index 2, which the range below
    // includes.
    ropes.push_back(bare);
    Spawner(12, {0, 2});
    ASSERT_EQ(spawner->birds.size(), 12u);
    int placed = 0;
    for (size_t i = 0; i < spawner->birds.size(); ++i) {
        Bird* bird = BirdAt(i);
        if (!bird) continue;
        ++placed;
        EXPECT_TRUE(bird->active);
        EXPECT_GE(bird->restParameter, 0.1f);
        EXPECT_LE(bird->restParameter, 0.9f);
        EXPECT_NE(RopeUnder(bird), 2);
    }
    EXPECT_GT(placed, 0);
    EXPECT_LT(placed, 12) << "the rope without a spline leaves its entries empty";
}

TEST_F(BirdTest, ABirdOnARopeThatDoesNotMoveStaysUnlessToldToFlyAway) {
    Rope(0.0f);
    Rope(2.0f);
    Spawner(1);
    Bird* bird = BirdAt(0);
    ASSERT_NE(bird, nullptr);
    Frames(180);
    EXPECT_FALSE(bird->flying);
    EXPECT_FALSE(bird->takeOffRequested);
    bird->FlyAway();
    Frames(1);
    EXPECT_TRUE(bird->flying);
}

TEST_F(BirdTest, ASwingingRopeScaresTheBirdOffAndItLandsOnTheNextRope) {
    GameObject* first = Rope(0.0f);
    Rope(2.5f);
    Spawner(1);
    Bird* bird = BirdAt(0);
    ASSERT_NE(bird, nullptr);
    const float sat = bird->transform()->position().y;
    EXPECT_NEAR(sat, 0.12f, 0.02f) << "it sits on its rope, raised by its offset";

    // Depending on where it sits, the bird tolerates 0.5 to 0.9 of 0.3, that is 0.15 to 0.27. A
    // lift of 0.1 is below this everywhere, and 0.5 more is above it everywhere.
    Shift(first, 0.1f);
    Frames(5);
    EXPECT_FALSE(bird->flying) << "a small sway is tolerated";
    Shift(first, 0.5f);
    Frames(2);
    EXPECT_TRUE(bird->flying);
    // The attachment must be off in flight, or it would hold the bird on the old rope.
    EXPECT_FALSE(bird->Attachment()->enabled());

    ASSERT_TRUE(FlyUntilLanded(bird));
    EXPECT_EQ(RopeUnder(bird), 1);
    EXPECT_NEAR(bird->transform()->position().y, 2.62f, 0.12f);
    EXPECT_FALSE(bird->canFly);
    EXPECT_TRUE(bird->Attachment()->enabled());
    EXPECT_NEAR(bird->restParameter, bird->landingParameter, 1e-6f);
}

TEST_F(BirdTest, TheLandingPointFollowsAPerchThatMovesDuringTheFlight) {
    Rope(0.0f);
    GameObject* second = Rope(2.5f);
    Spawner(1);
    Bird* bird = BirdAt(0);
    bird->FlyAway();
    Frames(6);
    ASSERT_TRUE(bird->flying);
    // A tenth of a second into the flight. A target fixed at take-off would leave the bird at 2.62
    // instead of 3.62.
    Shift(second, 1.0f);
    ASSERT_TRUE(FlyUntilLanded(bird));
    EXPECT_NEAR(bird->transform()->position().y, 3.62f, 0.12f);
}

TEST_F(BirdTest, RightAfterLandingTheBirdStaysUntilThePerchDelayHasPassed) {
    Rope(0.0f);
    GameObject* second = Rope(2.5f);
    Spawner(1);
    Bird* bird = BirdAt(0);
    bird->FlyAway();
    ASSERT_TRUE(FlyUntilLanded(bird));
    // 0.8 exceeds the tolerance at every point of the rope, so the perch delay alone keeps the
    // bird sitting.
    Shift(second, 0.8f);
    Frames(30);
    EXPECT_FALSE(bird->flying) << "half a second after landing";
    // 70 frames after landing, about 1.17 seconds, the delay of one second is over.
    Frames(40);
    EXPECT_TRUE(bird->canFly);
    EXPECT_TRUE(bird->flying) << "the perch still sits far from where the bird landed";
}

TEST_F(BirdTest, TheBirdsTravelUpAndDownTheRopeListWithoutRepeatingTheEnds) {
    struct Case {
        int ropes;
        std::vector<int> perches;
    };
    // From the first of three ropes the bird goes to 1 and 2, then back to 1 and 0; repeating an
    // end would give 2, 2.
    for (const Case& c : {Case{2, {1, 0, 1, 0}}, Case{3, {1, 2, 1, 0, 1, 2}}}) {
        SCOPED_TRACE(c.ropes);
        for (int i = 0; i < c.ropes; ++i) Rope(2.5f * float(i));
        Spawner(1);
        Bird* bird = BirdAt(0);
        std::vector<int> perches;
        for (size_t i = 0; i < c.perches.size(); ++i) {
            bird->FlyAway();
            ASSERT_TRUE(FlyUntilLanded(bird, 8.0f)) << "flight " << i;
            perches.push_back(RopeUnder(bird));
        }
        EXPECT_EQ(perches, c.perches);
        for (GameObject* rope : ropes) Object::Destroy(rope);
        ropes.clear();
        Object::Destroy(spawner->gameObject());
        // The spawner is still readable here, as its destruction waits for the frame run below.
        // That frame also clears the old ropes away before the next case builds its own.
        Object::Destroy(spawner->birds[0].get());
        Frames(1);
    }
}

TEST_F(BirdTest, ABirdFacesTheWayItFlies) {
    Rope(0.0f, 0.0f);
    Rope(2.5f, 20.0f);
    Rope(0.0f, 40.0f);
    Spawner(1);
    Bird* bird = BirdAt(0);
    bird->FlyAway();
    Frames(1);
    EXPECT_GT(bird->transform()->localScale().x, 0.0f) << "flying right";
    ASSERT_TRUE(FlyUntilLanded(bird, 12.0f));
    // Left alone, the bird would go on to the third rope, again to the right. Resetting the index
    // turns the next flight back to the left.
    bird->perchIndex = 0;
    bird->FlyAway();
    Frames(1);
    EXPECT_LT(bird->transform()->localScale().x, 0.0f) << "flying left";
}

TEST_F(BirdTest, WithASingleRopeABirdNeverTakesOff) {
    GameObject* only = Rope(0.0f);
    Spawner(1);
    Bird* bird = BirdAt(0);
    ASSERT_NE(bird, nullptr);
    // Both triggers are tried, a lift far beyond the tolerance and a direct order. With no other
    // rope to go to, the bird keeps its attachment and stays.
    Shift(only, 1.0f);
    Frames(10);
    bird->FlyAway();
    Frames(10);
    EXPECT_FALSE(bird->flying);
    EXPECT_TRUE(bird->Attachment()->enabled());
    EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);
}

// The allowed vertical movement is 0.9 of the tolerance at either start of a
// rope half and half of it at each half's end.
TEST_F(BirdTest, TheToleranceShrinksTowardsTheMiddleAndTheEndOfTheRope) {
    Rope(0.0f);
    Rope(2.5f);
    Spawner(1);
    struct Case {
        float parameter;
        float factor;
    };
    // The factor falls by 0.4 over each half, 0.1 to 0.5 and 0.5 to 0.9. At 0.51 the second half
    // has just begun, so it is 0.9 - 0.01 = 0.89.
    for (Case c : {Case{0.1f, 0.9f}, Case{0.5f, 0.5f}, Case{0.51f, 0.89f}, Case{0.9f, 0.5f}}) {
        for (float beyond : {-0.03f, 0.03f}) {
            SCOPED_TRACE(std::to_string(c.parameter) + " by " + std::to_string(beyond));
            GameObject* loose = InstantiateObject(spawner->birdPrefab.get(), {0, 10, 0}, Quaternion::identity());
            Bird* bird = loose->GetComponentInChildren<Bird>();
            bird->set_spawner(spawner);
            bird->active = true;
            bird->restParameter = c.parameter;
            bird->restPosition = {0.0f, 10.0f, 0.0f};
            // With the attachment on, the bird could be moved back to a rope and the chosen drop
            // would be lost.
            bird->Attachment()->set_enabled(false);
            // For factor 0.9 and 0.03 beyond, the bird hangs 0.93 * 0.3 = 0.279 below its resting
            // height, against a limit of 0.27.
            bird->transform()->set_position({0.0f, 10.0f - (c.factor + beyond) * spawner->disturbTolerance, 0.0f});
            Frames(1);
            EXPECT_EQ(bird->takeOffRequested || bird->flying, beyond > 0.0f);
            Object::Destroy(loose);
            Frames(1);
        }
    }
}

TEST_F(BirdTest, BirdsNotPlacedByASpawnerStayStill) {
    Rope(0.0f);
    Rope(2.5f);
    GameObject* loose =
        InstantiateObject(Assets::Load<GameObject>("prefabs/bird.prefab.json"), {0, 5, 0}, Quaternion::identity());
    Bird* bird = loose->GetComponentInChildren<Bird>();
    // Without a spawner there is no rope list to fly to, so the order has no effect and the bird
    // stays inactive.
    bird->FlyAway();
    Frames(30);
    EXPECT_FALSE(bird->active);
    EXPECT_FALSE(bird->flying);
    EXPECT_NEAR(bird->transform()->position().y, 5.0f, 1e-4f);
}

}  // namespace
