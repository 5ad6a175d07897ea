/*
 * Builds a bridge path in front of two grounds that have colliders, and checks which paths the
 * rays cast past its ends connect it to. The fixture lays the grounds; a test then makes a bridge,
 * adjusts direction, range or offset, and calls Settle before it reads the crossings. Later
 * changes are followed by Rebuild or by switching the component off and on. A connection is
 * checked from both sides, since it puts a node on the bridge and one on the path that was hit.
 */
#include <gtest/gtest.h>

#include "../splines/HillTestSupport.h"
#include "PathNetFixture.h"
#include "game/pathnet/EndRayIntersector.h"

namespace pathnet_test {
namespace {

// A bridge from x -3 to 0 in front of two grounds 2 m further back; its end
// rays pass x -5 and x 2, which meet the left and the right ground.
class EndRayIntersectorTest : public PathNetTest {
protected:
    // Both grounds get colliders, because that is what the rays meet. The gap between them from x
    // -4 to x 1 lies behind the bridge, so a ray past x 0 meets neither ground.
    void SetUp() override {
        leftGround = MakePath({"Left Ground", {{-8, 0}, {-4, 0}}, 2.0f, Spline::InterpolationMode::Hermite, true});
        rightGround = MakePath({"Right Ground", {{1, 0}, {6, 0}}, 2.0f, Spline::InterpolationMode::Hermite, true});
    }

    // The direction is set before the caller's Settle, so a test can still change other settings
    // such as rayOffset in between. The bridge gets a collider when its own or another bridge's
    // rays should be able to meet it.
    EndRayIntersector* MakeBridge(int direction, bool collider = false) {
        auto* bridge = MakePath<EndRayIntersector>(
            {"Bridge", {{-3, 0}, {0, 0}}, 0.0f, Spline::InterpolationMode::Linear, collider});
        bridge->direction = direction;
        return bridge;
    }

    SplineIntersector* leftGround = nullptr;
    SplineIntersector* rightGround = nullptr;
};

TEST_F(EndRayIntersectorTest, TheDirectionChoosesTheEndsThatConnect) {
    // Direction 0 connects both ends, -1 the start and 1 the end. Neither 10 nor 5 connects
    // anything, but 10 is accepted silently while 5 draws the warning.
    struct Case {
        int direction;
        size_t left, right;
        int warnings;
    } cases[] = {{0, 1, 1, 0}, {-1, 1, 0, 0}, {1, 0, 1, 0}, {10, 0, 0, 0}, {5, 0, 0, 1}};
    for (const Case& c : cases) {
        EndRayIntersector* bridge = MakeBridge(c.direction);
        Settle();
        EXPECT_EQ(CrossingsWith(leftGround, bridge).size(), c.left) << "direction " << c.direction;
        EXPECT_EQ(CrossingsWith(rightGround, bridge).size(), c.right) << "direction " << c.direction;
        EXPECT_EQ(bridge->intersections.Count(), c.left + c.right) << "direction " << c.direction;
        EXPECT_EQ(CountLogs(LogType::Warning, "casts no rays"), c.warnings) << "direction " << c.direction;
        bridge->set_enabled(false);
        Object::DestroyImmediate(bridge->gameObject());
        engine::Debug::ClearLogs();
    }
}

TEST_F(EndRayIntersectorTest, EachEndConnectsToThePathUnderItWithOppositeKinds) {
    EndRayIntersector* bridge = MakeBridge(0);
    Settle();
    ASSERT_EQ(bridge->intersections.Count(), 2u);
    auto start = bridge->intersections.ValueAt(0);
    auto end = bridge->intersections.ValueAt(1);
    EXPECT_FLOAT_EQ(start->Parameter(), 0.0f);
    EXPECT_FLOAT_EQ(end->Parameter(), 1.0f);
    EXPECT_EQ(start->GetKind(), -1);
    EXPECT_EQ(end->GetKind(), 1);
    ASSERT_TRUE(start->GetOther());
    ASSERT_TRUE(end->GetOther());
    EXPECT_EQ(start->GetOther()->GetIntersector(), leftGround);
    EXPECT_EQ(start->GetOther()->GetKind(), 1);
    EXPECT_EQ(end->GetOther()->GetKind(), -1);
    EXPECT_EQ(start->Relation(), 0);
    // The rays run from the camera through x -5 and x 2 at depth 0 and meet
    // the grounds' colliders just in front of depth 2.
    EXPECT_NEAR(start->GetOther()->Parameter(), (-5.95f + 8.0f) / 4.0f, 0.02f);
    // The rays spread from the camera, so they hit the grounds about 1.19 times as far out as at
    // depth 0. For the end, 2 becomes 2.38, and (2.38 - 1) / 5 = 0.276 along the right ground; for
    // the start, -5 becomes -5.95, which is 0.5125 along the left one.
    EXPECT_NEAR(end->GetOther()->Parameter(), (2.38f - 1.0f) / 5.0f, 0.02f);
    // The gizmo shows the ray of the end, cast last.
    EXPECT_EQ(bridge->rayGizmoStart, camera->transform()->position());
    EXPECT_GT(bridge->rayGizmoEnd.x, 0.0f);
}

TEST_F(EndRayIntersectorTest, RaysSkipTheOwnColliderAndConnectToEveryStackedPath) {
    // Deep runs from x -1 to 8 behind the right ground, so the ray meets it at both offsets, while
    // the right ground begins at x 1 and is reached at offset 2 but not at 0.
    SplineIntersector* deep = MakePath({"Deep", {{-1, 0}, {8, 0}}, 4.0f, Spline::InterpolationMode::Linear, true});
    EndRayIntersector* bridge = MakeBridge(1, true);
    bridge->rayOffset = 0.0f;
    Settle();
    EXPECT_TRUE(CrossingsWith(bridge, bridge).empty());
    EXPECT_EQ(CrossingsWith(deep, bridge).size(), 1u);
    EXPECT_EQ(CrossingsWith(rightGround, bridge).size(), 0u) << "at offset 0 the ray passes x 0, left of the ground";
    bridge->rayOffset = 2.0f;
    bridge->Rebuild();
    EXPECT_EQ(CrossingsWith(deep, bridge).size(), 1u);
    EXPECT_EQ(CrossingsWith(rightGround, bridge).size(), 1u);
    // Both pairs share the bridge's end node.
    EXPECT_EQ(bridge->intersections.Count(), 1u);
}

TEST_F(EndRayIntersectorTest, AHitOutsideTheHitPathsRangeOrOnADisabledPathIsIgnored) {
    // The left ray meets its ground at about 0.51, which is below the new start of the range at
    // 0.6, so that hit has to be dropped.
    leftGround->parameterRange = {0.6f, 1.0f};
    leftGround->UpdateActiveRange();
    rightGround->set_enabled(false);
    EndRayIntersector* bridge = MakeBridge(0);
    Settle();
    EXPECT_EQ(bridge->intersections.Count(), 0u);
    EXPECT_EQ(rightGround->intersections.Count(), 0u);
}

TEST_F(EndRayIntersectorTest, RebuildingOrDisablingTakesTheOldNodesOffTheHitPaths) {
    EndRayIntersector* bridge = MakeBridge(1);
    Settle();
    ASSERT_EQ(rightGround->intersections.Count(), 1u);
    const float before = rightGround->intersections.ValueAt(0)->Parameter();
    // The ray moves from x 2 to x 3 at depth 0, so the hit goes from about 0.28 to (3.57 - 1) / 5
    // = 0.51 along the ground.
    bridge->rayOffset = 3.0f;
    bridge->Rebuild();
    ASSERT_EQ(rightGround->intersections.Count(), 1u) << "the node of the old ray is gone";
    EXPECT_GT(rightGround->intersections.ValueAt(0)->Parameter(), before);
    bridge->set_enabled(false);
    EXPECT_EQ(rightGround->intersections.Count(), 0u);
    bridge->set_enabled(true);
    EXPECT_EQ(rightGround->intersections.Count(), 1u);
}

// A second bridge nearer the camera whose right ray meets the first bridge's
// collider: going after the game camera, the first bridge still takes its
// nodes off the bridge that reaches it and off the ground it reaches.
TEST_F(EndRayIntersectorTest, ABridgeGoingAfterTheGameCameraStillLeavesTheOthers) {
    struct Case {
        const char* name;
        bool destroy;
    } cases[] = {
        {"disabled", false},
        {"destroyed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!camera) camera = MakeGameCamera();
        EndRayIntersector* bridge = MakeBridge(1, true);
        // Its right ray passes x -2 at depth -2 and spreads outwards on the way to depth 0, where
        // it still falls within the first bridge's -3 to 0.
        auto* nearer = MakePath<EndRayIntersector>({"Nearer Bridge", {{-6, 0}, {-4, 0}}, -2.0f});
        nearer->direction = 1;
        Settle();
        ASSERT_EQ(CrossingsWith(nearer, bridge).size(), 1u);
        ASSERT_EQ(CrossingsWith(rightGround, bridge).size(), 1u);
        // The camera goes once the crossings are in place. Clearing the logs afterwards leaves the
        // exception count below to what the bridge's own going causes.
        Object::DestroyImmediate(camera->gameObject());
        camera = nullptr;
        Debug::ClearLogs();
        if (c.destroy)
            Object::DestroyImmediate(bridge->gameObject());
        else
            bridge->set_enabled(false);
        EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);
        EXPECT_TRUE(CrossingsWith(nearer, bridge).empty());
        EXPECT_TRUE(CrossingsWith(rightGround, bridge).empty());
        Object::DestroyImmediate(nearer->gameObject());
        if (!c.destroy) Object::DestroyImmediate(bridge->gameObject());
    }
}

TEST_F(EndRayIntersectorTest, TheEndPointLiesBeyondTheRangeAlongX) {
    EndRayIntersector* bridge = MakeBridge(0);
    bridge->parameterRange = {0.0f, 0.5f};
    bridge->UpdateActiveRange();
    // The range ends halfway along the bridge at x -1.5, and the offset of 2 is added there: -1.5
    // + 2 = 0.5. The start gives -3 - 2 = -5.
    EXPECT_NEAR(bridge->GetEndPoint(-1).x, -5.0f, 1e-4f);
    EXPECT_NEAR(bridge->GetEndPoint(1).x, 0.5f, 1e-4f);
}

TEST_F(EndRayIntersectorTest, AHillChildIsKeptBuiltAndGivesTheRect) {
    game::SplineMeshHillSettings* settings = hills_test::MakeSettings();
    PathSpec spec{"Bridge", {{-3, 0}, {0, 0}}, 0.0f, Spline::InterpolationMode::Hermite};
    spec.decorate = [settings](GameObject* go) {
        game::SplineMeshHill* hill =
            hills_test::MakeHill(go->GetComponent<Spline>(), {hills_test::TwoLayers(), 4, 2.0f, "Hill"}, settings);
        hill->transform()->SetParent(go->transform());
    };
    auto* bridge = MakePath<EndRayIntersector>(spec);
    ASSERT_TRUE(bridge->hillMesh) << "found on the child named Hill";
    Settle();
    ASSERT_TRUE(bridge->hillMesh->Mesh());
    // The hill hangs 2 m below its ridge, so the rect reaches below the nodes.
    EXPECT_NEAR(bridge->screenRect.yMin(), ScreenOf({0, -2, 0}).y, 1.0f);
    EXPECT_NEAR(bridge->screenRect.xMax(), ScreenOf({0, 0, 0}).x, 1.0f);
    EXPECT_EQ(CrossingsWith(rightGround, bridge).size(), 1u);
}

TEST_F(EndRayIntersectorTest, WithoutAHillTheRectIsTheNodesBounds) {
    EndRayIntersector* bridge = MakeBridge(0);
    Settle();
    EXPECT_FALSE(bridge->hillMesh);
    // The rect covers the nodes and not the reach of the rays, so its left edge is at x -3 rather
    // than -5. Both nodes are at y 0, hence no height.
    EXPECT_NEAR(bridge->screenRect.xMin(), ScreenOf({-3, 0, 0}).x, 0.01f);
    EXPECT_NEAR(bridge->screenRect.height, 0.0f, 0.01f);
}

}  // namespace
}  // namespace pathnet_test
