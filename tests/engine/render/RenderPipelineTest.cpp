#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/RenderDevice.h"
#include "support/OffscreenRender.h"

using namespace engine;

namespace {

class RenderPipelineTest : public testing_support::OffscreenRenderTest {};

// Notes the camera and renderer messages it receives.
class MessageProbe : public MonoBehaviour {
    ENGINE_OBJECT(MessageProbe, MonoBehaviour)
public:
    void OnPreCull() override { testing_support::Note("OnPreCull"); }
    void OnPreRender() override { testing_support::Note("OnPreRender"); }
    void OnPostRender() override { testing_support::Note("OnPostRender"); }
    void OnWillRenderObject() override { testing_support::Note("OnWillRenderObject"); }
    void OnBecameVisible() override { testing_support::Note("OnBecameVisible"); }
    void OnBecameInvisible() override { testing_support::Note("OnBecameInvisible"); }
};

ENGINE_REGISTER(MessageProbe) {}

TEST_F(RenderPipelineTest, AQuadLandsWhereTheCameraProjectsIt) {
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 quadPosition;
        Vector3 quadScale;
    };
    const Case cases[] = {
        {"perspective, centred", false, {0, 0, 0}, {1, 1, 1}},
        {"perspective, off to the upper right", false, {3, 2, 5}, {1.5f, 1.0f, 1}},
        {"orthographic, centred", true, {0, 0, 0}, {1, 1, 1}},
        {"orthographic, off to the lower left", true, {-4, -2.5f, 20}, {1.5f, 1.0f, 1}},
    };
    for (const Case& c : cases) {
        World fresh;
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* camera = MakeCamera({0, 0, -10}, c.orthographic, Color::blue());
        MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()), c.quadPosition, c.quadScale);
        fresh.Step(1.0f / 60.0f);
        Vector3 p = c.quadPosition, s = c.quadScale;
        EXPECT_TRUE(Near(PixelAt(camera, p), Color::red())) << c.name << ": centre";
        // Just inside each corner is the quad; just outside it, the background.
        for (Vector3 corner : {Vector3(-1, -1, 0), Vector3(1, 1, 0), Vector3(-1, 1, 0), Vector3(1, -1, 0)}) {
            Vector3 inside = p + Vector3::Scale(corner, s * 0.8f), outside = p + Vector3::Scale(corner, s * 1.25f);
            EXPECT_TRUE(Near(PixelAt(camera, inside), Color::red())) << c.name << ": inside " << corner.x << ","
                                                                      << corner.y;
            EXPECT_TRUE(Near(PixelAt(camera, outside), Color::blue())) << c.name << ": outside " << corner.x << ","
                                                                       << corner.y;
        }
    }
}

TEST_F(RenderPipelineTest, ACameraFacingAwayOrAQuadBehindDrawsNothing) {
    Camera* camera = MakeCamera({0, 0, -10}, false, Color::blue());
    Renderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()), {0, 0, -20});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::blue()));
    EXPECT_FALSE(quad->isVisible()) << "culled: it lies behind the camera";
    camera->transform()->set_eulerAngles({0, 180, 0});
    Frames(1);
    EXPECT_TRUE(quad->isVisible());
    // Seen from behind, the quad's back face is culled.
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::blue()));
}

TEST_F(RenderPipelineTest, CamerasDrawInDepthOrderAndClearByTheirFlags) {
    struct Case {
        const char* name;
        float firstDepth;
        CameraClearFlags secondClear;
        Color expectedCorner;  // where no quad is
        Color expectedCentre;
    };
    // The first camera clears to blue and sees a red quad; the second (depth
    // 0) clears to green and sees nothing.
    const Case cases[] = {
        {"second on top, clearing colour", -1, CameraClearFlags::SolidColor, Color::green(), Color::green()},
        {"second below, clearing colour", 1, CameraClearFlags::SolidColor, Color::blue(), Color::red()},
        {"second on top, clearing depth only", -1, CameraClearFlags::Depth, Color::blue(), Color::red()},
        {"second on top, clearing nothing", -1, CameraClearFlags::Nothing, Color::blue(), Color::red()},
        {"second on top, skybox clears as colour", -1, CameraClearFlags::Skybox, Color::green(), Color::green()},
    };
    for (const Case& c : cases) {
        World fresh;
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* first = MakeCamera({0, 0, -10}, false, Color::blue());
        first->depth = c.firstDepth;
        Camera* second = MakeCamera({0, 0, -10}, false, Color::green());
        second->clearFlags = c.secondClear;
        second->cullingMask = 0;
        MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
        fresh.Step(1.0f / 60.0f);
        EXPECT_TRUE(Near(Pixel(1, 1), c.expectedCorner)) << c.name;
        EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), c.expectedCentre)) << c.name;
    }
}

TEST_F(RenderPipelineTest, AViewportRectLimitsClearAndDrawing) {
    Camera* below = MakeCamera({0, 0, -10}, false, Color::blue());
    below->depth = -1;
    below->cullingMask = 0;
    Camera* left = MakeCamera({0, 0, -10}, true, Color::green());
    left->rect = Rect(0, 0, 0.5f, 1);
    MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()), {0, 0, 0}, {0.5f, 0.5f, 1});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(2, 2), Color::green()));
    EXPECT_TRUE(Near(Pixel(kWidth - 3, 2), Color::blue())) << "outside the viewport";
    // The quad is centred in the left camera's own half.
    EXPECT_TRUE(Near(Pixel(kWidth / 4, kHeight / 2), Color::red()));
}

TEST_F(RenderPipelineTest, TheCullingMaskPicksLayers) {
    Camera* camera = MakeCamera({0, 0, -10}, false, Color::blue());
    Renderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    quad->gameObject()->set_layer(9);
    camera->cullingMask = ~(1 << 9);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::blue()));
    camera->cullingMask = 1 << 9;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::red()));
}

TEST_F(RenderPipelineTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    MakeCamera({0, 0, -10}, false, Color::blue());
    Renderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    quad->set_enabled(false);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::blue()));
    quad->set_enabled(true);
    quad->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::blue()));
    quad->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::red()));
}

// Two half-transparent quads over a black background, both covering the
// centre: the one drawn last counts twice as much.
Color Blend(Color under, Color over) { return over * 0.5f + (under * 0.5f) * 0.5f; }

TEST_F(RenderPipelineTest, TransparentQueuesDrawBackToFrontAfterHigherQueuesWait) {
    struct Case {
        const char* name;
        bool orthographic;
        TransparencySortMode mode;
        int redQueue;
        Vector3 redPosition, greenPosition;
        Color expected;
    };
    const Color red(1, 0, 0, 0.5f), green(0, 1, 0, 0.5f);
    const Case cases[] = {
        {"nearer red on top", false, TransparencySortMode::Default, 3000, {0, 0, 0}, {0, 0, 2}, Blend(green, red)},
        {"nearer green on top", false, TransparencySortMode::Default, 3000, {0, 0, 2}, {0, 0, 0}, Blend(red, green)},
        {"a higher queue draws last though farther", false, TransparencySortMode::Default, 3100, {0, 0, 2},
         {0, 0, 0}, Blend(green, red)},
        // Red lies deeper along the view but nearer the camera's position.
        {"orthographic sorts by view depth", true, TransparencySortMode::Default, 3000, {0, 0, 2}, {9, 0, 1},
         Blend(red, green)},
        {"perspective sorting on an orthographic camera", true, TransparencySortMode::Perspective, 3000, {0, 0, 2},
         {9, 0, 1}, Blend(green, red)},
    };
    for (const Case& c : cases) {
        World fresh;
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* camera = MakeCamera({0, 0, -10}, c.orthographic, Color::black());
        camera->transparencySortMode = c.mode;
        Material* redMaterial = MakeMaterial("Unlit/Transparent Color", red);
        redMaterial->set_renderQueue(c.redQueue);
        MakeQuadObject(redMaterial, c.redPosition, {20, 20, 1});
        MakeQuadObject(MakeMaterial("Unlit/Transparent Color", green), c.greenPosition, {20, 20, 1});
        fresh.Step(1.0f / 60.0f);
        EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), c.expected, 3)) << c.name;
    }
}

TEST_F(RenderPipelineTest, OpaqueDrawsBeforeTransparentWhateverTheOrderOfCreation) {
    MakeCamera({0, 0, -10}, false, Color::black());
    // A transparent quad in front, made first; the opaque one behind it.
    MakeQuadObject(MakeMaterial("Unlit/Transparent Color", Color(1, 0, 0, 0.5f)), {0, 0, 0}, {3, 3, 1});
    MakeQuadObject(MakeMaterial("Unlit/Color", Color::blue()), {0, 0, 1}, {3, 3, 1});
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color(0.5f, 0, 0.5f), 3));
}

TEST_F(RenderPipelineTest, CameraAndRendererMessagesArriveInTheirOrder) {
    Camera* camera = MakeCamera();
    camera->gameObject()->AddComponent<MessageProbe>();
    Renderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    quad->gameObject()->AddComponent<MessageProbe>();
    Frames(1);
    EXPECT_EQ(testing_support::Journal(),
              (std::vector<std::string>{"OnPreCull", "OnWillRenderObject", "OnPreRender", "OnPostRender",
                                        "OnBecameVisible"}));
    testing_support::Journal().clear();
    quad->transform()->set_position({0, 0, -50});
    Frames(1);
    EXPECT_EQ(testing_support::Journal(),
              (std::vector<std::string>{"OnPreCull", "OnPreRender", "OnPostRender", "OnBecameInvisible"}));
}

TEST_F(RenderPipelineTest, SubMeshesDrawWithTheirOwnMaterials) {
    MakeCamera({0, 0, -10}, false, Color::black());
    auto* mesh = world.Create<Mesh>("Two halves");
    mesh->set_vertices({{-1, -1, 0}, {0, -1, 0}, {-1, 1, 0}, {0, 1, 0}, {1, -1, 0}, {1, 1, 0}});
    mesh->set_subMeshCount(2);
    mesh->SetTriangles(std::vector<int>{0, 2, 1, 2, 3, 1}, 0);
    mesh->SetTriangles(std::vector<int>{1, 3, 4, 3, 5, 4}, 1);
    GameObject* go = GameObject::Create("Halves");
    go->transform()->set_localScale({2, 2, 1});
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->sharedMaterials = {MakeMaterial("Unlit/Color", Color::red()), MakeMaterial("Unlit/Color", Color::green())};
    Frames(1);
    Camera* camera = Camera::allCameras().front();
    EXPECT_TRUE(Near(PixelAt(camera, {-1, 0, 0}), Color::red()));
    EXPECT_TRUE(Near(PixelAt(camera, {1, 0, 0}), Color::green()));
}

TEST_F(RenderPipelineTest, WithoutADeviceCamerasStillCullAndSendMessages) {
    RenderDevice::Shutdown();
    MakeCamera();
    Renderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    quad->gameObject()->AddComponent<MessageProbe>();
    Frames(1);
    EXPECT_TRUE(quad->isVisible());
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"OnWillRenderObject", "OnBecameVisible"}));
    std::vector<Color32> pixels;
    EXPECT_FALSE(RenderDevice::ReadPixels(0, 0, 1, 1, pixels));
    std::string error;
    ASSERT_TRUE(RenderDevice::StartHeadless(error)) << error;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::red())) << "GPU copies are made again";
}

}  // namespace
