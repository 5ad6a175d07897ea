// The time-driven spline follower: the wrap of its run time and where it
// stands and how it turns for a run time.
#include <gtest/gtest.h>

#include "WalkerNetFixture.h"
#include "game/splines/SplineNode.h"
#include "game/walkers/SplineTimeFollower.h"

namespace walkers_test {
namespace {

using game::SplineTimeFollower;

TEST(SplineTimeFollowerWrap, BringsTheRunTimeIntoTheSplinesRangeByMode) {
    struct Case {
        const char* name;
        WrapMode mode;
        float value, expected;
    };
    const Case cases[] = {
        {"loop repeats", WrapMode::Loop, 1.25f, 0.25f},
        {"loop below 0", WrapMode::Loop, -0.25f, 0.75f},
        {"default repeats", WrapMode::Default, 2.5f, 0.5f},
        {"ping-pong comes back", WrapMode::PingPong, 1.25f, 0.75f},
        {"ping-pong goes out again", WrapMode::PingPong, 2.25f, 0.25f},
        {"once clamps above", WrapMode::Once, 1.25f, 1.0f},
        {"once clamps below", WrapMode::Once, -0.5f, 0.0f},
        {"clamp-forever clamps", WrapMode::ClampForever, 3.0f, 1.0f},
        {"inside the range: unchanged", WrapMode::Loop, 0.4f, 0.4f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_NEAR(SplineTimeFollower::Wrap(k.value, k.mode), k.expected, 1e-6f);
    }
}

class SplineTimeFollowerTest : public WalkerNetTest {};

TEST_F(SplineTimeFollowerTest, StandsLeftOfTheSplineByHalfItsCustomValueAndTurnsAhead) {
    // An L: along x, then up; custom value 2 at the corner and 0 at the ends.
    Intersector* path = Path("L", {{-5, 0}, {0, 0}, {0, 5}});
    Spline* spline = SplineOf(path);
    spline->nodes[1]->set_CustomValue(2.0f);
    spline->UpdateSpline();
    Settle();
    auto* follower = GameObject::Create("Follower")->AddComponent<SplineTimeFollower>();
    follower->spline = engine::Ref(spline);
    follower->speed = 0.5f;
    follower->lookAhead = 0.3f;
    Frames(8, 0.1f);
    ASSERT_NEAR(follower->time, 0.4f, 1e-5f);
    const Quaternion turned = spline->GetOrientationOnSpline(0.7f);
    EXPECT_LT(Quaternion::Angle(follower->transform()->rotation(), turned), 1e-3f);
    const Vector3 right = turned * Vector3::right();
    const Vector3 expected = spline->GetPositionOnSpline(0.4f) - right * (spline->GetCustomValueOnSpline(0.4f) * 0.5f);
    EXPECT_LT(Vector3::Distance(follower->transform()->position(), expected), 1e-4f);
    EXPECT_GT(spline->GetCustomValueOnSpline(0.4f), 0.0f) << "the case moves the follower off the path";
    // Once: the run goes on, the follower stays at the end.
    Frames(30, 0.1f);
    EXPECT_LT(Vector3::Distance(follower->transform()->position(), spline->GetPositionOnSpline(1.0f)), 1e-4f);
}

}  // namespace
}  // namespace walkers_test
