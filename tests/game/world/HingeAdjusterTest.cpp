// Hinges on a hill take their shaping-time spring and limits while the hill
// is shaped and their own back when the touch is released or the adjuster
// is switched off.
#include <gtest/gtest.h>

#include "WorldObjectsFixture.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineTestSupport.h"
#include "game/world/HingeAdjuster.h"

namespace world_test {
namespace {

using HingeAdjusterTest = WorldObjectsTest;

TEST_F(HingeAdjusterTest, ShapingSwapsInTheSettingsAndTheReleaseRestoresThem) {
    game::Spline* hill = splines_test::MakeSpline(splines_test::PointsAlongX(3));
    auto* events = hill->gameObject()->AddComponent<game::SplineEvents>();
    GameObject* flap = Crate({0, 0, 0});
    auto* hinge = flap->AddComponent<HingeJoint>();
    hinge->set_axis({0, 0, 1});
    // The hinge's own state, -5 to 5 with a spring of 3, which has to come back after each
    // shaping.
    JointLimits own;
    own.min = -5;
    own.max = 5;
    hinge->set_limits(own);
    JointSpring spring = hinge->spring();
    spring.spring = 3;
    spring.damper = 0.5f;
    hinge->set_spring(spring);

    GameObject* go = GameObject::Create("Adjuster");
    // Inactive until the spline and the settings are in place, so that the adjuster can find the
    // hill's events when it wakes.
    go->SetActive(false);
    // The adjuster is given no hill directly; this component on the same object is what ties it to
    // one.
    go->AddComponent<game::SplineAttachedObject>()->SetSpline(hill, true);
    auto* adjuster = go->AddComponent<game::HingeAdjuster>();
    game::HingeSetting setting;
    setting.hinge = Ref(hinge);
    setting.spring = 40;
    // The limits are swapped on purpose: 30 and -10 must reach the hinge as -10 to 30.
    setting.minLimit = 30;
    setting.maxLimit = -10;
    adjuster->hingeSettings.push_back(setting);
    go->SetActive(true);

    events->RaiseShapingStarted();
    EXPECT_TRUE(adjuster->adjusted);
    EXPECT_EQ(hinge->limits().min, -10) << "limits taken in either order";
    EXPECT_EQ(hinge->limits().max, 30);
    EXPECT_EQ(hinge->spring().spring, 40);
    EXPECT_EQ(hinge->spring().damper, 0.5f) << "the damper stays";
    events->RaiseTouchReleased();
    EXPECT_FALSE(adjuster->adjusted);
    EXPECT_EQ(hinge->limits().min, -5);
    EXPECT_EQ(hinge->limits().max, 5);
    EXPECT_EQ(hinge->spring().spring, 3);

    // A second round, ended without a touch release: disabling has to put the hinge's own settings
    // back.
    events->RaiseShapingStarted();
    adjuster->set_enabled(false);
    EXPECT_EQ(hinge->spring().spring, 3) << "switched off while adjusted: restored";
    // Raised while the adjuster is off, so it would set adjusted again if the link to the hill
    // were still held.
    events->RaiseShapingStarted();
    EXPECT_FALSE(adjuster->adjusted) << "and no longer listening";
}

}  // namespace
}  // namespace world_test
