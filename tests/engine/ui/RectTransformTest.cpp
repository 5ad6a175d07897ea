/*
 * Checks where a RectTransform puts its rectangle, by numbers alone and with no pixels read. The
 * fixture fixes a 400 x 300 screen with one canvas; tests hang rectangles under it with Child and
 * compare corners worked out by hand. Others move the transform instead of the anchored position,
 * set a single offset, or tie the canvas to a camera and project the corners back to the screen.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class RectTransformTest : public testing_support::WorldTest {
protected:
    RectTransformTest() {
        Screen::SetResolution(400, 300, false);
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    }

    // Takes a component as parent, so rectangles can hang under the canvas or under each other.
    RectTransform* Child(Component* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 sizeDelta,
                         Vector2 anchoredPosition) {
        GameObject* go = GameObject::Create("Rect");
        go->transform()->SetParent(parent->transform(), false);
        auto* r = go->AddComponent<RectTransform>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->sizeDelta = sizeDelta;
        r->anchoredPosition = anchoredPosition;
        return r;
    }

    static void ExpectCorners(RectTransform* r, Vector2 min, Vector2 max, const char* name) {
        // No frame runs between setting the values and this call, so the corners have to be worked
        // out on request. Index 0 is the lower left, 2 the upper right.
        auto c = r->GetWorldCorners();
        EXPECT_NEAR(c[0].x, min.x, 1e-3f) << name;
        EXPECT_NEAR(c[0].y, min.y, 1e-3f) << name;
        EXPECT_NEAR(c[2].x, max.x, 1e-3f) << name;
        EXPECT_NEAR(c[2].y, max.y, 1e-3f) << name;
    }

    Canvas* canvas = nullptr;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // In the centred case the anchor is (200, 150) and the offset puts the pivot at (210, 170);
    // half of 100 x 50 to each side gives (160, 145) to (260, 195). Where the anchors are apart,
    // sizeDelta is added to their distance: 400 - 20 = 380 wide, 10 in from each side.
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        Vector2 min, max;  // world (screen) corners
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {160, 145}, {260, 195}},
        {"lower left, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {5, 5}, {5, 5}, {105, 55}},
        {"upper right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {40, 20}, {-4, -6}, {356, 274}, {396, 294}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20}, {390, 280}},
        {"stretched along x, anchored at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {0, 270}, {400, 300}},
    };
    for (const Case& c : cases) {
        RectTransform* r = Child(canvas, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
        ExpectCorners(r, c.min, c.max, c.name);
    }
}

TEST_F(RectTransformTest, AChildFollowsItsParentsRectangle) {
    RectTransform* parent = Child(canvas, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {50, 50});
    // Its right side sits on the parent's right edge, x = 250, and its height is the parent's 100
    // less 10, around y = 100. After the shrink the edge is at 150 and the height is 60 - 10 = 50
    // around y = 80.
    RectTransform* child = Child(parent, {1, 0}, {1, 1}, {1, 0.5f}, {20, -10}, {0, 0});
    ExpectCorners(child, {230, 55}, {250, 145}, "before");
    parent->sizeDelta = Vector2(100, 60);
    ExpectCorners(child, {130, 55}, {150, 105}, "after the parent shrank");
    EXPECT_EQ(child->anchoredPosition, Vector2(0, 0));
}

TEST_F(RectTransformTest, ATransformMovedDirectlyMovesTheAnchoredPosition) {
    RectTransform* r = Child(canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    // Settles the layout first, so that the move below changes a rectangle already in place.
    r->ForceUpdateRectTransforms();
    r->transform()->set_position(Vector3(120, 80, 0));
    Frames(1);
    EXPECT_EQ(r->anchoredPosition, Vector2(120, 80));
    EXPECT_EQ(r->transform()->position(), Vector3(120, 80, 0));
    r->anchoredPosition = Vector2(30, 40);
    Frames(1);
    EXPECT_EQ(r->transform()->position(), Vector3(30, 40, 0));
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    // The rectangle starts as (150, 125) to (250, 175). Offsets count from the anchor at (200,
    // 150): an offsetMin of (-60, -30) moves the lower left to (140, 120).
    struct Case {
        const char* name;
        bool setMin;
        Vector2 value;
        Vector2 min, max;
    } cases[] = {
        {"offsetMin", true, {-60, -30}, {140, 120}, {250, 175}},
        {"offsetMax", false, {80, 40}, {150, 125}, {280, 190}},
    };
    for (const Case& c : cases) {
        RectTransform* r = Child(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0});
        if (c.setMin)
            r->set_offsetMin(c.value);
        else
            r->set_offsetMax(c.value);
        ExpectCorners(r, c.min, c.max, c.name);
    }
}

TEST_F(RectTransformTest, ACameraCanvasCoversItsCamerasView) {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->set_position(Vector3(3, 1, -10));
    auto* camera = cam->AddComponent<Camera>();
    // The right half of the screen, so the canvas must span x from 200 to 400.
    camera->rect = Rect(0.5f, 0, 0.5f, 1);
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = Ref(camera);
    canvas->planeDistance = 20;
    RectTransform* full = Child(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* corner = Child(canvas, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {0, 0});
    canvas->UpdateLayout();
    auto c = full->GetWorldCorners();
    Vector3 lower = camera->WorldToScreenPoint(c[0]);
    Vector3 upper = camera->WorldToScreenPoint(c[2]);
    EXPECT_NEAR(lower.x, 200, 0.05f);
    EXPECT_NEAR(lower.y, 0, 0.05f);
    EXPECT_NEAR(upper.x, 400, 0.05f);
    EXPECT_NEAR(upper.y, 300, 0.05f);
    EXPECT_NEAR(lower.z, 20, 1e-3f);
    // Ten canvas units come out as ten pixels from the view's corner at (200, 0).
    Vector3 tip = camera->WorldToScreenPoint(corner->GetWorldCorners()[2]);
    EXPECT_NEAR(tip.x, 210, 0.05f);
    EXPECT_NEAR(tip.y, 10, 0.05f);
}

}  // namespace
