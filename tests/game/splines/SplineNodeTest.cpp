/*
 * Covers the control points of a spline: how they notice that they moved, how they turn their
 * direction into world space, and how one node serves several splines. A node compares nothing
 * itself; it polls its transform's changed flag during a frame and stamps a frame number and a
 * revision, which can then be compared with the spline's revision.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/framework/Exceptions.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

class SplineNodeTest : public testing_support::WorldTest {};

TEST_F(SplineNodeTest, StampsTransformChangesWhenItPolls) {
    Spline* spline = MakeSpline(PointsAlongX(2));
    SplineNode* moved = Node(spline, 0);
    SplineNode* still = Node(spline, 1);
    Frames(2);  // the placement of both is stamped in the first frame
    const int stillFrame = still->LastChangedFrame();
    const uint64_t stillRevision = still->Revision();

    moved->transform()->set_position({0, 3, 0});
    // Moving the transform only raises a flag. The stamp from frame 1 stands until the next frame
    // polls it, and clearing the flag then keeps one move from being stamped again.
    EXPECT_EQ(moved->LastChangedFrame(), 1) << "not before its poll";
    Frames(1);
    EXPECT_EQ(moved->LastChangedFrame(), Time::frameCount());
    EXPECT_GT(moved->Revision(), spline->Revision()) << "newer than the last rebuild";
    EXPECT_FALSE(moved->transform()->hasChanged) << "the poll clears the flag";
    EXPECT_EQ(still->LastChangedFrame(), stillFrame);
    EXPECT_EQ(still->Revision(), stillRevision);

    // MarkChanged stamps at once, without waiting for a poll.
    still->MarkChanged();
    EXPECT_EQ(still->LastChangedFrame(), Time::frameCount());
    EXPECT_GT(still->Revision(), moved->Revision()) << "one series for all changes";
}

TEST_F(SplineNodeTest, WorldDirectionIsRotatedNotNormalised) {
    Spline* spline = MakeSpline(PointsAlongX(2));
    SplineNode* node = Node(spline, 0);
    // A length other than 1 shows whether the rotation keeps it.
    node->direction = {0, 2, 0};
    node->set_Rotation(Quaternion::Euler(0, 0, 90));
    ExpectNear(node->WorldDirection(), Quaternion::Euler(0, 0, 90) * Vector3{0, 2, 0}, 1e-5f);
    EXPECT_NEAR(node->WorldDirection().magnitude(), 2.0f, 1e-5f);
    node->set_Position({1, 2, 3});
    ExpectNear(node->transform()->position(), {1, 2, 3}, 1e-6f);
}

TEST_F(SplineNodeTest, KeepsOneRecordPerSpline) {
    Spline* a = MakeSpline(PointsAlongX(3));
    Spline* b = MakeSpline(PointsAlongX(3));
    SplineNode* node = Node(a, 1);
    // Records are keyed by spline, so one node can hold a different position and length for each
    // spline that uses it. A null key is refused with an exception.
    SplineNodeParameters& onA = node->parameterTable().GetOrCreate(a);
    SplineNodeParameters& onB = node->parameterTable().GetOrCreate(b);
    EXPECT_NE(&onA, &onB);
    EXPECT_EQ(&node->parameterTable().GetOrCreate(a), &onA) << "made once, then found";
    EXPECT_EQ(onA.spline(), a);
    EXPECT_EQ(onB.position(), 0.0f) << "a record never measured starts at 0";
    EXPECT_EQ(onB.length(), 0.0f);
    EXPECT_THROW(node->parameterTable().GetOrCreate(nullptr), ArgumentNullError);
}

}  // namespace
