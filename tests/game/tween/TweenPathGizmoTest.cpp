/*
 * Checks how a gizmo component draws a four-node path, by handing it a canvas that counts lines
 * instead of painting them. The component's fields are set directly, then a visible and a hidden
 * draw each get a fresh canvas, so the second count starts from zero.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/tween/TweenPathGizmo.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class CountingCanvas : public PathGizmoCanvas {
public:
    Color color() const override { return color_; }
    void set_color(const Color& value) override { color_ = value; }
    void DrawLine(const Vector3&, const Vector3&) override {
        ++lines;
        lastColor = color_;
    }
    int lines = 0;
    Color lastColor;

private:
    Color color_ = Color::white();
};

class TweenPathGizmoTest : public testing_support::WorldTest {};

TEST_F(TweenPathGizmoTest, DrawsItsNodesInItsColourUnlessHidden) {
    auto* gizmo = GameObject::Create("Path")->AddComponent<TweenPathGizmo>();
    EXPECT_EQ(gizmo->nodes.size(), 2u);
    EXPECT_EQ(gizmo->color, Color::magenta());
    EXPECT_EQ(gizmo->resolution, 50);
    gizmo->nodes = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    gizmo->resolution = 5;

    CountingCanvas canvas;
    gizmo->Draw(canvas);
    // Two red handles of the cubic Bezier, then five lines a node.
    EXPECT_EQ(canvas.lines, 2 + 20);
    // The canvas starts white, so magenta here shows that the gizmo set its colour before the
    // curve, which comes after the red handles.
    EXPECT_EQ(canvas.lastColor, Color::magenta());

    gizmo->isHidden = true;
    CountingCanvas hidden;
    gizmo->Draw(hidden);
    EXPECT_EQ(hidden.lines, 0);
}

}  // namespace
}  // namespace game
