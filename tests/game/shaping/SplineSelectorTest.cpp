/*
 * Tests how touches choose, grab and release hills, from the press through the hold time or the
 * drag threshold to the walking lock that a grab takes and a release gives back. Choosing and
 * grabbing are separate states: GetGrabbedSpline can already name a hill while IsTouchDragging is
 * false and no lock is held. A touch's record also carries mayDrag, which is false when something
 * forbids the grab, such as a blocking collider, another finger or the player. The later suite
 * covers those refusals, and hills that are shadowed by a gliding one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/app/LevelAnalytics.h"
#include "game/framework/ShaderIds.h"
#include "game/pathnet/Intersector.h"
#include "game/shaping/ShapingScene.h"
#include "game/splines/ISplineOccupant.h"
#include "game/splines/SplineAttachedObject.h"

// A player that is not a walker but answers, as a walker does, for a spline
// it is about to reach.
class RouteAheadPlayer : public game::SplineAttachedObject, public game::ISplineOccupant {
    ENGINE_OBJECT(RouteAheadPlayer, game::SplineAttachedObject)
public:
    // Answers true for one spline and one value of nextOnly, so a test can tell which of the two
    // questions the selector asks. With nothing set in ahead, a real spline never matches.
    bool IsOnSpline(const engine::Component* component, bool nextOnly) const override {
        return component == ahead.get() && nextOnly == answersForNextOnly;
    }
    engine::Ref<game::Spline> ahead;
    bool answersForNextOnly = true;
};

ENGINE_REGISTER(RouteAheadPlayer) {}

namespace shaping_test {
namespace {

class SplineSelectorTest : public ShapingTest {
protected:
    // The drag threshold is 10 pixels at 96 dpi; half of it must be passed.
    static constexpr float kGrabMove = 6.0f;
};

TEST_F(SplineSelectorTest, AStillTouchChoosesTheHillAfterTheHoldTimeAndGrabsOnlyWhenItMoves) {
    Load({Hill("Hill")});
    auto* hill = Get<ShapeableHill>("Hill");
    BoundsLimits* handle = Handle("Hill");
    const Vector3 rest = handle->transform()->position();
    const Vector2 start = ScreenOf(rest);
    input.Down(0, start);
    // Five frames are 0.083 s and the next five bring it to 0.167 s, so the hold time of 0.15 s
    // runs out between the two checks. A frame spent on the press itself does not change that.
    input.Frames(5);
    EXPECT_EQ(selector->GetGrabbedSpline(0), nullptr) << "before the hold time nothing is chosen";
    input.Frames(5);
    EXPECT_EQ(selector->GetGrabbedSpline(0), hill) << "held for more than 0.15 s";
    EXPECT_FALSE(selector->IsTouchDragging(0));
    EXPECT_FALSE(hill->dragging);
    EXPECT_EQ(controller->walkingLockCount, 0) << "choosing takes no lock";
    EXPECT_EQ(handle->transform()->position(), rest);
    // Distance counts from where the touch began, not from the last frame: 4 pixels stay under the
    // 5 that must be passed, and 6 are enough.
    input.MoveTo(0, start + Vector2(0, 4));
    EXPECT_FALSE(selector->IsTouchDragging(0)) << "4 pixels from the start are not enough";
    input.MoveTo(0, start + Vector2(0, kGrabMove));
    EXPECT_TRUE(selector->IsTouchDragging(0));
    EXPECT_TRUE(hill->dragging);
    EXPECT_EQ(selector->GetGrabCount(), 1);
    input.Up(0, start + Vector2(0, kGrabMove));
    EXPECT_EQ(selector->GetTouch(0), nullptr);
    EXPECT_EQ(controller->walkingLockCount, 0);
}

TEST_F(SplineSelectorTest, TwoFingersShapeTwoHillsAtOnce) {
    // The hills span x from -8.5 to -0.5 and from 0.5 to 8.5, so they do not overlap and each
    // finger can reach only its own.
    Load({Hill("Left", -4.5f, 0.0f), Hill("Right", 4.5f, 0.5f)});
    auto* left = Get<ShapeableHill>("Left");
    auto* right = Get<ShapeableHill>("Right");
    const Vector2 a = ScreenOf(Handle("Left")->transform()->position());
    const Vector2 b = ScreenOf(Handle("Right")->transform()->position());
    // The touches are injected directly and followed by a single frame, so both fingers begin,
    // move and grab in the same frame. The driver's own calls would handle them one after the
    // other.
    InputInjector::Touch(0, TouchPhase::Began, a);
    InputInjector::Touch(1, TouchPhase::Began, b);
    input.Frames(1);
    InputInjector::Touch(0, TouchPhase::Moved, a + Vector2(0, kGrabMove));
    InputInjector::Touch(1, TouchPhase::Moved, b - Vector2(0, kGrabMove));
    input.Frames(1);
    EXPECT_EQ(selector->GetGrabbedSpline(0), left);
    EXPECT_EQ(selector->GetGrabbedSpline(1), right);
    EXPECT_TRUE(left->dragging);
    EXPECT_TRUE(right->dragging);
    EXPECT_EQ(controller->walkingLockCount, 2);
    for (int i = 1; i <= 5; ++i) {
        InputInjector::Touch(0, TouchPhase::Moved, a + Vector2(0, kGrabMove + 3.0f * float(i)));
        InputInjector::Touch(1, TouchPhase::Moved, b - Vector2(0, kGrabMove + 3.0f * float(i)));
        input.Frames(1);
    }
    // Only the 15 pixels after the grab move count, at 70 units per screen height: about 1.37
    // units. The left handle ends near 0.37 and the right one near -2.37, both inside their limits
    // of -3 to 2, so no limit distorts the result.
    const float step = 15.0f / 768.0f * 70.0f;
    EXPECT_NEAR(Handle("Left")->transform()->position().y, -1.0f + step, 1e-4f);
    EXPECT_NEAR(Handle("Right")->transform()->position().y, -1.0f - step, 1e-4f);
    InputInjector::Touch(0, TouchPhase::Ended, a + Vector2(0, 21));
    input.Frames(1);
    EXPECT_FALSE(left->dragging);
    EXPECT_TRUE(right->dragging);
    EXPECT_EQ(controller->walkingLockCount, 1);
    InputInjector::Touch(1, TouchPhase::Ended, b - Vector2(0, 21));
    input.Frames(1);
    EXPECT_EQ(controller->walkingLockCount, 0);
    // The grab count is a running total and does not fall when a hill is released, unlike the
    // walking lock count.
    EXPECT_EQ(selector->GetGrabCount(), 2);
}

// The level analytics only counts grabs: without it a hill is grabbed,
// dragged and let go as in any other level.
TEST_F(SplineSelectorTest, ALevelWithoutAnalyticsShapesHillsAsAnyOther) {
    Load({Hill("Hill")});
    // Removed after loading, so the level has started normally and only the grab itself has to do
    // without the analytics.
    Object::DestroyImmediate(Find("Game Controller")->GetComponent<game::LevelAnalytics>());
    ASSERT_EQ(game::LevelAnalytics::Instance(), nullptr);
    auto* hill = Get<ShapeableHill>("Hill");
    BoundsLimits* handle = Handle("Hill");
    const Vector2 start = ScreenOf(handle->transform()->position());
    input.Down(0, start);
    input.Frames(10);
    input.MoveTo(0, start + Vector2(0, kGrabMove));
    EXPECT_TRUE(selector->IsTouchDragging(0));
    EXPECT_TRUE(hill->dragging) << "the drag starts";
    // The selector keeps this count itself, so it still rises with the level analytics gone.
    EXPECT_EQ(selector->GetGrabCount(), 1);
    EXPECT_EQ(controller->walkingLockCount, 1);
    input.MoveTo(0, start + Vector2(0, kGrabMove + 15.0f), 5);
    EXPECT_GT(handle->transform()->position().y, -1.0f) << "the handle follows the touch";
    input.Up(0, start + Vector2(0, kGrabMove + 15.0f));
    EXPECT_FALSE(hill->dragging);
    EXPECT_EQ(selector->GetTouch(0), nullptr);
    EXPECT_EQ(controller->walkingLockCount, 0);
}

TEST_F(SplineSelectorTest, TheCoolDownBlocksAnImmediateRegrab) {
    Load({Hill("Hill")});
    auto* hill = Get<ShapeableHill>("Hill");
    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    // A whole press, grab and release. The release starts the cool-down that the second finger
    // then runs into.
    input.Drag(0, start, start + Vector2(0, kGrabMove), 1);
    EXPECT_FALSE(hill->dragging);
    EXPECT_EQ(selector->GetGrabCount(), 1);
    // Measured again, because the hill may not stand exactly where it did before the drag.
    const Vector2 again = ScreenOf(Handle("Hill")->transform()->position());
    input.Down(1, again);
    input.MoveTo(1, again + Vector2(0, kGrabMove));
    // With the press and the first move this makes about 22 frames, or 0.37 s, since the release.
    // The 15 further frames below bring it to about 0.62 s, past the cool-down.
    input.MoveTo(1, again + Vector2(0, 2 * kGrabMove), 20);
    EXPECT_FALSE(selector->IsTouchDragging(1)) << "within the cool-down, however long the touch moves";
    EXPECT_EQ(selector->GetGrabbedSpline(1), nullptr);
    // The search runs again every frame: past the cool-down the same touch grabs.
    input.MoveTo(1, again + Vector2(0, 3 * kGrabMove), 15);
    EXPECT_TRUE(selector->IsTouchDragging(1));
    EXPECT_TRUE(hill->dragging);
    input.Up(1, again + Vector2(0, 3 * kGrabMove));
    EXPECT_EQ(controller->walkingLockCount, 0);
}

TEST_F(SplineSelectorTest, TheScreenHeightLimitsDecideWhichTouchesChooseAHill) {
    struct Case {
        const char* name;
        // Touch offset from the handle (0, -1), in world units (10 units are
        // one screen height).
        Vector2 offset;
        float overrideDragFactor;
        bool chosen;
    } cases[] = {
        {"0.12 above the ridge", {0.0f, 1.2f}, -1.0f, false},
        {"0.12 below the ridge", {0.0f, -1.2f}, -1.0f, true},
        {"0.12 above with the override 0.2", {0.0f, 1.2f}, 0.2f, true},
        {"0.08 above", {0.0f, 0.8f}, -1.0f, true},
        {"0.12 above with the override 0, which falls back", {0.0f, 1.2f}, 0.0f, false},
        {"0.06 beside the left end", {-4.6f, -1.0f}, -1.0f, false},
        {"0.04 beside the left end", {-4.4f, -1.0f}, -1.0f, true},
        {"0.06 beside the middle", {0.6f, 0.0f}, -1.0f, true},
    };
    for (const Case& c : cases) {
        World fresh;
        Input::set_touchBuild(true);
        testing_support::TempContent own;
        InputDriver drive(fresh, kDt);
        // Loaded by hand rather than with LoadLevel, which would run the first frames before the
        // override could be set.
        const auto path = own.Write("scenes/level.scene.json", SceneText({Hill("Hill")}));
        LoadReport report;
        std::string fatal;
        ASSERT_TRUE(SceneFile::Load(path, fresh.activeScene(), report, fatal)) << fatal;
        // Set before the first frame, so everything that starts in it already sees the override.
        // The values -1 and 0 both leave the normal limit in force.
        Get<game::Intersector>("Hill")->overrideDragFactor = c.overrideDragFactor;
        drive.Frames(kSettleFrames);
        auto* chooser = SplineSelector::Instance();
        const Vector2 start = ScreenOf(Vector3(c.offset.x, -1.0f + c.offset.y, 0.0f));
        drive.Down(0, start);
        drive.MoveTo(0, start + Vector2(0, kGrabMove));
        EXPECT_EQ(chooser->IsTouchDragging(0), c.chosen) << c.name;
        drive.Up(0, start + Vector2(0, kGrabMove));
        EXPECT_EQ(GameController::Instance()->walkingLockCount, 0) << c.name;
        // The flag is set through a static call, so it is cleared between cases as the fixture's
        // destructor does between tests.
        GameController::set_SceneActive(false);
    }
}

TEST_F(SplineSelectorTest, ASecondFingerOnAHeldHillNeverGrabsIt) {
    Load({Hill("Hill")});
    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, kGrabMove));
    ASSERT_TRUE(selector->IsTouchDragging(0));
    // About half a unit to the right and 0.4 below the handle, which is still on the hill. The
    // refusal therefore comes from the first finger and not from a miss.
    const Vector2 second = start + Vector2(40, -30);
    input.Down(1, second);
    input.MoveTo(1, second + Vector2(0, kGrabMove));
    game::DragTouch* touch = selector->GetTouch(1);
    ASSERT_NE(touch, nullptr);
    EXPECT_FALSE(touch->mayDrag);
    // The record exists but names no hill. A hill blocked by the player is treated differently:
    // there the spline is set and only mayDrag is false.
    EXPECT_EQ(touch->spline, nullptr);
    EXPECT_EQ(controller->walkingLockCount, 1);
    EXPECT_TRUE(selector->IsGameObjectHeld(Get<Spline>("Hill")));
    input.Up(1, second);
    input.Up(0, start);
    EXPECT_EQ(controller->walkingLockCount, 0);
}

TEST_F(SplineSelectorTest, ReleaseAllReleasesOnlyGrabbedHillsInTouchOrder) {
    Load({Hill("Left", -4.5f, 0.0f), Hill("Right", 4.5f, 0.5f)});
    const Vector2 a = ScreenOf(Handle("Left")->transform()->position());
    const Vector2 b = ScreenOf(Handle("Right")->transform()->position());
    input.Down(0, a);
    input.Down(1, b);
    input.MoveTo(0, a + Vector2(0, kGrabMove));
    // Finger 1 stays still for longer than the hold time of 0.15 s and so chooses its hill without
    // grabbing it, while finger 0 is already dragging.
    input.Frames(10);
    ASSERT_TRUE(selector->IsTouchDragging(0));
    ASSERT_EQ(selector->GetGrabbedSpline(1), Get<ShapeableHill>("Right")) << "chosen by holding";
    EXPECT_EQ(selector->GetFirstPointerId(), 0);
    EXPECT_EQ(selector->GetFirstGrabbed(), Get<ShapeableHill>("Left"));
    selector->ReleaseAll();
    EXPECT_EQ(selector->GetTouch(0), nullptr);
    ASSERT_NE(selector->GetTouch(1), nullptr) << "a touch that only chose keeps its record";
    // The first pointer is the oldest touch that still has a record, grabbed or not. Finger 0 is
    // still down but has lost its record, so finger 1 moves up.
    EXPECT_EQ(selector->GetFirstPointerId(), 1);
    EXPECT_EQ(controller->walkingLockCount, 0);
    input.Up(1, b);
    // With no records left the id is -2. Finger 0, still down since ReleaseAll, has not been given
    // a new record.
    EXPECT_EQ(selector->GetFirstPointerId(), -2);
    EXPECT_EQ(selector->GetFirstGrabbed(), nullptr);
}

TEST_F(SplineSelectorTest, TheSixthTouchGetsNoRecord) {
    Load({Hill("Hill")});
    // At a height of 700 pixels the touches are about 5 units above the ridge, far out of reach.
    // They get records all the same, so the limit of five counts touches and not chosen hills.
    for (int finger = 0; finger < 6; ++finger)
        InputInjector::Touch(finger, TouchPhase::Began, Vector2(100.0f + 20.0f * float(finger), 700.0f));
    input.Frames(1);
    EXPECT_EQ(selector->touches.size(), 5u);
    EXPECT_EQ(selector->GetTouch(5), nullptr);
    EXPECT_FALSE(selector->CanTrackNewTouch());
    // Taking control away stops new records but not the removal of old ones: touches that end now
    // must still be cleared, or their places would stay occupied.
    controller->SetControlEnabled(false);
    for (int finger = 0; finger < 6; ++finger)
        InputInjector::Touch(finger, TouchPhase::Ended, Vector2(100.0f + 20.0f * float(finger), 700.0f));
    input.Frames(1);
    EXPECT_TRUE(selector->touches.empty());
    InputInjector::Touch(7, TouchPhase::Began, Vector2(10, 10));
    input.Frames(1);
    EXPECT_EQ(selector->GetTouch(7), nullptr) << "no records while control is taken";
}

}  // namespace
}  // namespace shaping_test

namespace shaping_test {
namespace {

// Pixels of travel that pass the drag threshold, of which 5 must be exceeded.
constexpr float kMove = 6.0f;

class SplineSelectorEdgeTest : public ShapingTest {};

TEST_F(SplineSelectorEdgeTest, ATouchOnTheShapingLayersNeverGrabs) {
    constexpr int kShapingLayer = 22;
    // The layer has to carry its name before the level loads, so that anything looking it up by
    // name at start finds it.
    LayerMask::SetLayerName(kShapingLayer, "Shaping");
    Physics::set_autoSyncTransforms(true);
    Load({Hill("Hill")});
    GameObject* blocker = GameObject::Create("Button");
    blocker->set_layer(kShapingLayer);
    // The box stands at z = -1, between the camera at -10 and the hill at 0. It is 76.8 pixels
    // wide and high on the screen, so the 20 pixel move below begins and ends on it.
    blocker->transform()->set_position({0, -1, -1});
    blocker->AddComponent<BoxCollider>()->set_size({1, 1, 0.2f});
    input.Frames(1);
    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, 20), 4);
    ASSERT_NE(selector->GetTouch(0), nullptr);
    EXPECT_FALSE(selector->GetTouch(0)->mayDrag);
    EXPECT_FALSE(selector->IsTouchDragging(0));
    input.Up(0, start);
    // Beside the button the same hill is grabbed.
    const Vector2 beside = ScreenOf(Vector3(2.0f, -1.5f, 0.0f));
    input.Down(1, beside);
    input.MoveTo(1, beside + Vector2(0, kMove));
    EXPECT_TRUE(selector->IsTouchDragging(1));
    input.Up(1, beside);
    // Layer names are set through a static call, so the name is taken back for the tests that
    // follow.
    LayerMask::SetLayerName(kShapingLayer, "");
}

TEST_F(SplineSelectorEdgeTest, AHillUnderThePlayerShowsItsBlockedLookAndIsNotGrabbed) {
    Load({Hill("Hill")});
    auto* mesh = Get<game::SplineMeshHill>("Hill");
    auto* player = Get<game::SplineAttachedObject>("Player");
    // Puts the player on the hill itself. The blocked look does not come from this alone: the
    // material still reads 0 until a touch tries to grab.
    player->SetSplineAndParameter(Get<Spline>("Hill"), 0.2f);
    const int stateA = game::ShaderIds::Get(game::ShaderIds::StateA);
    EXPECT_EQ(mesh->materials[0]->GetFloat(stateA), 0.0f);
    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, kMove));
    ASSERT_NE(selector->GetTouch(0), nullptr);
    EXPECT_EQ(selector->GetGrabbedSpline(0), Get<ShapeableHill>("Hill")) << "chosen, but it may not drag";
    EXPECT_FALSE(selector->GetTouch(0)->mayDrag);
    EXPECT_FALSE(selector->IsTouchDragging(0));
    EXPECT_EQ(mesh->materials[0]->GetFloat(stateA), 1.0f) << "the blocked look";
    EXPECT_TRUE(Get<ShapeableHill>("Hill")->highlighted);
    // Moving further does not turn the refused touch into a grab, even at three times the first
    // distance.
    input.MoveTo(0, start + Vector2(0, 3 * kMove), 3);
    EXPECT_FALSE(selector->IsTouchDragging(0));
    EXPECT_FALSE(selector->Release(0, start)) << "releasing a touch that only chose returns false";
    EXPECT_EQ(controller->walkingLockCount, 0);
    input.Up(0, start);
}

// The selector asks a player that can say so whether a hill lies on its way
// (the next spline of a switch counts); a hill on its way is chosen but never
// grabbed.
TEST_F(SplineSelectorEdgeTest, AHillThePlayerSaysItIsOnIsNotGrabbed) {
    struct Case {
        const char* name;
        bool hillAhead;
        bool answersForNextOnly;
        bool mayDrag;
    } cases[] = {
        {"the hill is the next spline", true, true, false},
        {"another spline is ahead", false, true, true},
        {"only the whole route counts the hill", true, false, true},
    };
    Load({Hill("Hill")});
    GameObject* playerObject = Get<game::SplineAttachedObject>("Player")->gameObject();
    Object::DestroyImmediate(playerObject->GetComponent<game::SplineAttachedObject>());
    // The new component replaces the plain one on the same object. The selector must then be told
    // through OnPlayerChanged, so that it asks this player and not the destroyed one.
    auto* player = playerObject->AddComponent<RouteAheadPlayer>();
    selector->OnPlayerChanged();
    const Vector2 start = ScreenOf(Handle("Hill")->transform()->position());
    int finger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case with another spline ahead uses an empty reference, which is enough because the
        // hill then fails the comparison. In the last case the player says yes only when nextOnly
        // is false, and the hill can be grabbed, so that answer does not block it.
        player->ahead = engine::Ref(c.hillAhead ? Get<Spline>("Hill") : nullptr);
        player->answersForNextOnly = c.answersForNextOnly;
        input.Down(finger, start);
        input.MoveTo(finger, start + Vector2(0, kMove));
        ASSERT_NE(selector->GetTouch(finger), nullptr);
        EXPECT_EQ(selector->GetTouch(finger)->mayDrag, c.mayDrag);
        EXPECT_EQ(selector->IsTouchDragging(finger), c.mayDrag);
        input.Up(finger, start);
        // Half a second for the cool-down of a hill that was grabbed in this case. Without it the
        // next case could be refused for the wrong reason.
        input.Frames(30);
        ++finger;
    }
}

TEST_F(SplineSelectorEdgeTest, ANearerHillThatIsGlidingShadowsTheOnesBehindIt) {
    HillSpec front = Hill("Front", 0.0f, 0.0f, "SnappingHill", "");
    // Further from the camera than Front, at z = 0.5 against 0, so the search meets Front first.
    HillSpec back = Hill("Back", 0.5f, 0.5f);
    Load({front, back});
    const Vector2 start = ScreenOf(Handle("Front")->transform()->position());
    input.Down(0, start);
    input.MoveTo(0, start + Vector2(0, kMove));
    // 15 pixels lift the handle about 1.37 units, to near 0.37. That is off the snap height of
    // -0.5, so the release has a distance to glide.
    input.MoveTo(0, start + Vector2(0, kMove + 15), 3);
    ASSERT_EQ(selector->GetGrabbedSpline(0), Get<ShapeableHill>("Front"));
    input.Up(0, start);
    auto* gliding = Get<SnappingHill>("Front");
    ASSERT_TRUE(gliding->snapTweenRunning);
    // Measured after the release, because the front hill is already on its way. The glide covers
    // about 0.87 units, and at 0.5 s for the full range of 5 it lasts about 0.09 s, or five
    // frames. The press and the move have to follow at once to meet it still running.
    const Vector2 between = ScreenOf(Handle("Front")->transform()->position()) + Vector2(5, -5);
    input.Down(1, between);
    input.MoveTo(1, between + Vector2(0, kMove));
    EXPECT_EQ(selector->GetGrabbedSpline(1), nullptr) << "the search stops on the gliding hill";
    EXPECT_FALSE(Get<ShapeableHill>("Back")->dragging);
    input.Up(1, between);
    // Lets the glide finish, since the front hill gives its walking lock back only then.
    input.Frames(60);
    EXPECT_EQ(controller->walkingLockCount, 0);
}

}  // namespace
}  // namespace shaping_test
