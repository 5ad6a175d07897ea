#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/pathnet/Intersector.h"
#include "game/shaping/ShapingScene.h"

namespace shaping_test {
namespace {

class ShapeableHillTest : public ShapingTest {};

TEST_F(ShapeableHillTest, ADragRaisesTheHillWithinItsLimitsAndTheSplineMeshAndCrossingsFollow) {
    Load({Hill("Hill"), Road()});
    auto* hill = Get<ShapeableHill>("Hill");
    auto* spline = Get<Spline>("Hill");
    auto* mesh = Get<game::SplineMeshHill>("Hill");
    auto* intersector = Get<game::Intersector>("Hill");
    BoundsLimits* handle = Handle("Hill");
    int crossingEvents = 0;
    Get<game::SplineEvents>("Hill")->AddIntersectionsUpdatedListener(Action<>([&] { ++crossingEvents; }));
    ASSERT_NE(mesh->Mesh(), nullptr);
    const float meshTopBefore = mesh->Mesh()->bounds().max().y;
    EXPECT_EQ(intersector->intersections.Count(), 0u) << "the ridge lies below the road";

    const Vector2 start = ScreenOf(handle->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, 12));
    EXPECT_TRUE(selector->IsTouchDragging(0));
    EXPECT_TRUE(hill->dragging);
    EXPECT_EQ(controller->walkingLockCount, 1);
    // 20 pixels a frame is 1.82 world units, cut to maxStep 1.
    input.MoveTo(0, start + Vector2(0, 32));
    EXPECT_FLOAT_EQ(handle->transform()->position().y, 0.0f);
    input.MoveTo(0, start + Vector2(0, 42));
    const Vector3 raised = handle->transform()->position();
    EXPECT_NEAR(raised.y, 10.0f / 768.0f * 70.0f, 1e-5f);
    EXPECT_LE(raised.y, handle->limits.yMax());
    EXPECT_EQ(raised.x, 0.0f);
    EXPECT_FALSE(hill->overLimit);
    EXPECT_EQ(spline->GetPositionOnSpline(0.5f), raised) << "the spline followed its node in the same frame";
    EXPECT_GT(mesh->Mesh()->bounds().max().y, meshTopBefore + 1.9f) << "the mesh followed the spline";
    EXPECT_EQ(controller->walkingLockCount, 1);

    input.Up(0, start + Vector2(0, 42));
    EXPECT_FALSE(hill->dragging);
    EXPECT_EQ(controller->walkingLockCount, 0);
    EXPECT_TRUE(controller->walkingEnabled);
    EXPECT_EQ(intersector->intersections.Count(), 2u) << "the raised ridge crosses the road twice";
    EXPECT_GE(crossingEvents, 1);
    EXPECT_EQ(hill->currentPointerId, -2);
    EXPECT_TRUE(hill->touchHandle.empty());
}

}  // namespace
}  // namespace shaping_test
