/*
 * Drives shapeable hills with scripted touches or direct drag calls and checks what a drag does to
 * the handle, spline, mesh, road crossings and walking lock. The usual course is to load a level,
 * press at the handle's screen point, make a first move that starts the drag without moving the
 * handle, then move the finger in measured steps. Two tests build a separate world for each case
 * and drive it with a driver of their own. The handle starts at y -1 within limits -3 to 2, so the
 * expected heights are plain sums from there.
 */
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
    // Added after loading, so updates sent while the level was being built are not counted.
    Get<game::SplineEvents>("Hill")->AddIntersectionsUpdatedListener(Action<>([&] { ++crossingEvents; }));
    ASSERT_NE(mesh->Mesh(), nullptr);
    const float meshTopBefore = mesh->Mesh()->bounds().max().y;
    EXPECT_EQ(intersector->intersections.Count(), 0u) << "the ridge lies below the road";

    const Vector2 start = ScreenOf(handle->transform()->position());
    input.Down(0, start);
    // These 12 pixels are spent on starting the drag: the handle stays at y -1, and the next move
    // is measured from here.
    input.MoveTo(0, start + Vector2(0, 12));
    EXPECT_TRUE(selector->IsTouchDragging(0));
    EXPECT_TRUE(hill->dragging);
    EXPECT_EQ(controller->walkingLockCount, 1);
    // 20 pixels a frame is 1.82 world units, cut to maxStep 1.
    input.MoveTo(0, start + Vector2(0, 32));
    // The cut step takes the handle from -1 to exactly 0; uncut it would stand at 0.82.
    EXPECT_FLOAT_EQ(handle->transform()->position().y, 0.0f);
    // Ten more pixels are 10 / 768 * 70 = 0.911 units, below maxStep, so this move counts in full
    // and ends well under the limit of 2.
    input.MoveTo(0, start + Vector2(0, 42));
    const Vector3 raised = handle->transform()->position();
    EXPECT_NEAR(raised.y, 10.0f / 768.0f * 70.0f, 1e-5f);
    EXPECT_LE(raised.y, handle->limits.yMax());
    EXPECT_EQ(raised.x, 0.0f);
    EXPECT_FALSE(hill->overLimit);
    EXPECT_EQ(spline->GetPositionOnSpline(0.5f), raised) << "the spline followed its node in the same frame";
    // The node has risen from -1 to 0.911, which is 1.911 units, so the mesh's top has to rise by
    // nearly as much.
    EXPECT_GT(mesh->Mesh()->bounds().max().y, meshTopBefore + 1.9f) << "the mesh followed the spline";
    // The lock is taken once per drag, not once per move; a second lock here would leave walking
    // locked after the single release.
    EXPECT_EQ(controller->walkingLockCount, 1);

    input.Up(0, start + Vector2(0, 42));
    EXPECT_FALSE(hill->dragging);
    EXPECT_EQ(controller->walkingLockCount, 0);
    EXPECT_TRUE(controller->walkingEnabled);
    // Crossings are compared after the release. The ridge now peaks above the road and its ends
    // still lie below, which gives one crossing on each flank.
    EXPECT_EQ(intersector->intersections.Count(), 2u) << "the raised ridge crosses the road twice";
    EXPECT_GE(crossingEvents, 1);
    // The release also has to clear what the drag remembered about its finger, or a later touch
    // would meet leftovers of this one.
    EXPECT_EQ(hill->currentPointerId, -2);
    EXPECT_TRUE(hill->touchHandle.empty());
}

}  // namespace
}  // namespace shaping_test

namespace shaping_test {
namespace {

// A first move of this many pixels starts a drag and leaves the handle where it is. Later targets
// therefore add it as an offset: four one-unit steps after it take the handle from y -1 to 3.
constexpr float kGrabMove = 6.0f;
// Pixels of finger travel per world unit of handle travel at dragFactor 70.
constexpr float kPixelsPerStep = 768.0f / 70.0f;

// Calls the drag methods directly, with pointer id 3, so that each case is exactly one step with
// no grab move before it. The pixel amounts are written as world units times pixels per unit;
// across the screen the factor is 1024 / 70, not 768 / 70. The diagonal is 3 by 4 units, length 5,
// and is scaled by 1/5 to (0.6, 0.8), which shows that the length is limited and not each axis.
TEST_F(ShapeableHillTest, OneDragStepMovesAtMostMaxStep) {
    struct Case {
        const char* name;
        Vector2 pixels;
        Vector3 expectedMove;
    } cases[] = {
        {"half a unit up", {0, 0.5f * kPixelsPerStep}, {0, 0.5f, 0}},
        {"three units up, cut to one", {0, 3.0f * kPixelsPerStep}, {0, 1.0f, 0}},
        {"three units down, cut to one", {0, -3.0f * kPixelsPerStep}, {0, -1.0f, 0}},
        {"a diagonal, cut along itself", {3.0f * 1024.0f / 70.0f, 4.0f * kPixelsPerStep}, {0.6f, 0.8f, 0}},
    };
    Load({Hill("Hill")});
    auto* hill = Get<ShapeableHill>("Hill");
    BoundsLimits* handle = Handle("Hill");
    for (const Case& c : cases) {
        // Each case starts again from y -1, so a one-unit step either way stays within -3 to 2 and
        // the limits do not affect the result.
        handle->transform()->set_position({0, -1, 0});
        hill->BeginDragAt(3, ScreenOf(handle->transform()->position()));
        hill->DragByScreenDelta(3, Vector2(512, 300), c.pixels);
        const Vector3 moved = handle->transform()->position() - Vector3(0, -1, 0);
        EXPECT_NEAR(moved.x, c.expectedMove.x, 1e-5f) << c.name;
        EXPECT_NEAR(moved.y, c.expectedMove.y, 1e-5f) << c.name;
        // Ends the drag before the next case begins one with the same pointer; the lock count
        // after the loop shows that begins and ends balance.
        hill->EndDragAt(3, Vector2(512, 300));
    }
    EXPECT_EQ(controller->walkingLockCount, 0);
}

TEST_F(ShapeableHillTest, PastItsTopTheHandleFollowsThenSpringsBackOntoTheLimit) {
    Load({Hill("Hill")});
    auto* hill = Get<ShapeableHill>("Hill");
    BoundsLimits* handle = Handle("Hill");
    const Vector2 start = ScreenOf(handle->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, kGrabMove));
    // Up to one unit a frame: 3 units to the limit (y 2), then 1 past it.
    for (int i = 1; i <= 4; ++i) input.MoveTo(0, start + Vector2(0, kGrabMove + float(i) * kPixelsPerStep));
    EXPECT_NEAR(handle->transform()->position().y, 3.0f, 1e-4f) << "pulled past the limit";
    EXPECT_TRUE(hill->overLimit);
    EXPECT_FALSE(hill->snapping);
    // limitPosition holds the point on the limit while the handle itself is at 3; the spring-back
    // later ends there.
    EXPECT_NEAR(handle->limitPosition.y, 2.0f, 1e-6f);
    // The crossing happened at the last step; 40 pixels (the screen is 1024
    // wide) further on the finger starts the spring-back.
    const Vector2 crossed = start + Vector2(0, kGrabMove + 4.0f * kPixelsPerStep);
    input.MoveTo(0, crossed + Vector2(0, 40.0f));
    EXPECT_FALSE(hill->snapping) << "40 pixels are not more than 40";
    input.MoveTo(0, crossed + Vector2(0, 41.0f));
    EXPECT_TRUE(hill->snapping);
    EXPECT_TRUE(hill->holdingAtLimit);
    // Starts above the handle, so the first frame replaces it.
    float lowest = 10.0f;
    // The spring-back is sampled frame by frame because the dip below the limit is gone again by
    // its end. It needs more than a fixed end check: a handle that slid straight down to 2 would
    // pass that too. After these 29 frames and the two below, the swing is over.
    for (int frame = 0; frame < 29; ++frame) {
        input.Frames(1);
        lowest = std::min(lowest, handle->transform()->position().y);
    }
    EXPECT_LT(lowest, 2.0f - 0.1f) << "the swing goes through the limit";
    input.Frames(2);
    EXPECT_FALSE(hill->snapping);
    EXPECT_EQ(handle->transform()->position(), handle->limitPosition) << "it ends exactly on the limit";
    EXPECT_TRUE(hill->dragging) << "the finger still holds the hill";
    EXPECT_TRUE(hill->holdingAtLimit);
    // Coming back within the limits, the handle follows the finger again.
    const Vector2 finger = crossed + Vector2(0, 41.0f);
    // Six moves of half a unit each stay below maxStep, so none is cut, and together they bring
    // the finger back by three units.
    for (int i = 1; i <= 6; ++i) input.MoveTo(0, finger - Vector2(0, float(i) * kPixelsPerStep * 0.5f));
    EXPECT_FALSE(hill->holdingAtLimit);
    EXPECT_LT(handle->transform()->position().y, 2.0f);
    input.Up(0, finger);
    EXPECT_EQ(controller->walkingLockCount, 0);
}

// The counterpart to letting the swing run out: here the finger returns while it is still under
// way, and the drag has to take the handle over again.
TEST_F(ShapeableHillTest, MovingBackWithinTheLimitsStopsTheSpringBack) {
    Load({Hill("Hill")});
    auto* hill = Get<ShapeableHill>("Hill");
    BoundsLimits* handle = Handle("Hill");
    const Vector2 start = ScreenOf(handle->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, kGrabMove));
    for (int i = 1; i <= 4; ++i) input.MoveTo(0, start + Vector2(0, kGrabMove + float(i) * kPixelsPerStep));
    const Vector2 crossed = start + Vector2(0, kGrabMove + 4.0f * kPixelsPerStep);
    // 50 pixels past the crossing is more than the 40 that start the spring-back.
    input.MoveTo(0, crossed + Vector2(0, 50.0f));
    ASSERT_TRUE(hill->snapping);
    // Three frames leave the swing unfinished, so the next move really interrupts it.
    input.Frames(3);
    // The way back is 50 pixels plus three units, about 83 pixels, split over three moves. Each is
    // about 2.5 units and is cut to one.
    input.MoveTo(0, crossed - Vector2(0, 3.0f * kPixelsPerStep), 3);
    EXPECT_FALSE(hill->snapping);
    EXPECT_FALSE(hill->overLimit);
    EXPECT_LT(handle->transform()->position().y, 2.0f);
    input.Up(0, crossed);
    input.Frames(2);
    EXPECT_EQ(controller->walkingLockCount, 0);
}

// Runs the same long pull with different snapHalfWaves values. With 1 or 4 the handle springs back
// and rests on the limit; with 0 or -1 there is no spring-back and the handle stays past the limit
// after the release. In both cases the position must stay a finite number throughout.
TEST_F(ShapeableHillTest, EverySpringBackStaysFiniteWhateverItsHalfWaves) {
    struct Case {
        int halfWaves;
        bool springsBack;
    } cases[] = {{-1, false}, {0, false}, {1, true}, {4, true}};
    for (const Case& c : cases) {
        // A fresh world for each case, since the half-wave count is part of the level's text. It
        // is declared before the driver that refers to it, so it is destroyed after it.
        World level;
        Input::set_touchBuild(true);
        testing_support::TempContent own;
        InputDriver drive(level, kDt);
        LoadLevel(drive, own,
                  {Hill("Hill", 0, 0, "ShapeableHill", "\"snapHalfWaves\": " + std::to_string(c.halfWaves))});
        auto* hill = GameObject::Find("Hill")->GetComponent<ShapeableHill>();
        BoundsLimits* handle = Handle("Hill");
        const Vector2 start = ScreenOf(handle->transform()->position());
        drive.Down(0, start);
        drive.MoveTo(0, start + Vector2(0, kGrabMove));
        // Collects the result over the whole run, so a value that is not finite for just one frame
        // still fails the case.
        bool finite = true;
        // Far past the top and on: the overshoot rule applies every step.
        for (int i = 1; i <= 12; ++i) {
            drive.MoveTo(0, start + Vector2(0, kGrabMove + float(i) * kPixelsPerStep));
            finite = finite && Finite(handle->transform()->position());
        }
        EXPECT_EQ(hill->holdingAtLimit, c.springsBack) << c.halfWaves << " half-waves";
        drive.Up(0, start);
        // The spring-back above took about 31 frames; 40 let it finish even if it was still
        // running at the release.
        for (int frame = 0; frame < 40; ++frame) {
            drive.Frames(1);
            finite = finite && Finite(handle->transform()->position());
            // The mesh is built from the spline, so a bad node position would spread into its
            // vertices.
            for (const Vector3& v : hill->hillMesh->Mesh()->vertices()) finite = finite && Finite(v);
        }
        EXPECT_TRUE(finite) << c.halfWaves << " half-waves";
        EXPECT_FALSE(hill->dragging) << c.halfWaves << " half-waves";
        EXPECT_EQ(GameController::Instance()->walkingLockCount, 0) << c.halfWaves << " half-waves";
        if (c.springsBack) {
            EXPECT_NEAR(handle->transform()->position().y, 2.0f, 1e-5f) << c.halfWaves << " half-waves";
        } else {
            EXPECT_GT(handle->transform()->position().y, 2.5f) << c.halfWaves << " half-waves: left past the limit";
        }
        // The flag is static and outlives this case's world, so it is cleared before the next
        // level loads.
        GameController::set_SceneActive(false);
    }
}

TEST_F(ShapeableHillTest, AverageHeightsOfTheDraggedHandles) {
    Load({Hill("Hill")});
    auto* hill = Get<ShapeableHill>("Hill");
    // Without a dragged handle there is nothing to average: -1 lies outside the 0 to 1 of a handle
    // within its limits, so callers can tell it from a real height.
    EXPECT_EQ(hill->GetAverageNormalizedHeight(), -1.0f) << "no drag in progress";
    EXPECT_EQ(hill->GetAverageHeightRange(), 0.0f);
    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, kGrabMove));
    // (-1 - -3) / (2 - -3) = 2 / 5. With a single dragged handle the average is that handle's own
    // value.
    EXPECT_FLOAT_EQ(hill->GetAverageNormalizedHeight(), 2.0f / 5.0f) << "y -1 in -3..2";
    EXPECT_FLOAT_EQ(hill->GetAverageHeightRange(), 5.0f);
    input.Up(0, start);
}

TEST_F(ShapeableHillTest, TheHighlightFadesInWhileWalkingIsLockedAndOutAfter) {
    Load({Hill("Hill")});
    auto* hill = Get<ShapeableHill>("Hill");
    auto* mesh = Get<game::SplineMeshHill>("Hill");
    EXPECT_EQ(mesh->GetHighlightFloat(), 0.0f);
    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, kGrabMove));
    EXPECT_TRUE(hill->highlighted);
    // Eight frames catch the fade part way and ten more complete it. The ends are compared
    // exactly, so the fade must stop on 0 and 1 and not just come near them.
    input.Frames(8);
    const float midway = mesh->GetHighlightFloat();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    input.Frames(10);
    EXPECT_EQ(mesh->GetHighlightFloat(), 1.0f);
    input.Up(0, start);
    EXPECT_FALSE(hill->highlighted);
    input.Frames(20);
    EXPECT_EQ(mesh->GetHighlightFloat(), 0.0f);
}

}  // namespace
}  // namespace shaping_test

namespace shaping_test {
namespace {

// A path zig-zagging across the hill's ridge (y -2 to -1 over x -4..4)
// `crossings` times, behind it.
HillSpec ZigZag(int crossings) {
    HillSpec h;
    h.name = "ZigZag";
    h.type.clear();
    h.handle = -1;
    // Off the hill's depth; crossings are found all the same, and the markers are expected near z
    // 0 and not here.
    h.z = 2.0f;
    const float step = 7.5f / float(crossings);
    for (int i = 0; i <= crossings; ++i) h.nodes.push_back({-3.75f + step * float(i), i % 2 ? -0.4f : -2.6f});
    return h;
}

// The warning already comes at five crossings, when the last marker is used, and not first at six,
// where one crossing goes without.
TEST_F(ShapeableHillTest, CrossingMarkersShowWhileShapingFiveAtMost) {
    struct Case {
        int crossings;
        int shown;
        bool warned;
    } cases[] = {{2, 2, false}, {4, 4, false}, {5, 5, true}, {6, 5, true}};
    for (const Case& c : cases) {
        World level;
        Input::set_touchBuild(true);
        testing_support::TempContent own;
        InputDriver drive(level, kDt);
        LoadLevel(drive, own,
                  {Hill("Hill", 0, 0, "ShapeableHill",
                        "\"showCrossingMarkers\": true, \"crossingMarkerPrefab\": {\"ref\": \"marker\"}"),
                   ZigZag(c.crossings)});
        auto* hill = GameObject::Find("Hill")->GetComponent<ShapeableHill>();
        ASSERT_EQ(hill->crossingMarkers.size(), size_t(ShapeableHill::MarkerCount));
        auto active = [&] {
            int n = 0;
            // Entries can be null, so each is tested before use; the condition as a whole chooses
            // between 1 and 0.
            for (const auto& m : hill->crossingMarkers) n += m && m->activeSelf() ? 1 : 0;
            return n;
        };
        EXPECT_EQ(active(), 0) << c.crossings << " crossings: hidden until shaped";
        // Drops messages from loading, so the warning counted below comes from the drag.
        Debug::ClearLogs();
        const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
        drive.Down(0, start);
        drive.MoveTo(0, start + Vector2(0, kGrabMove));
        // One pixel is only 0.09 units: it gives the hill a dragging move while leaving the
        // zig-zag's crossing count as it was.
        drive.MoveTo(0, start + Vector2(0, kGrabMove + 1));
        EXPECT_EQ(active(), c.shown) << c.crossings << " crossings";
        EXPECT_EQ(CountLogs(LogType::Warning, "markers") > 0, c.warned) << c.crossings << " crossings";
        for (const auto& m : hill->crossingMarkers) {
            if (m && m->activeSelf()) {
                EXPECT_FLOAT_EQ(m->transform()->position().z, -0.01f) << c.crossings;
            }
        }
        drive.Up(0, start);
        EXPECT_EQ(active(), 0) << c.crossings << " crossings: hidden after the drag";
        GameController::set_SceneActive(false);
    }
}

}  // namespace
}  // namespace shaping_test
