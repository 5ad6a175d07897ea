// Torque members on real bodies that may turn about z: a jolt of each when
// the hill they sit on starts to be shaped, and the wind's turn, whose sense
// each member's own axis chooses.
#include <gtest/gtest.h>

#include "WorldObjectsFixture.h"
#include "engine/core/Time.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineTestSupport.h"
#include "game/world/TorqueApplier.h"
#include "game/world/TorqueGroup.h"

namespace world_test {
namespace {

constexpr float kStep = 0.02f;

class TorqueAppliersTest : public WorldObjectsTest {
protected:
    // A turning box under the group's object, with its own axis.
    game::TorqueApplier* Member(GameObject* parent, float x, Vector3 axis) {
        GameObject* go = Crate({x, 0, 0});
        go->GetComponent<Rigidbody>()->set_constraints(RigidbodyConstraints::FreezePosition |
                                                       RigidbodyConstraints::FreezeRotationX |
                                                       RigidbodyConstraints::FreezeRotationY);
        go->transform()->SetParent(parent->transform());
        auto* member = go->AddComponent<game::TorqueApplier>();
        member->mode = ForceMode::VelocityChange;
        member->axis = axis;
        member->strength = 2;
        return member;
    }
    static float Spin(game::TorqueApplier* member) { return member->body->angularVelocity().z; }
};

TEST_F(TorqueAppliersTest, ShapingTheHillJoltsEveryMemberOnceWhileEnabled) {
    game::Spline* hill = splines_test::MakeSpline(splines_test::PointsAlongX(3));
    auto* events = hill->gameObject()->AddComponent<game::SplineEvents>();
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    holder->AddComponent<game::SplineAttachedObject>()->SetSpline(hill, true);
    GameObject* go = GameObject::Create("Group");
    go->transform()->SetParent(holder->transform());
    auto* group = go->AddComponent<game::TorqueGroup>();
    game::TorqueApplier* forward = Member(go, -2, {0, 0, 1});
    game::TorqueApplier* back = Member(go, 2, {0, 0, -1});
    group->members = {Ref(forward), Ref<game::TorqueApplier>(), Ref(back)};
    holder->SetActive(true);
    ASSERT_TRUE(group->splineEvents) << "found through the parent's attachment";
    Frames(1, kStep);

    events->RaiseShapingStarted();
    Frames(1, kStep);
    EXPECT_NEAR(Spin(forward), 2, 0.05f);
    EXPECT_NEAR(Spin(back), -2, 0.05f);

    group->set_enabled(false);
    forward->body->set_angularVelocity(Vector3::zero());
    events->RaiseShapingStarted();
    Frames(1, kStep);
    EXPECT_EQ(Spin(forward), 0) << "no longer listening";
}

TEST_F(TorqueAppliersTest, TheWindTurnsPerSecondInTheSenseOfEachMembersAxis) {
    GameObject* go = GameObject::Create("Group");
    auto* group = go->AddComponent<game::TorqueGroup>();
    game::TorqueApplier* forward = Member(go, -2, {0, 0, 3});
    game::TorqueApplier* back = Member(go, 2, {0, 0, -0.1f});
    group->members = {Ref(forward), Ref(back)};
    Frames(1, kStep);
    ASSERT_FALSE(group->splineEvents);
    group->ApplyToAll({0, 0, 1}, 50);
    Frames(1, kStep);
    // 50 per second for the last frame's step; the own axis's length plays no part.
    EXPECT_NEAR(Spin(forward), 50 * kStep, 0.03f);
    EXPECT_NEAR(Spin(back), -50 * kStep, 0.03f);
}

}  // namespace
}  // namespace world_test
