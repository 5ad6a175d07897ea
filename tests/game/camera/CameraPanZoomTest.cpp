// Pan and pinch zoom with scripted fingers on the 1024x768 test screen: the
// camera starts at (0, 0, -10) with the default limits (z from -30 to -5).
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "game/camera/CameraPanZoom.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using engine::Input;
using engine::InputInjector;
using engine::TouchPhase;
using game::CameraPanZoom;
using game::Intersector;

constexpr float kWidth = 1024.0f;
constexpr float kHeight = 768.0f;

class CameraPanZoomTest : public CameraTest {
public:
    CameraPanZoomTest() {
        Input::set_touchBuild(true);
        panZoom = camera->gameObject()->AddComponent<CameraPanZoom>();
        Frames(1);
    }

    // One frame in which the finger does what it says.
    void Finger(int id, TouchPhase phase, float x, float y) {
        InputInjector::Touch(id, phase, Vector2(x, y));
        Frames(1);
    }
    // Two fingers change together, in one frame.
    void Fingers(TouchPhase phase, Vector2 first, Vector2 second) {
        InputInjector::Touch(0, phase, first);
        InputInjector::Touch(1, phase, second);
        Frames(1);
    }
    // Two fingers at y = 384, `from` pixels apart, spread to `to` pixels
    // apart, and lifted.
    void Pinch(float from, float to) {
        const float mid = kWidth / 2;
        Fingers(TouchPhase::Began, {mid - from / 2, 384}, {mid + from / 2, 384});
        Fingers(TouchPhase::Moved, {mid - to / 2, 384}, {mid + to / 2, 384});
        Fingers(TouchPhase::Ended, {mid - to / 2, 384}, {mid + to / 2, 384});
    }
    // One finger pressed at the centre, moved by the steps in pixels, one
    // frame each, and held there.
    void Drag(const std::vector<Vector2>& steps) {
        Vector2 at(kWidth / 2, kHeight / 2);
        Finger(0, TouchPhase::Began, at.x, at.y);
        for (Vector2 step : steps) {
            at += step;
            Finger(0, TouchPhase::Moved, at.x, at.y);
        }
        held = at;
    }

    CameraPanZoom* panZoom = nullptr;
    Vector2 held;
};

TEST_F(CameraPanZoomTest, APinchChangesTheDepthWithinTheLimits) {
    struct Case {
        const char* name;
        float pinchFactor;
        float fromPixels, toPixels;
        float z;
    } cases[] = {
        // 200 px more between the fingers is 0.1953 of the width: half of it.
        {"spreading moves the camera out by half the growth", 0.5f, 200, 400, -10.0f - 0.5f * 200 / kWidth},
        {"closing the fingers moves it in", 0.5f, 400, 200, -10.0f + 0.5f * 200 / kWidth},
        {"spread far: held at the far limit", 200.0f, 100, 900, -30.0f},
        {"closed far: held at the near limit", 200.0f, 900, 100, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform()->set_position({0, 0, -10});
        panZoom->pinchFactor = c.pinchFactor;
        Pinch(c.fromPixels, c.toPixels);
        EXPECT_NEAR(CameraPosition().z, c.z, 1e-4f);
        Frames(2);
    }
}

TEST_F(CameraPanZoomTest, ADragPansWithTheFingerWithinTheZoomScaledLimits) {
    panZoom->smoothing = 1.0f;
    panZoom->dragFactor = 100.0f;
    struct Case {
        const char* name;
        float z;  // set by a pinch first, when not -10
        Vector2 step;
        Vector2 camera;
    } cases[] = {
        {"a small drag follows the finger", -10.0f, {51.2f, 38.4f}, {5.0f, 5.0f}},
        {"until the first pinch the whole limits hold: right", -10.0f, {400, 0}, {11.14f, 0.0f}},
        {"and left", -10.0f, {-400, 0}, {-12.05f, 0.0f}},
        {"the vertical limits", -10.0f, {0, -380}, {0.0f, -28.2f}},
        {"fully zoomed out there is no sideways pan", -30.0f, {400, 38.4f}, {0.0f, 5.0f}},
        {"half way out, half the pan limits", -17.5f, {400, 0}, {11.14f * 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform()->set_position({0, 0, -10});
        panZoom->target = Vector2();
        if (c.z != -10.0f) {
            // Closing the fingers by 40 px moves in by 40 / 1024 x 100: from
            // the far limit, spread first.
            panZoom->pinchFactor = 200.0f;
            Pinch(100, 900);
            panZoom->pinchFactor = (c.z + 30.0f) * kWidth / 40.0f;
            Pinch(140, 100);
            ASSERT_NEAR(CameraPosition().z, c.z, 1e-3f);
            Frames(1);
        }
        Drag({c.step});
        EXPECT_NEAR(CameraPosition().x, c.camera.x, 1e-3f);
        EXPECT_NEAR(CameraPosition().y, c.camera.y, 1e-3f);
        Finger(0, TouchPhase::Ended, held.x, held.y);
        Frames(40);
    }
}

TEST_F(CameraPanZoomTest, AReleasedPanGlidesThreeTimesTheLastMoveFurther) {
    panZoom->smoothing = 1.0f;
    panZoom->dragFactor = 10.0f;
    // 0.05 of the width each frame is 0.5 units.
    Drag({{51.2f, 0}, {51.2f, 0}});
    EXPECT_NEAR(CameraPosition().x, 1.0f, 1e-4f);
    Finger(0, TouchPhase::Ended, held.x + 51.2f, held.y);
    // The release's own move, times the glide factor: 1.0 + 0.5 x 3.
    EXPECT_NEAR(panZoom->target.x, 2.5f, 1e-4f);
    Frames(15);
    EXPECT_LT(CameraPosition().x, 2.5f);
    Frames(30);
    EXPECT_NEAR(CameraPosition().x, 2.5f, 1e-4f);
}

TEST_F(CameraPanZoomTest, AFlickEndsBeyondTheZoomScaledLimitsButWithinTheWholeOnes) {
    panZoom->smoothing = 1.0f;
    panZoom->dragFactor = 10.0f;
    panZoom->pinchFactor = 200.0f;
    Pinch(100, 900);
    panZoom->pinchFactor = 12.5f * kWidth / 40.0f;
    Pinch(140, 100);
    ASSERT_NEAR(CameraPosition().z, -17.5f, 1e-3f);
    Drag({{400, 0}, {300, 0}});
    EXPECT_NEAR(CameraPosition().x, 11.14f * 0.5f, 1e-3f);
    Finger(0, TouchPhase::Ended, held.x + 300, held.y);
    Frames(40);
    EXPECT_NEAR(CameraPosition().x, 11.14f, 1e-3f);
}

TEST_F(CameraPanZoomTest, APressDuringAGlideStopsItWhereItIs) {
    panZoom->smoothing = 1.0f;
    panZoom->dragFactor = 10.0f;
    Drag({{51.2f, 0}});
    Finger(0, TouchPhase::Ended, held.x + 102.4f, held.y);
    Frames(5);
    Finger(0, TouchPhase::Began, 300, 300);
    const float stopped = CameraPosition().x;
    EXPECT_GT(stopped, 0.5f);
    EXPECT_LT(stopped, 3.5f);
    Frames(40);
    EXPECT_FLOAT_EQ(CameraPosition().x, stopped);
    Finger(0, TouchPhase::Ended, 300, 300);
}

TEST_F(CameraPanZoomTest, LiftingOneFingerOfAPinchDoesNotMakeThePanJump) {
    panZoom->smoothing = 1.0f;
    panZoom->dragFactor = 10.0f;
    Fingers(TouchPhase::Began, {300, 384}, {700, 384});
    Fingers(TouchPhase::Moved, {200, 384}, {700, 384});
    // The first finger stays and drives the pan; its move during the pinch
    // does not count.
    Finger(1, TouchPhase::Ended, 700, 384);
    const Vector3 before = CameraPosition();
    Finger(0, TouchPhase::Moved, 200, 384);
    EXPECT_NEAR(CameraPosition().x, before.x, 1e-5f);
    Finger(0, TouchPhase::Moved, 251.2f, 384);
    EXPECT_NEAR(CameraPosition().x, before.x + 0.5f, 1e-4f);
}

// Crossings are found on screen: two paths at different depths cross at
// another place once the camera has moved sideways.
TEST_F(CameraPanZoomTest, CrossingsAreRebuiltOnceThePannedCameraComesToRest) {
    panZoom->smoothing = 1.0f;
    panZoom->dragFactor = 10.0f;
    Intersector* flat = Flat("Flat", 0, 0);
    Intersector* upright = Upright("Upright", 5);
    Settle();
    ASSERT_EQ(CrossingsWith(flat, upright).size(), 1u);
    EXPECT_NEAR(CrossingsWith(flat, upright)[0], 0.5f, 1e-3f);

    // A tap does not move the camera: nothing is rebuilt, so crossings that
    // were taken away stay away.
    flat->ClearIntersections();
    Finger(0, TouchPhase::Began, 500, 300);
    Finger(0, TouchPhase::Ended, 500, 300);
    Frames(40);
    EXPECT_TRUE(CrossingsWith(flat, upright).empty());

    // A pan by 2 units: the far path's crossing moves along the near one,
    // from x = 0 to 2 - 2 x 10 / 15, once the glide has ended.
    Drag({{102.4f, 0}, {102.4f, 0}});
    EXPECT_TRUE(CrossingsWith(flat, upright).empty()) << "still panning";
    Finger(0, TouchPhase::Ended, held.x, held.y);
    Frames(40);
    ASSERT_NEAR(CameraPosition().x, 2.0f, 1e-4f);
    ASSERT_EQ(CrossingsWith(flat, upright).size(), 1u);
    EXPECT_NEAR(CrossingsWith(flat, upright)[0], 0.5f + (2.0f - 20.0f / 15.0f) / 10.0f, 1e-3f);
}

TEST_F(CameraPanZoomTest, WideScreensTakeTheWideLimits) {
    struct Case {
        const char* name;
        int width, height;
        float nearLimit;
    } cases[] = {
        {"4:3 takes the plain limits", 1024, 768, -6.0f},
        {"16:9 takes the wide ones", 1280, 720, -4.0f},
        {"16:10 too", 1280, 800, -4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputInjector::Resize(c.width, c.height);
        Frames(1);
        auto* other = camera->gameObject()->AddComponent<CameraPanZoom>();
        other->zoomLimits = {-30, -6};
        other->zoomLimitsWide = {-30, -4};
        Frames(1);
        EXPECT_FLOAT_EQ(other->activeZoomLimits.y, c.nearLimit);
        Object::Destroy(other);
        Frames(1);
    }
}

}  // namespace
}  // namespace camera_test
