/*
 * Runs the cube benchmark for about a second and a half, long enough for its cubes to receive a
 * second round of noise targets, and checks that the same tweens serve both rounds.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/tween/TweenManager.h"
#include "game/world/environment/NoiseCubeBenchmark.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class NoiseCubeBenchmarkTest : public testing_support::WorldTest {};

TEST_F(NoiseCubeBenchmarkTest, ItsCubesFollowTheNoiseWithTweensThatStayAlive) {
    auto* bench = GameObject::Create("Benchmark")->AddComponent<game::NoiseCubeBenchmark>();
    Frames(1);
    EXPECT_EQ(game::TweenManager::tweens().size(), size_t(game::NoiseCubeBenchmark::kCubeCount));
    const Transform* last = bench->cubes.back()->transform();
    EXPECT_EQ(bench->basePositions.back(), Vector3(1499 * 0.1f - 10, 0, 9));
    EXPECT_EQ(bench->cubes[0]->GetComponent<BoxCollider>(), nullptr) << "the cubes have no colliders";
    Frames(70);
    EXPECT_NE(last->position(), bench->basePositions.back()) << "heading for its noise target";
    EXPECT_EQ(game::TweenManager::tweens().size(), size_t(game::NoiseCubeBenchmark::kCubeCount))
        << "finished tweens are kept for the next second";
    EXPECT_GT(bench->noiseTime, 0);
    // The distance is taken after 71 frames and again after 101, both within the second round, so
    // the target stays the same between the two readings.
    const float before = (last->position() - bench->target).magnitude();
    Frames(30);
    EXPECT_LT((last->position() - bench->target).magnitude(), before * 0.5f) << "closing in on this second's target";
}

}  // namespace
