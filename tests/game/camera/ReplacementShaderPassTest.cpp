// The colour grading's mask drawn by a second camera with replacement
// shaders: objects of the pass layers stay ungraded (or alone graded when
// inverted), and the mask texture goes with its level.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorGrading.h"
#include "engine/scene/SceneManager.h"
#include "game/camera/ReplacementShaderPass.h"
#include "support/OffscreenRender.h"
#include "support/TempDataFolder.h"

using namespace engine;
using game::ReplacementShaderPass;

namespace {

// Checks a mask drawn by a second camera, which tells the colour grading which pixels to change:
// white is graded and black is left as it was. MakePass sets up a camera whose grading turns any
// colour purple, and MakeQuads gives it one quad on this layer and one on the default layer. After
// a frame the tests compare the mask's pixels with the final picture. Others check that the mask
// follows the camera, that a wrong setup is refused, and that the texture goes with its level.
constexpr int kMaskLayer = 8;

class ReplacementShaderPassTest : public testing_support::OffscreenRenderTest {
protected:
    // A camera whose grading turns everything purple, with the pass on it
    // and the pass camera as its child.
    ReplacementShaderPass* MakePass(bool invert) {
        // Returns before any frame has run, so the pass starts with its camera, layers and
        // inversion already set.
        camera = MakeCamera({0, 0, -10}, true, background);
        camera->orthographicSize = 1.0f;
        grading = camera->gameObject()->AddComponent<ColorGrading>();
        // The table starts as one that changes nothing and then has every entry overwritten with
        // purple. A graded pixel is therefore purple whatever it was, and an ungraded one keeps
        // its own colour, so the two cannot be mixed up.
        Texture2D* lut = ColorGrading::CreateIdentityLut(4);
        for (int y = 0; y < lut->height(); ++y)
            for (int x = 0; x < lut->width(); ++x) lut->SetPixel(x, y, purple);
        lut->Apply(false);
        grading->lutTexture = Ref<Texture>(lut);
        // The pass camera needs an object of its own, as the pass refuses a camera on the object
        // it sits on itself.
        GameObject* child = GameObject::Create("Mask Camera");
        child->transform()->SetParent(camera->transform(), false);
        auto* pass = camera->gameObject()->AddComponent<ReplacementShaderPass>();
        pass->passCamera = Ref(child->AddComponent<Camera>());
        // A layer mask has one bit per layer, so layer 8 becomes 1 << 8, or 256.
        pass->passLayers = LayerMask(1 << kMaskLayer);
        pass->invertColors = invert;
        return pass;
    }

    // A quad in the left half on the pass layer, one in the right half on
    // the default layer.
    void MakeQuads() {
        // Both quads have the same colour and size and differ only in side and layer, so a
        // difference in the picture comes from the mask.
        MeshRenderer* left = MakeQuadObject(MakeMaterial("Unlit/Transparent", quad), {-0.8f, 0, 0}, {0.4f, 0.4f, 1});
        left->gameObject()->set_layer(kMaskLayer);
        MakeQuadObject(MakeMaterial("Unlit/Transparent", quad), {0.8f, 0, 0}, {0.4f, 0.4f, 1});
    }

    const Color background{0.2f, 0.4f, 0.6f, 1}, quad{0.9f, 0.7f, 0.1f, 1}, purple{0.5f, 0, 0.5f, 1};
    Camera* camera = nullptr;
    ColorGrading* grading = nullptr;
};

TEST_F(ReplacementShaderPassTest, TheMaskKeepsThePassLayersFromTheGrading) {
    // Expected colours in the picture, then in the mask. In the first row the pass layer's quad is
    // black in the mask and keeps its colour, while all else is white and turns purple. Inverting
    // swaps this: the quad turns purple, and the other quad and the background stay as they were.
    struct Case {
        const char* name;
        bool invert;
        Color masked, other, sky;
        Color32 maskedMask, otherMask;
    };
    const Color32 black(0, 0, 0, 255), white(255, 255, 255, 255);
    const Case cases[] = {
        {"black on white", false, quad, purple, purple, black, white},
        {"inverted: white on black", true, purple, quad, background, white, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own world, so no camera or quad of the row before is drawn into the
        // picture.
        World fresh;
        Device()->Attach(fresh);
        // Set before the pass starts, because the mask takes its size from the screen.
        Screen::SetResolution(kWidth, kHeight, false);
        ReplacementShaderPass* pass = MakePass(c.invert);
        MakeQuads();
        fresh.Step(1.0f / 60.0f);
        ASSERT_TRUE(pass->passTexture);
        EXPECT_EQ(pass->passTexture->width(), kWidth);
        EXPECT_EQ(pass->passTexture->height(), kHeight);
        EXPECT_EQ(grading->maskTexture.get(), pass->passTexture.get()) << "the grading reads the pass's texture";
        EXPECT_FALSE(pass->passCamera->enabled()) << "the pass camera draws only when asked";

        // The mask is as large as the screen, so a screen position can be used directly as a pixel
        // position in it.
        const Vector3 left = camera->WorldToScreenPoint({-0.8f, 0, 0});
        const Vector3 right = camera->WorldToScreenPoint({0.8f, 0, 0});
        const Color32 maskedMask = TexturePixel(pass->passTexture.get(), int(left.x), int(left.y));
        // The right quad is not drawn into the mask at all. What is read here is the colour the
        // mask was cleared to, white or, when inverted, black.
        const Color32 otherMask = TexturePixel(pass->passTexture.get(), int(right.x), int(right.y));
        EXPECT_TRUE(Near(maskedMask, Color(c.maskedMask))) << "the pass layer's quad in the mask";
        EXPECT_TRUE(Near(otherMask, Color(c.otherMask))) << "the other quad is not in the mask";
        EXPECT_TRUE(Near(PixelAt(camera, {-0.8f, 0, 0}), c.masked)) << "the pass layer's quad";
        EXPECT_TRUE(Near(PixelAt(camera, {0.8f, 0, 0}), c.other)) << "the other quad";
        EXPECT_TRUE(Near(PixelAt(camera, {0, 0.8f, 0}), c.sky)) << "the background";
        RenderDevice::Detach(fresh);
    }
}

TEST_F(ReplacementShaderPassTest, TheTextureKeepsItsSizeAndFollowsTheCamera) {
    ReplacementShaderPass* pass = MakePass(false);
    MakeQuads();
    Frames(1);
    const Ref<RenderTexture> first = pass->passTexture;
    // At x = 1.6 the right quad is 0.8 to the left of the camera, just where the left quad was
    // before.
    camera->transform()->set_position({1.6f, 0, -10});
    Frames(2);
    EXPECT_EQ(pass->passTexture.get(), first.get()) << "the same pixel size keeps the texture";
    // The right quad now stands where the left one stood: a pass camera
    // left behind would still see the left one there.
    const Vector3 right = camera->WorldToScreenPoint({0.8f, 0, 0});
    EXPECT_TRUE(Near(TexturePixel(pass->passTexture.get(), int(right.x), int(right.y)), Color::white()));
}

TEST_F(ReplacementShaderPassTest, APassCameraOnTheSameObjectIsRefused) {
    camera = MakeCamera({0, 0, -10}, true, background);
    camera->gameObject()->AddComponent<ColorGrading>();
    auto* pass = camera->gameObject()->AddComponent<ReplacementShaderPass>();
    pass->passCamera = Ref(camera);
    // A second frame shows that the refusal is logged once and not repeated.
    Frames(2);
    EXPECT_EQ(CountLogs(LogType::Exception, "must sit on another object"), 1);
    // A pass camera is switched off so that it draws on request. Doing that to the game's own
    // camera would leave the screen without a picture.
    EXPECT_TRUE(camera->enabled()) << "the game camera was not turned into a pass camera";
}

// The level's mask texture goes with the level: loading the next one frees
// it, and the grading never reads a freed texture.
TEST(ReplacementShaderPassLevel, TheMaskTextureIsReleasedOnLevelChange) {
    // Declared before the world, so the folder is still there while the world is torn down.
    testing_support::TempDataFolder data;
    World world;
    BuildList::Reload();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadNow("07-sunset-hill", LoadSceneMode::Single, error)) << error;
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    GameObject* cameraObject = GameObject::Find("Game Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* pass = cameraObject->GetComponent<ReplacementShaderPass>();
    ASSERT_NE(pass, nullptr) << "the sunset level keeps its character out of the grading";
    // Keeps track of the texture across the level change without keeping it alive; it turns false
    // once the texture is destroyed.
    const Ref<RenderTexture> texture = pass->passTexture;
    ASSERT_TRUE(texture);
    EXPECT_TRUE(texture->IsCreated());
    // The grading has to point at this very texture, or its release would say nothing about what
    // the grading reads.
    EXPECT_EQ(cameraObject->GetComponent<ColorGrading>()->maskTexture.get(), texture.get());

    ASSERT_TRUE(SceneManager::LoadNow("02-first-hill", LoadSceneMode::Single, error)) << error;
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(texture) << "the mask texture went with its level";
    // Empties the build list, which is shared beyond this test's world.
    BuildList::set_scenes({});
}

}  // namespace
