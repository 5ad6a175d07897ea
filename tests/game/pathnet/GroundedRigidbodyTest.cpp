// Rolling bodies on a small network: a path A along x at depth 0 and a path B
// that crosses it upright at x = 0, in front of it (z = -1) or behind it
// (z = 1). A ball on A carries a follower and a grounded body; the checks
// are run on the ball as it is placed, without letting physics move it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathNetFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/pathnet/GroundedRigidbody.h"
#include "game/splines/SplineAttachedFollower.h"

namespace pathnet_test {
namespace {

using game::GroundedRigidbody;
using game::SplineAttachedFollower;

class GroundedRigidbodyTest : public PathNetTest {
protected:
    // A ball on path A at the parameter.
    void Build(float partnerZ) {
        // A is ten units long, so a parameter on it is (x + 5) / 10: the ball starts at x -4,
        // parameter 0.1, and B crosses at x 0, parameter 0.5. B has a collider for the ray to meet
        // while shaping.
        a = MakePath({"A", {{-5.0f, 0.0f}, {5.0f, 0.0f}}, 0.0f});
        b = MakePath({"B", {{0.0f, -3.0f}, {0.0f, 3.0f}}, partnerZ, Spline::InterpolationMode::Linear, true});
        World::current().BeginBatch();
        GameObject* go = GameObject::Create("Ball");
        go->transform()->set_position({-4.0f, 0.0f, 0.0f});
        go->AddComponent<SphereCollider>()->set_radius(0.25f);
        body = go->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        follower = go->AddComponent<SplineAttachedFollower>();
        follower->halfHeightOffset = false;
        follower->offsetFromPosition = true;
        follower->SetSpline(a->spline.get(), true);
        grounded = go->AddComponent<GroundedRigidbody>();
        World::current().EndBatch();
        Settle();
    }

    Spline* SplineA() const { return a->spline.get(); }

    // Puts the ball back on A at the parameter, rolling as given, and runs
    // one check.
    void CheckAt(float parameter, float velocityX, float spinZ) {
        // A case that switched leaves the ball on B with a shifted offset, so both are undone
        // before the parameter is set and the crossings are rebuilt for A. The body is woken
        // because a sleeping one does not switch. Calling Update directly runs one check without a
        // physics step, so the ball is judged where it was placed.
        if (follower->Spline() != SplineA()) follower->SetSpline(SplineA(), false);
        follower->SetOffset(Vector3::zero());
        follower->set_Parameter(parameter);
        grounded->RebuildCrossings();
        body->WakeUp();
        body->set_velocity({velocityX, 0.0f, 0.0f});
        body->set_angularVelocity({0.0f, 0.0f, spinZ});
        grounded->Update();
    }

    // The key holds the crossing's parameter on the ball's own path in x and the length of the
    // switching window, also in parameters, in y. There is no entry 0 until the crossings have
    // been rebuilt.
    float CrossingOnA() const { return grounded->crossings.at(0).key.x; }

    Intersector* a = nullptr;
    Intersector* b = nullptr;
    Rigidbody* body = nullptr;
    SplineAttachedFollower* follower = nullptr;
    GroundedRigidbody* grounded = nullptr;
};

TEST_F(GroundedRigidbodyTest, CrossingsWaitForARebuildAndHoldOnlyNearerPaths) {
    Build(-1.0f);
    EXPECT_TRUE(grounded->crossings.empty()) << "none are taken at start";
    controller->LockWalking();
    EXPECT_TRUE(grounded->rayMode);
    controller->UnlockWalking();
    EXPECT_FALSE(grounded->rayMode);
    ASSERT_EQ(grounded->crossings.size(), 1u) << "leaving the shaping mode rebuilds them";
    EXPECT_NEAR(grounded->crossings[0].key.x, 0.5f, 0.01f);
    EXPECT_NEAR(grounded->crossings[0].key.y, 0.1f, 1e-5f) << "one world unit of a ten-unit path";
}

TEST_F(GroundedRigidbodyTest, APathBehindTheBallIsNeverACrossing) {
    Build(1.0f);
    grounded->RebuildCrossings();
    EXPECT_TRUE(grounded->crossings.empty());
    // The ball is just past the crossing at 0.5, rolling right and spinning fast enough, so a path
    // in front would take it over here.
    CheckAt(0.505f, 1.0f, -4.0f);
    EXPECT_EQ(follower->Spline(), SplineA());
}

TEST_F(GroundedRigidbodyTest, SwitchesJustAfterTheCrossingInTheRollingDirection) {
    Build(-1.0f);
    grounded->RebuildCrossings();
    ASSERT_EQ(grounded->crossings.size(), 1u);
    const float c = CrossingOnA();
    struct Case {
        const char* name;
        float parameter;
        float velocityX, spinZ;
        bool switches;
    };
    // The window runs from the crossing a tenth of the path onwards in the rolling direction. With
    // c near 0.5, rolling right switches between 0.5 and 0.6 and rolling left between 0.5 and 0.4,
    // so 0.05 past is inside and 0.11 outside. The spin must be more than 1 in size: -1.0 does not
    // switch, -1.01 does.
    const Case cases[] = {
        {"rolling right, at the crossing", c, 1.0f, -4.0f, true},
        {"rolling right, half a window past", c + 0.05f, 1.0f, -4.0f, true},
        {"rolling right, a window and more past", c + 0.11f, 1.0f, -4.0f, false},
        {"rolling right, before the crossing", c - 0.05f, 1.0f, -4.0f, false},
        {"standing in x counts as right", c + 0.05f, 0.0f, -4.0f, true},
        {"rolling left, half a window past", c - 0.05f, -1.0f, 4.0f, true},
        {"rolling left, at the crossing", c, -1.0f, 4.0f, true},
        {"rolling left, before the crossing", c + 0.05f, -1.0f, 4.0f, false},
        {"rolling left, a window and more past", c - 0.11f, -1.0f, 4.0f, false},
        {"spinning at exactly the least spin", c + 0.05f, 1.0f, -1.0f, false},
        {"spinning a little faster", c + 0.05f, 1.0f, -1.01f, true},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        CheckAt(cs.parameter, cs.velocityX, cs.spinZ);
        EXPECT_EQ(follower->Spline() == b->spline.get(), cs.switches);
        if (cs.switches) {
            // B runs from y -3 to 3, so the crossing at y 0 is halfway along it.
            EXPECT_NEAR(follower->Parameter(), 0.5f, 0.03f) << "at the crossing on B";
        }
    }
}

TEST_F(GroundedRigidbodyTest, ASleepingBallNeverSwitches) {
    Build(-1.0f);
    grounded->RebuildCrossings();
    const float c = CrossingOnA();
    // An awake ball at this place with this spin does switch, as the table's row for standing in x
    // shows. Sleep comes after the spin is set, so that nothing touches the body between it and
    // the check.
    follower->set_Parameter(c + 0.05f);
    body->set_angularVelocity({0.0f, 0.0f, -4.0f});
    body->Sleep();
    grounded->Update();
    EXPECT_EQ(follower->Spline(), SplineA());
}

TEST_F(GroundedRigidbodyTest, ASwitchShiftsTheOffsetSidewaysAsFarAsTheTangentsPart) {
    Build(-1.0f);
    Intersector* opposed = MakePath({"Opposed", {{5.0f, 0.5f}, {-5.0f, 0.5f}}, -2.0f});
    Intersector* aligned = MakePath({"Aligned", {{-5.0f, 0.5f}, {5.0f, 0.5f}}, -3.0f});
    Intersector* slanted = MakePath({"Slanted", {{-5.0f, -5.0f}, {5.0f, 5.0f}}, -4.0f});
    Settle();
    struct Case {
        const char* name;
        Intersector* onto;
        Vector3 shift;
    };
    // The expected shift is 0.2 times one minus the dot product of the two tangents, with a
    // negative product counted as zero, along the sideways direction of the new tangent. At 45
    // degrees that is 0.2929 * 0.2 = 0.0586, giving (-0.0414, 0.0414, 0).
    const float k45 = 1.0f - 0.70710678f;
    const Case cases[] = {
        {"at right angles: the whole factor across (0, 1, 0)", b, {-0.2f, 0.0f, 0.0f}},
        {"opposed: the whole factor across (-1, 0, 0)", opposed, {0.0f, -0.2f, 0.0f}},
        {"aligned: nothing", aligned, {0.0f, 0.0f, 0.0f}},
        {"at 45 degrees: the mapped part", slanted, Vector3(-0.70710678f, 0.70710678f, 0.0f) * (k45 * 0.2f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The switch before left the ball on another path with a shifted offset; without this
        // reset the shifts would add up from row to row.
        follower->SetSpline(SplineA(), false);
        follower->SetOffset(Vector3::zero());
        grounded->SwitchTo(c.onto->spline.get(), 0.5f, 0.5f);
        EXPECT_EQ(follower->Spline(), c.onto->spline.get());
        EXPECT_NEAR(follower->Parameter(), 0.5f, 1e-5f);
        const Vector3 offset = follower->GetOffset(follower->PositionOnSpline());
        EXPECT_NEAR(offset.x, c.shift.x, 1e-5f);
        EXPECT_NEAR(offset.y, c.shift.y, 1e-5f);
        EXPECT_NEAR(offset.z, c.shift.z, 1e-5f);
    }
}

TEST(GroundedRigidbodySideways, FollowsTheFixedPerpendicularRule) {
    struct Case {
        const char* name;
        Vector3 b, expected;
    };
    const float s = 0.70710678f;
    // With z up to about 0.7071 the tangent is turned in the plane, (x, y) to (-y, x), and scaled
    // to length one: (s, 0, s) gives (0, s, 0) and so (0, 1, 0). A steeper one gets x 0 and (-z,
    // y) for y and z: (0, 0.6, 0.8) gives (0, -0.8, 0.6).
    const Case cases[] = {
        {"along x", {1, 0, 0}, {0, 1, 0}},
        {"along y", {0, 1, 0}, {-1, 0, 0}},
        {"along -x", {-1, 0, 0}, {0, -1, 0}},
        {"along z", {0, 0, 1}, {0, -1, 0}},
        {"steeply into z", {0, 0.6f, 0.8f}, {0, -0.8f, 0.6f}},
        {"z just inside the plane rule", {s, 0, s}, {0, 1, 0}},
        {"slanted in the plane", {0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 u = GroundedRigidbody::SwitchSideways(c.b);
        EXPECT_NEAR(u.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(u.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(u.z, c.expected.z, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(u, c.b), 0.0f, 1e-5f);
    }
}

TEST_F(GroundedRigidbodyTest, WhileShapingARayTowardsTheCameraTakesTheBallOver) {
    Build(-1.0f);
    // The ball stands where B passes in front of it.
    follower->set_Parameter(0.5f);
    // Shaping starts with the ball already in place at x 0, where the way towards the camera leads
    // through B's collider at depth -1.
    controller->LockWalking();
    ASSERT_TRUE(grounded->rayMode);
    grounded->Update();
    EXPECT_EQ(follower->Spline(), b->spline.get());
    EXPECT_NEAR(follower->Parameter(), 0.5f, 0.02f);
    // Far from B the ray meets nothing to switch to.
    follower->SetSpline(SplineA(), false);
    follower->set_Parameter(0.1f);
    // Parameter 0.1 is x -4, four units to the side of B. The ball has moved since shaping began,
    // so the ray is computed again before the check.
    grounded->ComputeRay();
    grounded->Update();
    EXPECT_EQ(follower->Spline(), SplineA());
    controller->UnlockWalking();
}

}  // namespace
}  // namespace pathnet_test
