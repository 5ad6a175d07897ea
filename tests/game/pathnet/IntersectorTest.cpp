/*
 * Checks how paths find their crossings and keep them in step with each other. A crossing is a
 * pair of nodes, one in each path's list, so the tests usually count it from both sides. Crossings
 * appear when a path starts on the first frame, and are rebuilt on request, when controls come
 * back or when a started path is enabled again. They go when a path is disabled, unless the scene
 * is inactive. Rebuilding needs the game camera, while removing does not. The later tests cover
 * the active range, tags, directions, section factors and the world-space mode.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PathNetFixture.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/SplineMeshHill.h"

namespace pathnet_test {
namespace {

// A flat path crossed by two steep ones.
class IntersectorTest : public PathNetTest {
protected:
    // No frame runs here, so a test can look at the paths before they start or change settings
    // first; the others call Settle themselves. Left and flat meet at x = -4.5, while right lies 3
    // units deeper than flat and crosses it only as seen by the camera.
    void SetUp() override {
        flat = MakePath({"Flat", {{-10, 0}, {10, 0}}});
        left = MakePath({"Left", {{-5, -5}, {-4, 5}}});
        right = MakePath({"Right", {{4, -5}, {5, 5}}, 3.0f});
    }

    SplineIntersector* flat = nullptr;
    SplineIntersector* left = nullptr;
    SplineIntersector* right = nullptr;
};

TEST_F(IntersectorTest, StartFindsEveryCrossingOnBothSides) {
    Settle();
    EXPECT_EQ(CrossingsWith(flat, left).size(), 1u);
    EXPECT_EQ(CrossingsWith(flat, right).size(), 1u);
    EXPECT_EQ(CrossingsWith(left, flat).size(), 1u);
    EXPECT_EQ(CrossingsWith(right, flat).size(), 1u);
    EXPECT_TRUE(flat->initialised);
}

TEST_F(IntersectorTest, CrossingsGoWhenAPathIsDisabledAndComeBackWhenEnabled) {
    Settle();
    left->set_enabled(false);
    // Both halves of the crossing go: the path's own list is emptied and the peer loses the node
    // that pointed to it. Flat's crossing with right is not touched.
    EXPECT_EQ(left->intersections.Count(), 0u);
    EXPECT_TRUE(CrossingsWith(flat, left).empty());
    EXPECT_EQ(CrossingsWith(flat, right).size(), 1u);
    // A later rebuild of a peer does not give the disabled path its crossings back.
    flat->Rebuild();
    right->Rebuild();
    EXPECT_EQ(left->intersections.Count(), 0u);
    EXPECT_TRUE(CrossingsWith(flat, left).empty());
    // The path has already started, so enabling it rebuilds at once and no frame is needed before
    // the checks.
    left->set_enabled(true);
    EXPECT_EQ(CrossingsWith(flat, left).size(), 1u);
    EXPECT_EQ(CrossingsWith(left, flat).size(), 1u);
    EXPECT_EQ(CrossingsWith(flat, right).size(), 1u);
}

// With the scene inactive, disabling skips the clean-up on both sides, so the path keeps its own
// node as well.
TEST_F(IntersectorTest, DisablingWhileASceneLoadsLeavesThePeersUntouched) {
    Settle();
    game::GameController::set_SceneActive(false);
    left->set_enabled(false);
    EXPECT_EQ(CrossingsWith(flat, left).size(), 1u);
    EXPECT_EQ(left->intersections.Count(), 1u);
}

// At teardown the game camera may go before the paths: a path that goes then
// still takes its crossings off every peer, and nothing throws.
TEST_F(IntersectorTest, APathGoingAfterTheGameCameraStillLeavesItsPeers) {
    enum class CameraGone { Destroyed, Disabled };
    enum class PathGone { Disabled, Deactivated, Destroyed };
    struct Case {
        const char* name;
        CameraGone camera;
        PathGone path;
    } cases[] = {
        {"camera destroyed, path disabled", CameraGone::Destroyed, PathGone::Disabled},
        {"camera destroyed, path destroyed", CameraGone::Destroyed, PathGone::Destroyed},
        {"camera disabled, path deactivated", CameraGone::Disabled, PathGone::Deactivated},
        {"camera disabled, path destroyed", CameraGone::Disabled, PathGone::Destroyed},
    };
    Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs parallel to flat at y = 1, so it crosses left and right but not flat. Each case
        // needs a new one, because the path of the case before has been disabled or destroyed.
        SplineIntersector* crossing = MakePath({c.name, {{-10, 1}, {10, 1}}});
        Settle();
        ASSERT_EQ(CrossingsWith(left, crossing).size(), 1u);
        ASSERT_EQ(CrossingsWith(right, crossing).size(), 1u);
        GameObject* cameraObject = camera->gameObject();
        auto* gameCamera = cameraObject->GetComponent<game::GameCamera>();
        if (c.camera == CameraGone::Destroyed)
            Object::DestroyImmediate(cameraObject);
        else
            gameCamera->set_enabled(false);
        // Whether destroyed or only disabled, the camera must no longer be found, or the case
        // would test an ordinary removal.
        ASSERT_EQ(game::GameCamera::GetCamera(), nullptr);
        // Cleared after the camera has gone, so only exceptions logged while the path goes are
        // counted.
        Debug::ClearLogs();
        switch (c.path) {
            case PathGone::Disabled:
                crossing->set_enabled(false);
                break;
            case PathGone::Deactivated:
                crossing->gameObject()->SetActive(false);
                break;
            case PathGone::Destroyed:
                Object::DestroyImmediate(crossing->gameObject());
                break;
        }
        EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);
        // In the destroyed cases the path no longer exists; CrossingsWith only compares its
        // address and doesn't read through it.
        EXPECT_TRUE(CrossingsWith(left, crossing).empty());
        EXPECT_TRUE(CrossingsWith(right, crossing).empty());
        EXPECT_EQ(CrossingsWith(left, flat).size(), 1u) << "the other crossings stay";
        EXPECT_EQ(CrossingsWith(right, flat).size(), 1u);
        // The next case needs a working camera to find its crossings. A destroyed one is made anew
        // and replaces the fixture's pointer, which the next case reads.
        if (c.camera == CameraGone::Destroyed)
            camera = MakeGameCamera();
        else
            gameCamera->set_enabled(true);
    }
}

// Whatever asks for a rebuild after the game camera went (a hill let go at
// teardown, a refresh event, the controls coming back, a re-enable), the
// crossings stay as they are and nothing throws.
TEST_F(IntersectorTest, RebuildsWithoutTheGameCameraLeaveTheCrossings) {
    struct Case {
        const char* name;
        std::function<void()> ask;
    } cases[] = {
        {"a direct rebuild", [this] { flat->Rebuild(); }},
        {"a refresh", [this] { left->Refresh(); }},
        {"the controls come back", [this] { controller->InvokeControlsRestored(); }},
        {"a peer is enabled again",
         [this] {
             // The scene is inactive only while right is disabled, which leaves its crossings in
             // place. Otherwise they would be removed there, and without the camera the re-enable
             // couldn't bring them back.
             game::GameController::set_SceneActive(false);
             right->set_enabled(false);
             game::GameController::set_SceneActive(true);
             right->set_enabled(true);
         }},
    };
    Settle();
    auto* gameCamera = camera->gameObject()->GetComponent<game::GameCamera>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameCamera->set_enabled(false);
        Debug::ClearLogs();
        EXPECT_NO_THROW(c.ask());
        // Looks in the log as well, since an exception caught on the way would not reach the check
        // above.
        EXPECT_EQ(CountLogs(LogType::Exception, ""), 0);
        EXPECT_EQ(CrossingsWith(flat, left).size(), 1u);
        EXPECT_EQ(CrossingsWith(flat, right).size(), 1u);
        EXPECT_EQ(CrossingsWith(right, flat).size(), 1u);
        gameCamera->set_enabled(true);
    }
}

TEST_F(IntersectorTest, APathEnabledLaterBecomesAPeerOfTheEarlierOnes) {
    Settle();
    SplineIntersector* late = MakePath({"Late", {{0, -5}, {1, 5}}});
    Frames(1);
    // Left and late have both been found by now, so the counts of one also show that a rebuild
    // replaces the old nodes instead of adding to them.
    flat->Rebuild();
    EXPECT_EQ(CrossingsWith(flat, late).size(), 1u);
    EXPECT_EQ(CrossingsWith(late, flat).size(), 1u);
    EXPECT_EQ(CrossingsWith(flat, left).size(), 1u);
}

// No frame has run yet, so left has not started. Initialise is ignored while it is disabled, and
// enabling alone doesn't make up for it; the start on the next frame does.
TEST_F(IntersectorTest, InitialiseOnADisabledIntersectorDoesNothing) {
    left->set_enabled(false);
    left->Initialise();
    EXPECT_FALSE(left->initialised);
    left->set_enabled(true);
    EXPECT_FALSE(left->initialised) << "enabling never rebuilds an uninitialised intersector";
    Settle();
    EXPECT_TRUE(left->initialised);
}

TEST_F(IntersectorTest, RestoredControlsRebuildTheCrossings) {
    Settle();
    left->transform()->set_position({6.0f, 0.0f, 0.0f});
    // The spline is brought up to date with the moved transform before the rebuild reads it.
    left->spline->UpdateSpline();
    controller->InvokeControlsRestored();
    ASSERT_EQ(CrossingsWith(flat, left).size(), 1u);
    // The moved path crosses y = 0 at x = 1.5.
    EXPECT_NEAR(CrossingsWith(flat, left)[0], 0.575f, 0.01f);
}

// The parameter alone identifies a node in the list: the second call's different type and position
// are ignored and the stored node comes back. The lookup finds nothing at 0.41, so being close is
// not enough.
TEST_F(IntersectorTest, ASecondNodeAtTheSameParameterReturnsTheFirst) {
    Settle();
    flat->ClearIntersections();
    auto first = flat->AddIntersection(1, nullptr, 0.4f, {}, {});
    auto second = flat->AddIntersection(-1, nullptr, 0.4f, {1, 1, 1}, {});
    EXPECT_EQ(first, second);
    EXPECT_EQ(flat->intersections.Count(), 1u);
    EXPECT_EQ(flat->GetIntersectionAt(0.4f), first);
    EXPECT_EQ(flat->GetIntersectionAt(0.41f), nullptr);
}

// Each end is held within 0 to 1, and a start above the end is pulled down to it: {0.8, 0.3}
// becomes {0.3, 0.3}, with the ends not swapped.
TEST_F(IntersectorTest, ValidationKeepsTheRangeOrderedInsideTheSpline) {
    struct Case {
        Vector2 given;
        Vector2 expected;
    } cases[] = {{{0.8f, 0.3f}, {0.3f, 0.3f}}, {{-0.5f, 2.0f}, {0.0f, 1.0f}}, {{0.2f, 0.7f}, {0.2f, 0.7f}}};
    for (const Case& c : cases) {
        flat->parameterRange = c.given;
        flat->OnValidate();
        EXPECT_EQ(flat->parameterRange, c.expected) << c.given.x << ", " << c.given.y;
        EXPECT_EQ(flat->GetParameterRange(), c.expected);
    }
    flat->parameterRange = {0.25f, 0.75f};
    flat->UpdateActiveRange();
    // The path is 20 units long, so the range starts at 0.25 * 20 = 5 and covers 0.5 * 20 = 10.
    EXPECT_NEAR(flat->GetRangeDistances().x, 5.0f, 1e-4f);
    EXPECT_NEAR(flat->GetRangeLength(), 10.0f, 1e-4f);
    EXPECT_EQ(Intersector::ClampToParameterRange(0.9f, {0.25f, 0.75f}), 0.75f);
}

// An end comes from the hill only in mode 2 and with its own flag set: start alone gives {0.2,
// 0.9}, the 0.9 being the path's own. The result goes to activeRange and parameterRange stays as
// set, so the last case gets {0, 0.9} back although both flags are on.
TEST_F(IntersectorTest, AHillInCustomRangeModeGivesTheChosenEndsOfTheRange) {
    auto* hill = left->gameObject()->AddComponent<game::SplineMeshHill>();
    hill->rangeStart = 0.2f;
    hill->rangeEnd = 0.7f;
    left->parameterRange = {0.0f, 0.9f};
    struct Case {
        int rangeMode;
        bool useStart, useEnd;
        Vector2 expected;
    } cases[] = {
        {2, true, false, {0.2f, 0.9f}},
        {2, false, true, {0.0f, 0.7f}},
        {2, true, true, {0.2f, 0.7f}},
        {0, true, true, {0.0f, 0.9f}},
    };
    for (const Case& c : cases) {
        hill->rangeMode = c.rangeMode;
        left->useHillRangeStart = c.useStart;
        left->useHillRangeEnd = c.useEnd;
        left->UpdateActiveRange();
        EXPECT_EQ(left->activeRange, c.expected) << "mode " << c.rangeMode << " " << c.useStart << c.useEnd;
    }
}

TEST_F(IntersectorTest, TagsAndDirections) {
    struct TagCase {
        const char* allowed;
        const char* tag;
        bool compatible;
    } tags[] = {{"", "Player", true}, {"Sheep", "", true}, {"Sheep", "Sheep", true}, {"Sheep", "Player", false}};
    for (const TagCase& c : tags) {
        flat->allowedTag = c.allowed;
        EXPECT_EQ(flat->IsTagCompatible(c.tag), c.compatible) << c.allowed << " / " << c.tag;
    }
    flat->allowedTag = "Sheep";
    GameObject* sheep = GameObject::Create("Sheep");
    sheep->set_tag("Sheep");
    EXPECT_TRUE(flat->AllowsGameObject(sheep));
    // The camera's object is tagged "MainCamera", which doesn't match "Sheep".
    EXPECT_FALSE(flat->AllowsComponent(camera));
    struct DirectionCase {
        int direction;
        bool back, stay, forward;
    } directions[] = {{0, true, true, true}, {1, false, true, true}, {-1, true, true, false}, {10, true, true, true}};
    for (const DirectionCase& c : directions) {
        flat->direction = c.direction;
        EXPECT_EQ(flat->IsDirectionAllowed(-1), c.back) << c.direction;
        EXPECT_EQ(flat->IsDirectionAllowed(0), c.stay) << c.direction;
        EXPECT_EQ(flat->IsDirectionAllowed(1), c.forward) << c.direction;
    }
}

// A path without section settings uses 1 for both factors, which leaves costs unscaled.
TEST_F(IntersectorTest, SectionFactorsDefaultToOne) {
    EXPECT_EQ(flat->GetAccelerationFactor(), 1.0f);
    EXPECT_EQ(flat->GetCostFactor(), 1.0f);
    AddSection(flat, 2.0f, 3.0f);
    EXPECT_EQ(flat->GetAccelerationFactor(), 2.0f);
    EXPECT_EQ(flat->GetCostFactor(), 3.0f);
}

TEST_F(IntersectorTest, TheWorldModeRectIsTheSplinesExtentInWorldUnits) {
    // Set before the first frame, because the paths work out their rects and crossings when they
    // start.
    controller->projectedIntersections = false;
    Settle();
    EXPECT_NEAR(flat->screenRect.xMin(), -10.0f, 1e-3f);
    EXPECT_NEAR(flat->screenRect.xMax(), 10.0f, 1e-3f);
    EXPECT_EQ(CrossingsWith(flat, left).size(), 1u);
    // screenRect holds world units in this mode, but GetScreenRect still returns the extent in
    // pixels as the camera sees it.
    const Rect onScreen = flat->GetScreenRect();
    EXPECT_NEAR(onScreen.xMin(), ScreenOf({-10, 0, 0}).x, 0.5f);
}

}  // namespace
}  // namespace pathnet_test
