/*
 * Renders small scenes offscreen and reads pixels back to check projection, culling, camera order,
 * sorting, image effects, replacement shaders and hooks. Flat-coloured quads make the expected
 * pixel values easy to derive. The component classes either note their callbacks in a shared
 * journal, which tests compare as a list, or start extra rendering from inside a callback. Each
 * case that builds its own World has to attach the device and set the resolution again before it
 * renders. Two tests detach the device to see what still runs without drawing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/GL.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderHooks.h"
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

// An image effect that blits through its material and notes its label.
class BlitEffect : public MonoBehaviour {
    ENGINE_OBJECT(BlitEffect, MonoBehaviour)
public:
    Material* material = nullptr;
    std::string label;
    // Grows by one entry per call and is not cleared, so while the effect runs every frame, entry
    // i belongs to frame i. The tests only compare these pointers.
    std::vector<RenderTexture*> sources;
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override {
        // A null destination stands for the screen, which is what the last effect of a chain
        // receives.
        testing_support::Note(label + (destination ? " to a texture" : " to the screen"));
        sources.push_back(source);
        Graphics::Blit(source, destination, material);
    }
};

ENGINE_REGISTER(BlitEffect) {}

// Renders a second camera with a replacement shader from the first camera's
// OnPreRender, into the second camera's texture, as a mask pass does.
class MaskPass : public MonoBehaviour {
    ENGINE_OBJECT(MaskPass, MonoBehaviour)
public:
    Camera* passCamera = nullptr;
    Shader* replacement = nullptr;
    void OnPreRender() override {
        // The active buffers are kept and bound again at the end. Without that, the rest of the
        // outer camera's drawing would land in the mask texture.
        RenderBuffer color = Graphics::activeColorBuffer(), depth = Graphics::activeDepthBuffer();
        Graphics::SetRenderTarget(passCamera->targetTexture.get());
        // The test sets the pass camera to clear nothing, so the mask of the previous frame has to
        // be wiped here.
        GL::Clear(true, true, Color::black());
        passCamera->RenderWithShader(replacement, "Mask");
        Graphics::SetRenderTarget(color, depth);
    }
};

ENGINE_REGISTER(MaskPass) {}

// Defines a shader on the first request for its name and reuses it later, when the body passed in
// is ignored; one name must therefore go with one body. The material is new on each call and is
// created in the current World.
Material* EffectMaterial(const char* shader, const char* body) {
    static std::map<std::string, Shader*> defined;
    // A reference into the map: a new name starts as null, and the assignment below stores the
    // shader in that same slot.
    Shader*& s = defined[shader];
    if (!s) s = testing_support::OffscreenRenderTest::DefineEffectShader(shader, body);
    return World::current().Create<Material>(s);
}

// Turns (0.2, 0.4, 0.6) into (0.8, 0.6, 0.4) and keeps alpha.
Material* Invert() {
    return EffectMaterial("Test/Invert", R"(
void main() { vec4 c = texture(_MainTex, v_uv); out_Color = vec4(1.0 - c.rgb, c.a); }
)");
}

// Does not commute with Invert, which lets a pixel reveal the order of the effects. From (0.2,
// 0.4, 0.6), inverting first gives (1, 0.6, 0.4), while inverting last gives (0, 0.6, 0.4).
Material* RedToOne() {
    return EffectMaterial("Test/RedToOne", R"(
void main() { vec4 c = texture(_MainTex, v_uv); out_Color = vec4(1.0, c.g, c.b, c.a); }
)");
}

// A shader like Unlit/Color carrying the tag Mask = `value`.
Shader* MaskTagged(const char* name, const char* value) {
    ShaderSource source = Shader::Find("Unlit/Color")->source();
    source.name = name;
    // Replaces the whole tag list of this local copy, so a RenderType tag does not carry over. The
    // replacement test relies on that to tell these shaders from Unlit/Color.
    source.tags = {{"Mask", value}};
    return Shader::Define(source);
}

// Pass 0 (Mask = A) draws green; pass 1 (Mask = B) draws the object's own
// colour; the shader says RenderType = Opaque for both.
Shader* MaskReplacement() {
    ShaderSource source = Shader::Find("Unlit/Color")->source();
    source.name = "Test/MaskReplacement";
    source.tags = {{"RenderType", "Opaque"}};
    // Both passes start as copies of the first pass of Unlit/Color. Only the green one gets
    // another fragment stage, so the two cover the same pixels.
    ShaderPass green = source.passes[0];
    green.fragment = "void main() { out_Color = vec4(0.0, 1.0, 0.0, 1.0); }\n";
    green.tags = {{"Mask", "A"}};
    ShaderPass own = source.passes[0];
    own.tags = {{"Mask", "B"}};
    source.passes = {green, own};
    return Shader::Define(source);
}

// Compares the drawn quad with the camera's own projection, since PixelAt finds the pixel for a
// world position through that camera. Both projections are tried with the quad centred and off
// centre.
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
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* camera = MakeCamera({0, 0, -10}, c.orthographic, Color::blue());
        MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()), c.quadPosition, c.quadScale);
        fresh.Step(1.0f / 60.0f);
        Vector3 p = c.quadPosition, s = c.quadScale;
        EXPECT_TRUE(Near(PixelAt(camera, p), Color::red())) << c.name << ": centre";
        // Just inside each corner is the quad; just outside it, the background.
        for (Vector3 corner : {Vector3(-1, -1, 0), Vector3(1, 1, 0), Vector3(-1, 1, 0), Vector3(1, -1, 0)}) {
            // The corners lie at p plus or minus s, so 0.8 falls inside the quad and 1.25 beyond
            // it. For a scale of 1.5 by 1 the probes are 1.2 and 1.875 away in x, and 0.8 and 1.25
            // in y.
            Vector3 inside = p + Vector3::Scale(corner, s * 0.8f), outside = p + Vector3::Scale(corner, s * 1.25f);
            EXPECT_TRUE(Near(PixelAt(camera, inside), Color::red()))
                << c.name << ": inside " << corner.x << "," << corner.y;
            EXPECT_TRUE(Near(PixelAt(camera, outside), Color::blue()))
                << c.name << ": outside " << corner.x << "," << corner.y;
        }
    }
}

// Keeps two reasons for an empty picture apart. At first the quad lies outside the view and
// isVisible is false; after the camera turns round it is in view, yet its back face still leaves
// the pixel blue.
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
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* first = MakeCamera({0, 0, -10}, false, Color::blue());
        // The second camera keeps depth 0. At -1 the first camera draws before it and can be
        // cleared over; at 1 it draws afterwards and covers the second one's green.
        first->depth = c.firstDepth;
        Camera* second = MakeCamera({0, 0, -10}, false, Color::green());
        second->clearFlags = c.secondClear;
        // With no layers to draw, the second camera affects the picture through its clear alone.
        second->cullingMask = 0;
        MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
        fresh.Step(1.0f / 60.0f);
        EXPECT_TRUE(Near(Pixel(1, 1), c.expectedCorner)) << c.name;
        EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), c.expectedCentre)) << c.name;
    }
}

TEST_F(RenderPipelineTest, AViewportRectLimitsClearAndDrawing) {
    Camera* below = MakeCamera({0, 0, -10}, false, Color::blue());
    // The lower depth makes this camera fill the whole screen blue first. What is blue afterwards
    // was not touched by the left camera's clear.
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
    // Layer 9 is bit 1 << 9, or 512. This mask holds all bits but that one and the next mask holds
    // only that one, so the two frames must give opposite results.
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
    // Brings the quad back to show that the blue pixels came from the two switches and not from a
    // quad that could not be seen anyway.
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
    // On black, the upper colour counts 0.5 and the lower 0.25. Blend(green, red) is thus (0.5,
    // 0.25, 0) and the reverse order (0.25, 0.5, 0), far enough apart for the tolerance of 3.
    const Color red(1, 0, 0, 0.5f), green(0, 1, 0, 0.5f);
    // In the last two cases the camera is at z = -10, red at (0, 0, 2) and green at (9, 0, 1). By
    // view depth red is 12 away and green 11, so green is drawn last and ends on top. By distance
    // from the camera's position red is still 12 away, but green is the square root of 81 + 121,
    // about 14.2, so red ends on top.
    const Case cases[] = {
        {"nearer red on top", false, TransparencySortMode::Default, 3000, {0, 0, 0}, {0, 0, 2}, Blend(green, red)},
        {"nearer green on top", false, TransparencySortMode::Default, 3000, {0, 0, 2}, {0, 0, 0}, Blend(red, green)},
        {"a higher queue draws last though farther",
         false,
         TransparencySortMode::Default,
         3100,
         {0, 0, 2},
         {0, 0, 0},
         Blend(green, red)},
        // Red lies deeper along the view but nearer the camera's position.
        {"orthographic sorts by view depth",
         true,
         TransparencySortMode::Default,
         3000,
         {0, 0, 2},
         {9, 0, 1},
         Blend(red, green)},
        {"perspective sorting on an orthographic camera",
         true,
         TransparencySortMode::Perspective,
         3000,
         {0, 0, 2},
         {9, 0, 1},
         Blend(green, red)},
    };
    for (const Case& c : cases) {
        World fresh;
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* camera = MakeCamera({0, 0, -10}, c.orthographic, Color::black());
        camera->transparencySortMode = c.mode;
        Material* redMaterial = MakeMaterial("Unlit/Transparent Color", red);
        redMaterial->set_renderQueue(c.redQueue);
        // The large scale makes each quad reach 20 units to either side, so the green one still
        // covers the centre when it stands at x = 9.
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
    // Red at alpha 0.5 over solid blue leaves half of each. Any other mix would mean that the blue
    // was not yet there when the red was blended.
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color(0.5f, 0, 0.5f), 3));
}

// Both objects carry the same kind of probe, but the camera's gets the camera messages and the
// quad's the renderer messages, so a single journal shows how the two interleave.
TEST_F(RenderPipelineTest, CameraAndRendererMessagesArriveInTheirOrder) {
    Camera* camera = MakeCamera();
    camera->gameObject()->AddComponent<MessageProbe>();
    Renderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    quad->gameObject()->AddComponent<MessageProbe>();
    Frames(1);
    // OnWillRenderObject falls between OnPreCull and OnPreRender, so the visible objects are known
    // before the camera starts to draw. The change of visibility is told only after the camera is
    // done.
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"OnPreCull", "OnWillRenderObject", "OnPreRender",
                                                                    "OnPostRender", "OnBecameVisible"}));
    testing_support::Journal().clear();
    // Moves the quad out of view. It no longer gets OnWillRenderObject, and its last message
    // reports that it became invisible.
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
    // Sub-mesh 0 is the half from x = -1 to 0 and sub-mesh 1 the half from 0 to 1; they share the
    // middle vertices 1 and 3. The entry of sharedMaterials at the same index colours each half.
    mesh->SetTriangles(std::vector<int>{0, 2, 1, 2, 3, 1}, 0);
    mesh->SetTriangles(std::vector<int>{1, 3, 4, 3, 5, 4}, 1);
    GameObject* go = GameObject::Create("Halves");
    // Doubles the mesh, so the halves span -2 to 0 and 0 to 2, and the probes at x = -1 and 1 hit
    // their middles.
    go->transform()->set_localScale({2, 2, 1});
    go->AddComponent<MeshFilter>()->sharedMesh = Ref(mesh);
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->sharedMaterials = {Ref(MakeMaterial("Unlit/Color", Color::red())),
                                 Ref(MakeMaterial("Unlit/Color", Color::green()))};
    Frames(1);
    Camera* camera = Camera::allCameras().front();
    EXPECT_TRUE(Near(PixelAt(camera, {-1, 0, 0}), Color::red()));
    EXPECT_TRUE(Near(PixelAt(camera, {1, 0, 0}), Color::green()));
}

// Culling and messages must not depend on a device, because behaviour that reacts to visibility
// has to work without drawing as well.
TEST_F(RenderPipelineTest, WithoutADeviceCamerasStillCullAndSendMessages) {
    RenderDevice::Detach(world);
    MakeCamera();
    Renderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    quad->gameObject()->AddComponent<MessageProbe>();
    Frames(1);
    EXPECT_TRUE(quad->isVisible());
    // Only the quad carries a probe, so the camera's own messages do not show up in this list.
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"OnWillRenderObject", "OnBecameVisible"}));
    std::vector<Color32> pixels;
    EXPECT_FALSE(RenderDevice::ReadPixels(0, 0, 1, 1, pixels));
    Device()->Attach(world);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::red())) << "GPU copies are made again";
}

TEST_F(RenderPipelineTest, WithoutADeviceImageEffectsStillRunOnPooledTextures) {
    RenderDevice::Detach(world);
    Camera* camera = MakeCamera({0, 0, -10}, false, Color(0.2f, 0.4f, 0.6f, 1));
    auto* first = camera->gameObject()->AddComponent<BlitEffect>();
    first->label = "first";
    first->material = Invert();
    auto* second = camera->gameObject()->AddComponent<BlitEffect>();
    second->label = "second";
    second->material = RedToOne();
    Frames(3);
    // Three frames with two effects each give six notes.
    EXPECT_EQ(testing_support::Journal().size(), 6u);
    ASSERT_EQ(first->sources.size(), 3u);
    // The first and third frames are compared, so a texture that went back to the pool has to be
    // handed out again in the same role.
    EXPECT_EQ(first->sources[0], first->sources[2]) << "the pool serves the same texture each frame";
    EXPECT_EQ(second->sources[0], second->sources[2]);
    // The second effect reads what the first has written, so the two sources are in use together
    // and must not be one texture.
    EXPECT_NE(first->sources[0], second->sources[0]);
    // The pooled textures were first used without a device. The next frame must still give the
    // full chain: inverted to (0.8, 0.6, 0.4), then red set to 1.
    Device()->Attach(world);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color(1, 0.6f, 0.4f, 1))) << "GPU storage is made on first use";
}

TEST_F(RenderPipelineTest, ImageEffectsChainInComponentOrder) {
    struct Case {
        const char* name;
        bool invertFirst;
        bool firstEnabled;
        Rect rect;
        Color expected;
        std::vector<std::string> journal;
    };
    const Rect whole(0, 0, 1, 1), leftHalf(0, 0, 0.5f, 1);
    // All cases start from a clear to (0.2, 0.4, 0.6). Where both effects run, only the red
    // channel tells the order. With the first disabled, RedToOne alone gives (1, 0.4, 0.6) and
    // writes straight to the screen.
    const Case cases[] = {
        {"invert, then red to one",
         true,
         true,
         whole,
         Color(1, 0.6f, 0.4f, 1),
         {"first to a texture", "second to the screen"}},
        {"red to one, then invert",
         false,
         true,
         whole,
         Color(0, 0.6f, 0.4f, 1),
         {"first to a texture", "second to the screen"}},
        {"the first disabled", true, false, whole, Color(1, 0.4f, 0.6f, 1), {"second to the screen"}},
        {"in the left half of the screen",
         true,
         true,
         leftHalf,
         Color(1, 0.6f, 0.4f, 1),
         {"first to a texture", "second to the screen"}},
    };
    for (const Case& c : cases) {
        World fresh;
        Device()->Attach(fresh);
        // The journal is shared by the cases, so the notes of the previous one must go first.
        testing_support::Journal().clear();
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* camera = MakeCamera({0, 0, -10}, false, Color(0.2f, 0.4f, 0.6f, 1));
        camera->rect = c.rect;
        auto* first = camera->gameObject()->AddComponent<BlitEffect>();
        first->label = "first";
        first->material = c.invertFirst ? Invert() : RedToOne();
        first->set_enabled(c.firstEnabled);
        auto* second = camera->gameObject()->AddComponent<BlitEffect>();
        second->label = "second";
        second->material = c.invertFirst ? RedToOne() : Invert();
        fresh.Step(1.0f / 60.0f);
        // This pixel and the next lie in the left half and belong to the camera in every case. The
        // third lies in the right half, which stays black when the camera's rect covers only the
        // left.
        EXPECT_TRUE(Near(Pixel(2, 2), c.expected)) << c.name;
        EXPECT_TRUE(Near(Pixel(kWidth / 2 - 2, kHeight - 2), c.expected)) << c.name;
        Color right = c.rect.width < 1 ? Color::black() : c.expected;
        EXPECT_TRUE(Near(Pixel(kWidth - 2, kHeight / 2), right)) << c.name << ": outside the camera";
        EXPECT_EQ(testing_support::Journal(), c.journal) << c.name;
    }
}

TEST_F(RenderPipelineTest, ACameraWithATargetTextureDrawsIntoItAndNotTheScreen) {
    // The size of 32 by 16 differs from a square, so the aspect of 2 below shows that the camera
    // follows its target. Pixel (16, 8) is then the middle of the texture.
    RenderTexture* target = RenderTexture::New(32, 16, 24);
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::blue());
    camera->targetTexture = Ref(target);
    MakeQuadObject(MakeMaterial("Unlit/Color", Color::red()));
    EXPECT_EQ(camera->pixelWidth(), 32);
    EXPECT_EQ(camera->pixelHeight(), 16);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    Frames(1);
    EXPECT_TRUE(target->IsCreated());
    EXPECT_TRUE(Near(TexturePixel(target, 16, 8), Color::red()));
    EXPECT_TRUE(Near(TexturePixel(target, 1, 1), Color::blue()));
    // The only camera draws into the texture, so the quad must not show up on the screen.
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::black())) << "the screen stays uncovered";
}

TEST_F(RenderPipelineTest, AReplacementPassDrawsOnlyTheTaggedObjects) {
    struct Case {
        const char* name;
        const char* tag;
        Color a, b, untagged;
    };
    const Color background = Color::black();
    // The object's tag value selects the replacement pass with the same value: A gives green, B
    // the object's own yellow. An empty tag replaces every shader and runs both passes, so the
    // later one leaves the object's own colour. RenderType is found only on Unlit/Color, where it
    // again matches both passes and leaves white. A tag that no object has draws nothing.
    const Case cases[] = {
        {"by the mask tag", "Mask", Color::green(), Color::yellow(), background},
        {"no tag: everything, with every pass", "", Color::red(), Color::yellow(), Color::white()},
        {"a tag only the untagged shader has", "RenderType", background, background, Color::white()},
        {"a tag nobody has", "Nothing", background, background, background},
    };
    Shader* replacement = MaskReplacement();
    Shader* taggedA = MaskTagged("Test/MaskA", "A");
    Shader* taggedB = MaskTagged("Test/MaskB", "B");
    for (const Case& c : cases) {
        World fresh;
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        Camera* camera = MakeCamera({0, 0, -10}, true, background);
        // The disabled camera renders only through the explicit RenderWithShader call, and this
        // World is not stepped at all.
        camera->set_enabled(false);
        camera->targetTexture = Ref(RenderTexture::New(kWidth, kHeight, 24));
        auto* a = World::current().Create<Material>(taggedA);
        a->set_color(Color::red());
        auto* b = World::current().Create<Material>(taggedB);
        b->set_color(Color::yellow());
        MakeQuadObject(a, {-3, 0, 0});
        MakeQuadObject(b, {0, 0, 0});
        MakeQuadObject(MakeMaterial("Unlit/Color", Color::white()), {3, 0, 0});
        GL::Clear(true, true, background);
        // Clear acts on the active target, so the texture has to be bound between the two clears
        // for the second one to reach it.
        Graphics::SetRenderTarget(camera->targetTexture.get());
        GL::Clear(true, true, background);
        camera->RenderWithShader(replacement, c.tag);
        // Finds the texel for a world x by sending the point through the camera, so the probes do
        // not depend on the size of the view.
        auto at = [&](float x) {
            Vector3 s = camera->WorldToScreenPoint({x, 0, 0});
            return TexturePixel(camera->targetTexture.get(), int(s.x), int(s.y));
        };
        EXPECT_TRUE(Near(at(-3), c.a)) << c.name << ": tagged A";
        EXPECT_TRUE(Near(at(0), c.b)) << c.name << ": tagged B";
        EXPECT_TRUE(Near(at(3), c.untagged)) << c.name << ": untagged";
    }
}

TEST_F(RenderPipelineTest, AReplacementShaderSetOnACameraHoldsUntilReset) {
    Shader* replacement = MaskReplacement();
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    // No colour is set on this material. The last check relies on it then drawing white, in
    // contrast to the green of the replacement pass.
    MakeQuadObject(World::current().Create<Material>(MaskTagged("Test/MaskA", "A")));
    camera->SetReplacementShader(replacement, "Mask");
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), Color::green()));
    camera->ResetReplacementShader();
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {0, 0, 0}), Color::white()));
}

// Nests one camera's rendering in another's through MaskPass. The main picture must look as if no
// pass had run, while the mask texture shows green for the tagged quad and nothing for the other.
TEST_F(RenderPipelineTest, AMaskPassFromACamerasMessageLeavesTheCamerasOwnDrawingAlone) {
    Shader* replacement = MaskReplacement();
    Camera* main = MakeCamera({0, 0, -10}, true, Color::blue());
    Camera* pass = MakeCamera({0, 0, -10}, true, Color::black());
    // Copying comes first; the target, clear flags and disabled state set below are where the pass
    // camera is meant to differ from the main one.
    pass->CopyFrom(main);
    pass->targetTexture = Ref(RenderTexture::New(kWidth, kHeight, 24));
    pass->clearFlags = CameraClearFlags::Nothing;
    // Disabled, so that it does not also draw in the normal camera loop and paint the quads' own
    // colours into the mask.
    pass->set_enabled(false);
    auto* mask = main->gameObject()->AddComponent<MaskPass>();
    mask->passCamera = pass;
    mask->replacement = replacement;
    auto* tagged = World::current().Create<Material>(MaskTagged("Test/MaskA", "A"));
    tagged->set_color(Color::red());
    MakeQuadObject(tagged, {-3, 0, 0});
    MakeQuadObject(MakeMaterial("Unlit/Color", Color::white()), {3, 0, 0});
    Frames(1);
    // Red here, and not the replacement's green, shows that both the render target and the
    // object's own material were back in use once the mask pass had ended.
    EXPECT_TRUE(Near(PixelAt(main, {-3, 0, 0}), Color::red()));
    EXPECT_TRUE(Near(PixelAt(main, {3, 0, 0}), Color::white()));
    Vector3 left = pass->WorldToScreenPoint({-3, 0, 0}), right = pass->WorldToScreenPoint({3, 0, 0});
    EXPECT_TRUE(Near(TexturePixel(pass->targetTexture.get(), int(left.x), int(left.y)), Color::green()));
    EXPECT_TRUE(Near(TexturePixel(pass->targetTexture.get(), int(right.x), int(right.y)), Color::black()));
}

TEST_F(RenderPipelineTest, RenderHooksRunPerCameraAndOncePerFrameInOrder) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::blue());
    camera->rect = Rect(0, 0, 0.5f, 1);
    Material* green = MakeMaterial("Unlit/Color", Color::green());
    // The hook of order 2 is added before the one of order 1, so the expected journal can come
    // only from sorting by that number and not from the order of adding.
    RenderHooks::AddFrameHook(2, [] { testing_support::Note("frame 2"); });
    // The returned id is kept because Remove needs it. The lambda refers to the local green, which
    // outlives the two frames rendered here.
    int overlay = RenderHooks::AddFrameHook(1, [&] {
        testing_support::Note("frame 1");
        // A screen overlay over the right half, where no camera draws.
        GL::PushMatrix();
        GL::LoadOrtho();
        green->SetPass(0);
        // LoadOrtho maps the screen to 0 to 1 in both directions. Centred at (0.75, 0.5) and
        // reaching 0.25 and 0.5 to each side, the quad fills x from 0.5 to 1 and the whole height.
        Graphics::DrawMeshNow(MakeQuad(), Matrix4x4::TRS({0.75f, 0.5f, 0}, Quaternion::identity(), {0.25f, 0.5f, 1}));
        GL::PopMatrix();
    });
    RenderHooks::AddCameraHook(0, [](Camera& c) { testing_support::Note("camera " + c.name()); });
    Frames(1);
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"camera Camera", "frame 1", "frame 2"}));
    EXPECT_TRUE(Near(Pixel(kWidth - 4, kHeight / 2), Color::green()));
    EXPECT_TRUE(Near(Pixel(4, kHeight / 2), Color::blue()));
    RenderHooks::Remove(overlay);
    testing_support::Journal().clear();
    Frames(1);
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"camera Camera", "frame 2"}));
    // With the overlay removed, black here shows that the green of the last frame does not linger
    // where no camera draws.
    EXPECT_TRUE(Near(Pixel(kWidth - 4, kHeight / 2), Color::black()));
}

// A World created and destroyed while another is alive must leave the outer one's cameras
// registered exactly once.
TEST_F(RenderPipelineTest, AWorldMadeInsideAnotherLeavesTheOuterOneDrawingOncePerFrame) {
    Camera* camera = MakeCamera();
    camera->gameObject()->AddComponent<MessageProbe>();
    {
        World inner;
        MakeCamera();
        inner.Step(1.0f / 60.0f);
    }
    // Takes the camera through disabling and enabling after the inner World is gone. A camera left
    // behind in a list would now be entered twice and note OnPreRender twice in one frame.
    camera->set_enabled(false);
    camera->set_enabled(true);
    testing_support::Journal().clear();
    Frames(1);
    EXPECT_EQ(std::count(testing_support::Journal().begin(), testing_support::Journal().end(), "OnPreRender"), 1);
}

}  // namespace
