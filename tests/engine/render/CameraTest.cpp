/*
 * Pins down the geometry and bookkeeping of Camera: how world, screen and viewport points and rays
 * convert into each other, how the pixel rect and aspect follow the Screen, which camera counts as
 * main, and what copying and scene files carry over. Expected values are worked out by hand from
 * the default lens (60 degrees vertical field of view, orthographic size 5, near plane 0.3, far
 * plane 1000), so changing a default breaks several tests at once. Screen size is shared state
 * that the projections read, so tests that depend on it set it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Compares each component on its own, not the distance between the points. A failure is reported
// at these lines rather than at the caller, so `what` has to tell which check it was.
void ExpectNear(const Vector3& expected, const Vector3& actual, float tolerance, const std::string& what) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

class CameraTest : public testing_support::WorldTest {
protected:
    // With no pose given, the camera sits at the origin and looks down world +z. Angles are in
    // degrees.
    Camera* MakeCamera(const char* name = "Camera", Vector3 position = {}, Vector3 euler = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPositionAndRotation(position, Quaternion::Euler(euler));
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectsOntoTheScreenAsTheEngineDefinesIt) {
    Screen::SetResolution(1024, 768, false);
    Camera* cam = MakeCamera();
    // Half the height of the view 10 units ahead: 10 * tan(30°), about 5.77. Half the width is 4/3
    // of that on a 1024x768 screen, about 7.70.
    const float halfHeight = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 world;
        Vector3 screen;
    };
    // Screen points count pixels from the lower left with y upwards, and z is the distance in
    // front of the camera. In the orthographic cases the depth of 3, 7 or 50 does not move x and
    // y: half the height is 5 at any distance, half the width 5 * 4/3.
    const Case cases[] = {
        {"perspective centre", false, {0, 0, 10}, {512, 384, 10}},
        {"perspective top edge", false, {0, halfHeight, 10}, {512, 768, 10}},
        {"perspective right edge", false, {halfHeight * 1024.0f / 768.0f, 0, 10}, {1024, 384, 10}},
        {"perspective lower left", false, {-halfHeight * 1024.0f / 768.0f, -halfHeight, 10}, {0, 0, 10}},
        {"orthographic centre", true, {0, 0, 3}, {512, 384, 3}},
        {"orthographic top right", true, {5.0f * 1024.0f / 768.0f, 5, 7}, {1024, 768, 7}},
        {"orthographic lower edge", true, {0, -5, 50}, {512, 0, 50}},
    };
    for (const Case& c : cases) {
        // One camera serves all cases, so this switch must take effect on the very next
        // projection.
        cam->orthographic = c.orthographic;
        ExpectNear(c.screen, cam->WorldToScreenPoint(c.world), 1e-2f, c.name);
    }
}

TEST_F(CameraTest, WorldScreenAndViewportRoundTrips) {
    Screen::SetResolution(800, 600, false);
    struct Case {
        const char* name;
        bool orthographic;
        // Degrees for a perspective camera, half the view height in world units for an
        // orthographic one.
        float fovOrSize;
        Rect rect;
        Vector3 position;
        Vector3 euler;
    };
    const Case cases[] = {
        {"perspective full screen", false, 60, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 0}},
        {"perspective right half, turned", false, 45, {0.5f, 0, 0.5f, 1}, {3, 4, -5}, {20, 30, 0}},
        {"perspective inset, rolled", false, 75, {0.1f, 0.2f, 0.3f, 0.5f}, {-2, 1, 0}, {-10, 200, 15}},
        {"orthographic full screen", true, 5, {0, 0, 1, 1}, {0, 10, 0}, {90, 0, 0}},
        {"orthographic lower band, turned", true, 12, {0, 0, 1, 0.25f}, {1, 2, 3}, {35, -40, 5}},
    };
    // The last offset lies outside some of the views on purpose. At depth 0.8 a 60-degree lens
    // sees only 0.8 * tan(30°) = 0.46 upwards, so y = 0.75 projects above the screen. The round
    // trip holds only if projection does not clamp to the visible area.
    const Vector3 offsets[] = {{0, 0, 10}, {1.5f, -0.5f, 4}, {-3, 2, 25}, {0.25f, 0.75f, 0.8f}};
    for (const Case& c : cases) {
        Camera* cam = MakeCamera(c.name, c.position, c.euler);
        cam->orthographic = c.orthographic;
        if (c.orthographic)
            cam->orthographicSize = c.fovOrSize;
        else
            cam->fieldOfView = c.fovOrSize;
        cam->rect = c.rect;
        for (const Vector3& offset : offsets) {
            // Points in front of the camera, in its own frame.
            Vector3 world = cam->transform()->TransformPoint(offset);
            std::string what = std::string(c.name) + " at offset z " + std::to_string(offset.z);

            Vector3 screen = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(offset.z, screen.z, 1e-3f) << what << ": screen z is the distance in front";
            ExpectNear(world, cam->ScreenToWorldPoint(screen), 2e-3f, what + ": screen");

            Vector3 viewport = cam->WorldToViewportPoint(world);
            ExpectNear(world, cam->ViewportToWorldPoint(viewport), 2e-3f, what + ": viewport");
            // The two 2D spaces must also agree with each other directly, without going through
            // the world.
            ExpectNear(screen, cam->ViewportToScreenPoint(viewport), 1e-2f, what + ": viewport to screen");
            ExpectNear(viewport, cam->ScreenToViewportPoint(screen), 1e-4f, what + ": screen to viewport");

            Ray ray = cam->ScreenPointToRay(screen);
            Vector3 toPoint = world - ray.origin;
            // Length of the part of `toPoint` that runs along the ray; this needs a direction of
            // unit length. Taking that part away leaves the perpendicular distance from the point
            // to the ray, which should be near zero. The sign check rules out a ray that points
            // backwards.
            float along = Vector3::Dot(toPoint, ray.direction);
            EXPECT_GT(along, 0.0f) << what;
            EXPECT_NEAR(0.0f, (toPoint - ray.direction * along).magnitude(), 2e-3f) << what << ": ray misses";
        }
        // Destroyed at once, so the cameras of earlier cases do not pile up in the world.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ViewportIsRelativeToTheCameraRect) {
    Screen::SetResolution(1000, 500, false);
    Camera* cam = MakeCamera();
    // On 1000x500 this covers x from 500 to 1000 and y from 100 to 400. Its centre is 500 + 250 =
    // 750 and 100 + 150 = 250, which is where a point straight ahead lands.
    cam->rect = Rect(0.5f, 0.2f, 0.5f, 0.6f);
    EXPECT_EQ(Rect(500, 100, 500, 300), cam->pixelRect());
    EXPECT_EQ(500, cam->pixelWidth());
    EXPECT_EQ(300, cam->pixelHeight());
    EXPECT_FLOAT_EQ(500.0f / 300.0f, cam->aspect());
    // The lower left corner of the rect, not of the screen, is viewport (0, 0), and z passes
    // through unchanged.
    ExpectNear({0, 0, 2}, cam->ScreenToViewportPoint({500, 100, 2}), 1e-6f, "lower left of the rect");
    ExpectNear({1, 1, 2}, cam->ScreenToViewportPoint({1000, 400, 2}), 1e-6f, "upper right of the rect");
    ExpectNear({750, 250, 10}, cam->WorldToScreenPoint({0, 0, 10}), 1e-3f, "the view centre");
}

TEST_F(CameraTest, PixelRectIsClampedToTheScreenAndWholePixels) {
    Screen::SetResolution(1024, 768, false);
    Camera* cam = MakeCamera();
    struct Case {
        const char* name;
        Rect rect;
        Rect pixels;
    };
    // Clamping moves the edges and does not shift the rect: from -0.5 to 0.5 leaves 0 to 0.5, so
    // 512 pixels. A third of 1024 is 341.33 and becomes 341. A rect fully outside ends at the
    // screen's edge with zero width but keeps its height.
    const Case cases[] = {
        {"full", {0, 0, 1, 1}, {0, 0, 1024, 768}},
        {"off the left", {-0.5f, 0, 1, 1}, {0, 0, 512, 768}},
        {"past the top", {0, 0.5f, 1, 1}, {0, 384, 1024, 384}},
        {"a third", {0, 0, 1.0f / 3.0f, 1}, {0, 0, 341, 768}},
        {"outside", {2, 0, 1, 1}, {1024, 0, 0, 768}},
    };
    for (const Case& c : cases) {
        cam->rect = c.rect;
        EXPECT_EQ(c.pixels, cam->pixelRect()) << c.name;
    }
    // The way back divides by the screen size: 256/1024 and 192/768 are both 0.25.
    cam->set_pixelRect(Rect(256, 192, 512, 384));
    EXPECT_EQ(Rect(0.25f, 0.25f, 0.5f, 0.5f), cam->rect);
}

TEST_F(CameraTest, MatricesFollowTheOpenGlConventions) {
    Screen::SetResolution(1024, 768, false);
    // A yaw of 90 degrees turns +z into +x, so (11, 2, 3) is 10 units straight ahead of (1, 2, 3).
    Camera* cam = MakeCamera("Camera", {1, 2, 3}, {0, 90, 0});
    // Turned to look down world +x: a point ahead is at view -z.
    ExpectNear({0, 0, -10}, cam->worldToCameraMatrix().MultiplyPoint3x4({11, 2, 3}), 1e-4f, "ahead");
    ExpectNear({11, 2, 3}, cam->cameraToWorldMatrix().MultiplyPoint3x4({0, 0, -10}), 1e-4f, "back");
    EXPECT_EQ(Matrix4x4::Perspective(60, 1024.0f / 768.0f, 0.3f, 1000), cam->projectionMatrix());
    cam->orthographic = true;
    // The size is half the height, so half the width is 5 * 4/3, about 6.67.
    float w = 5.0f * 1024.0f / 768.0f;
    EXPECT_EQ(Matrix4x4::Ortho(-w, w, -5, 5, 0.3f, 1000), cam->projectionMatrix());
    // The transform's scale does not stretch the view.
    cam->transform()->set_localScale({2, 3, 4});
    // If the local z scale of 4 were applied, the point would land at -2.5 instead of -10.
    ExpectNear({0, 0, -10}, cam->worldToCameraMatrix().MultiplyPoint3x4({11, 2, 3}), 1e-4f, "scaled");
}

TEST_F(CameraTest, RaysStartOnTheNearPlane) {
    Screen::SetResolution(1024, 768, false);
    Camera* cam = MakeCamera("Camera", {0, 1, -10});
    // The z of 123 has no effect: the ray starts on the near plane, at -10 + 0.3 = -9.7.
    Ray centre = cam->ScreenPointToRay({512, 384, 123});
    ExpectNear({0, 1, -10 + 0.3f}, centre.origin, 1e-4f, "perspective origin");
    ExpectNear({0, 0, 1}, centre.direction, 1e-5f, "perspective direction");
    Ray corner = cam->ViewportPointToRay({1, 1, 0});
    // The direction through the upper right corner at depth 1: half the width, half the height and
    // 1, normalized. The camera is not turned, so view and world axes agree.
    Vector3 expected =
        Vector3(std::tan(30.0f * Mathf::Deg2Rad) * 1024.0f / 768.0f, std::tan(30.0f * Mathf::Deg2Rad), 1).normalized();
    ExpectNear(expected, corner.direction, 1e-5f, "perspective corner");

    cam->orthographic = true;
    // The left edge of the screen shifts the origin by half the view width, about -6.67, where a
    // perspective camera would tilt the direction instead.
    Ray side = cam->ScreenPointToRay({0, 384, 0});
    ExpectNear({-5.0f * 1024.0f / 768.0f, 1, -10 + 0.3f}, side.origin, 1e-3f, "orthographic origin");
    ExpectNear({0, 0, 1}, side.direction, 1e-5f, "orthographic rays are parallel");
}

TEST_F(CameraTest, AspectFollowsThePixelRectUntilSet) {
    Screen::SetResolution(1024, 768, false);
    Camera* cam = MakeCamera();
    // An explicit aspect replaces the 4/3 of the screen and also reaches the projection matrix,
    // until ResetAspect drops it.
    cam->set_aspect(2.0f);
    EXPECT_FLOAT_EQ(2.0f, cam->aspect());
    EXPECT_EQ(Matrix4x4::Perspective(60, 2.0f, 0.3f, 1000), cam->projectionMatrix());
    cam->ResetAspect();
    // Resized after the reset, so 600/800 = 0.75 shows that the aspect is derived from the current
    // screen again and not from the one at the time of the reset.
    Screen::SetResolution(600, 800, false);
    EXPECT_FLOAT_EQ(0.75f, cam->aspect());
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(nullptr, Camera::main());
    Camera* other = MakeCamera("Other");
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(nullptr, Camera::main()) << "untagged cameras are not main";
    first->gameObject()->set_tag("MainCamera");
    second->gameObject()->set_tag("MainCamera");
    // With two enabled candidates, the one made and tagged first wins.
    EXPECT_EQ(first, Camera::main());
    first->set_enabled(false);
    EXPECT_EQ(second, Camera::main());
    // Deactivating the object takes its camera out just as disabling the component does.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(nullptr, Camera::main());
    // The list ignores tags: the untagged camera is in it although it can't be main.
    EXPECT_EQ(std::vector<Camera*>{other}, Camera::allCameras());
    first->set_enabled(true);
    EXPECT_EQ(first, Camera::main());
    EXPECT_EQ((std::vector<Camera*>{other, first}), Camera::allCameras());
    Object::DestroyImmediate(first->gameObject());
    // The destroyed camera is gone at once and `second` is still inactive, which leaves only
    // `other`.
    EXPECT_EQ(1, Camera::allCamerasCount());
    std::vector<Camera*> all;
    Camera::GetAllCameras(all);
    EXPECT_EQ(std::vector<Camera*>{other}, all);
}

TEST_F(CameraTest, EachWorldHasItsOwnCameras) {
    MakeCamera("Outer")->gameObject()->set_tag("MainCamera");
    {
        // Constructing a world makes it the one the static Camera calls look at; its destruction
        // at the closing brace hands that role back to the outer world.
        World inner;
        EXPECT_EQ(nullptr, Camera::main());
        EXPECT_EQ(0, Camera::allCamerasCount());
    }
    EXPECT_EQ("Outer", Camera::main()->name());
}

TEST_F(CameraTest, CopyFromTakesSettingsPoseAndLayer) {
    // The settings are chosen to differ from the defaults, for example 33 against 60 degrees and
    // near plane 1 against 0.3, so a field that CopyFrom skips is noticed.
    Camera* source = MakeCamera("Source", {1, 2, 3}, {10, 20, 30});
    source->gameObject()->set_layer(5);
    source->orthographic = true;
    source->orthographicSize = 7;
    source->fieldOfView = 33;
    source->nearClipPlane = 1;
    source->farClipPlane = 50;
    source->rect = Rect(0.1f, 0.2f, 0.3f, 0.4f);
    source->depth = 4;
    // A mask with only layer 3 in it, kept different from the object's own layer 5 so the two
    // can't be mixed up.
    source->cullingMask = 1 << 3;
    source->clearFlags = CameraClearFlags::SolidColor;
    source->backgroundColor = Color::red();
    source->transparencySortMode = TransparencySortMode::Orthographic;
    source->set_aspect(1.5f);
    Camera* copy = MakeCamera("Copy");
    copy->CopyFrom(source);
    EXPECT_TRUE(copy->orthographic);
    EXPECT_FLOAT_EQ(7, copy->orthographicSize);
    EXPECT_FLOAT_EQ(33, copy->fieldOfView);
    EXPECT_FLOAT_EQ(1, copy->nearClipPlane);
    EXPECT_FLOAT_EQ(50, copy->farClipPlane);
    EXPECT_EQ(source->rect, copy->rect);
    EXPECT_FLOAT_EQ(4, copy->depth);
    EXPECT_EQ(1 << 3, copy->cullingMask);
    EXPECT_EQ(CameraClearFlags::SolidColor, copy->clearFlags);
    EXPECT_EQ(Color::red(), copy->backgroundColor);
    EXPECT_EQ(TransparencySortMode::Orthographic, copy->transparencySortMode);
    // The override itself has to be copied; the rect and screen alone would give another aspect.
    EXPECT_FLOAT_EQ(1.5f, copy->aspect());
    ExpectNear({1, 2, 3}, copy->transform()->position(), 1e-6f, "position");
    // Compared by the angle between them, because a quaternion and its negation describe the same
    // rotation.
    EXPECT_TRUE(Quaternion::Angle(source->transform()->rotation(), copy->transform()->rotation()) < 1e-3f);
    EXPECT_EQ(5, copy->gameObject()->layer());
    // The name belongs to the object and is not taken over.
    EXPECT_EQ("Copy", copy->gameObject()->name());
}

// A camera keeps its matrices between projections; after any change it must
// project exactly as a camera that never projected before.
TEST_F(CameraTest, KeptMatricesFollowEveryChangeOfPoseAndLens) {
    Screen::SetResolution(1024, 768, false);
    GameObject* rig = GameObject::Create("Rig");
    Camera* cam = MakeCamera("Kept", {0, 1, -10}, {5, 10, 0});
    cam->transform()->SetParent(rig->transform());
    // aspect() returns a number whether it was set or derived, so the test keeps track itself of
    // whether an override is in force.
    bool aspectSet = false;
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The changes add up, so their order matters. Field of view is changed while the lens is still
    // perspective and the orthographic size only after the switch, since each would otherwise
    // leave the projection as it was. The reset needs the aspect set before it.
    const Case cases[] = {
        {"unchanged", [] {}},
        {"moved",
         [&] {
             cam->transform()->set_position({0.5f, 1, -9});
         }},
        {"turned", [&] { cam->transform()->set_rotation(Quaternion::Euler(0, 30, 0)); }},
        {"parent moved",
         [&] {
             rig->transform()->set_position({3, 0, 0});
         }},
        {"parent turned", [&] { rig->transform()->set_rotation(Quaternion::Euler(0, 0, 15)); }},
        {"field of view", [&] { cam->fieldOfView = 45; }},
        {"near plane", [&] { cam->nearClipPlane = 0.5f; }},
        {"far plane", [&] { cam->farClipPlane = 80; }},
        {"orthographic", [&] { cam->orthographic = true; }},
        {"orthographic size", [&] { cam->orthographicSize = 3; }},
        {"camera rect", [&] { cam->rect = Rect(0, 0, 0.5f, 1); }},
        {"screen resized", [] { Screen::SetResolution(640, 640, false); }},
        {"aspect set",
         [&] {
             cam->set_aspect(2.0f);
             aspectSet = true;
         }},
        {"aspect reset",
         [&] {
             cam->ResetAspect();
             aspectSet = false;
         }},
        {"perspective again", [&] { cam->orthographic = false; }},
        {"moved back",
         [&] {
             cam->transform()->set_position({0, 1, -10});
         }},
    };
    // Compares bits, not values: == would let 0 and -0 pass as equal.
    auto same = [](const Matrix4x4& a, const Matrix4x4& b) {
        for (int k = 0; k < 16; ++k) {
            const float x = a[k], y = b[k];
            if (std::memcmp(&x, &y, sizeof(float)) != 0) return false;
        }
        return true;
    };
    const Vector3 probe{1.5f, -0.5f, 4.0f};
    for (const Case& c : cases) {
        (void)cam->WorldToScreenPoint(probe);
        // The projection just before this gives the camera matrices to keep; without it there
        // would be nothing that could go stale.
        c.change();
        // A second camera on the same object sees the same pose, bit for
        // bit, with nothing kept (copying the pose would set it again).
        Camera* fresh = cam->gameObject()->AddComponent<Camera>();
        fresh->orthographic = cam->orthographic;
        fresh->orthographicSize = cam->orthographicSize;
        fresh->fieldOfView = cam->fieldOfView;
        fresh->nearClipPlane = cam->nearClipPlane;
        fresh->farClipPlane = cam->farClipPlane;
        fresh->rect = cam->rect;
        // Set only while an override is in force; otherwise the second camera must derive its
        // aspect from the rect and screen by itself.
        if (aspectSet) fresh->set_aspect(cam->aspect());
        EXPECT_TRUE(same(fresh->worldToCameraMatrix(), cam->worldToCameraMatrix())) << c.name;
        EXPECT_TRUE(same(fresh->projectionMatrix(), cam->projectionMatrix())) << c.name;
        const Vector3 expected = fresh->WorldToScreenPoint(probe), kept = cam->WorldToScreenPoint(probe);
        EXPECT_EQ(0, std::memcmp(&expected, &kept, sizeof(Vector3))) << c.name;
        // Removes only the added component. Its object also carries the camera under test, which
        // the next case still needs.
        Object::DestroyImmediate(fresh);
    }
}

TEST_F(CameraTest, SceneFilesNameFieldsAndEnumsAsTheEngineDoes) {
    Camera* cam = MakeCamera();
    SerializeContext context;
    const TypeInfo& type = Camera::StaticType();
    const char* fields[] = {"clearFlags",    "backgroundColor",     "cullingMask",  "orthographic", "orthographicSize",
                            "fieldOfView",   "nearClipPlane",       "farClipPlane", "rect",         "depth",
                            "targetTexture", "transparencySortMode"};
    for (const char* name : fields) EXPECT_NE(nullptr, type.FindField(name)) << name;
    // The enum is set and read back by its name, not its number.
    type.FindField("clearFlags")->set(static_cast<Object*>(cam), Value("Depth"), context);
    EXPECT_EQ(CameraClearFlags::Depth, cam->clearFlags);
    EXPECT_EQ(Value("Depth"), type.FindField("clearFlags")->get(static_cast<const Object*>(cam), context));
    // The numbers are fixed as well, so reordering the enum fails here.
    EXPECT_EQ(int64_t(CameraClearFlags::Skybox), 1);
    EXPECT_EQ(int64_t(CameraClearFlags::SolidColor), 2);
    EXPECT_EQ(int64_t(CameraClearFlags::Nothing), 4);
}

}  // namespace
