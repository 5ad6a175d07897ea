/*
 * Pins down when drawing a rectangle depends on a main camera. The calls run first in a world
 * without one and then once after a tagged camera has been added.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/app/ScreenRectGizmo.h"
#include "game/framework/Exceptions.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ScreenRectGizmo;

namespace {

class ScreenRectGizmoTest : public testing_support::WorldTest {};

TEST_F(ScreenRectGizmoTest, NeedsTheMainCameraOnlyForScreenRectanglesAndTheNearPlane) {
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_NO_THROW(ScreenRectGizmo::DrawRect(true, Rect(0, 0, 1, 1), 5));
    EXPECT_THROW(ScreenRectGizmo::DrawRect(true, Rect(0, 0, 1, 1), infinity), game::NullReferenceError);
    EXPECT_THROW(ScreenRectGizmo::DrawRect(false, Rect(0, 0, 10, 10), 5), game::NullReferenceError);
    // The two inputs that threw above, a false first argument and an infinite depth, are now
    // passed together.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    EXPECT_NO_THROW(ScreenRectGizmo::DrawRect(false, Rect(0, 0, 10, 10), infinity));
}

}  // namespace
