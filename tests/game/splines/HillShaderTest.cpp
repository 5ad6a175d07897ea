#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/ShaderIds.h"
#include "game/splines/HillShader.h"
#include "game/splines/HillTestSupport.h"
#include "support/OffscreenRender.h"

using namespace engine;
using namespace hills_test;
using game::HillShader;
using game::ShaderIds;

namespace {

TEST(HillShader, IsInTheLibraryAndNamesItsPropertiesAsTheIdTable) {
    Shader* shader = Shader::Find(HillShader::kName);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(HillShader::Get(), shader);
    EXPECT_EQ(shader->renderQueue(), RenderQueue::Transparent);
    std::vector<std::string> table;
    for (int i = 0; i < ShaderIds::kCount; ++i) table.emplace_back(ShaderIds::Name(i));
    for (const ShaderPropertyInfo& p : shader->source().properties)
        EXPECT_NE(std::find(table.begin(), table.end(), p.name), table.end()) << p.name;
    for (int entry : {ShaderIds::MainTexture, ShaderIds::LayerColor, ShaderIds::SecondTexture, ShaderIds::Tint,
                      ShaderIds::Highlight, ShaderIds::StateA, ShaderIds::StateB, ShaderIds::SharedValue0})
        EXPECT_NE(shader->FindProperty(ShaderIds::Get(entry)), nullptr) << ShaderIds::Name(entry);
}

// Three hills one behind another, seen by an orthographic camera 10 units
// high at the origin (4.8 pixels a unit):
// - far (z 4): a flat ridge at y 2 across the view, 7 high, one blue layer
//   whose outline band (1 unit, the settings' outline height) the shader draws
//   in colour A, yellow, and its locked overlay in colour B;
// - middle (z 2): a flat ridge at y 0 from x -7 to 2, 5 high, an outline layer
//   of dark grey over a green body;
// - near (z 0): a hump from (-1, -1.5) over (3, -0.5) to (7, -1.5),
//   6 high, a purple outline layer over a red body.
class HillScreenshotTest : public testing_support::OffscreenRenderTest {
protected:
    const Color sky{0.6f, 0.8f, 1.0f, 1.0f};
    const Color blue{0.1f, 0.2f, 0.9f, 1.0f};
    const Color yellow{1.0f, 0.9f, 0.0f, 1.0f};
    const Color grey{0.25f, 0.25f, 0.25f, 1.0f};
    const Color green{0.1f, 0.7f, 0.2f, 1.0f};
    const Color purple{0.4f, 0.0f, 0.4f, 1.0f};
    const Color red{0.9f, 0.1f, 0.1f, 1.0f};

    Camera* camera = nullptr;
    SplineMeshHill* far = nullptr;
    SplineMeshHill* near = nullptr;

    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        camera = MakeCamera({0, 0, -10}, true, sky);
        camera->orthographicSize = 5;
        MakeSettings(1.0f, 4.0f);

        SplineMeshHillLayer farBody = Layer(1.0f, true, blue);
        farBody.extraColors.enabled = true;
        farBody.extraColors.colorA = Color32(yellow);
        // The locked overlay: 40% black.
        farBody.extraColors.colorB = Color32(0, 0, 0, 102);
        far = Hill("Far", {{-7, 2, 0}, {0, 2, 0}, {7, 2, 0}}, 4.0f, 7.0f, {farBody}, -1);
        Hill("Middle", {{-7, 0, 0}, {-2.5f, 0, 0}, {2, 0, 0}}, 2.0f, 5.0f,
             {Layer(0.0f, false, grey), Layer(1.0f, true, green)}, 0);
        near = Hill("Near", {{-1, -1.5f, 0}, {3, -0.5f, 0}, {7, -1.5f, 0}}, 0.0f, 6.0f,
                    {Layer(0.0f, false, purple), Layer(1.0f, true, red)}, 0);
        Frames(2);
    }

    // A hill on its ridge spline's object, the way levels hold them.
    SplineMeshHill* Hill(const char* name, std::vector<Vector3> ridge, float depth, float height,
                         std::vector<SplineMeshHillLayer> layers, int outlineLayer) {
        game::Spline* spline =
            splines_test::MakeSpline({std::move(ridge), game::Spline::InterpolationMode::Hermite, false, name});
        spline->transform()->set_position({0, 0, depth});
        GameObject* go = spline->gameObject();
        go->AddComponent<MeshFilter>();
        go->AddComponent<MeshRenderer>();
        auto* hill = go->AddComponent<SplineMeshHill>();
        hill->spline = Ref(spline);
        hill->segmentCount = 16;
        hill->size = {1, height};
        hill->layers = std::move(layers);
        hill->autoOutlineHeight = outlineLayer >= 0;
        hill->outlineLayerIndex = std::max(outlineLayer, 0);
        return hill;
    }

    ::testing::AssertionResult At(float x, float y, const Color& expected) {
        return Near(PixelAt(camera, {x, y, 0}), expected, 4);
    }

    static Color Darkened(const Color& c, float by) { return {c.r * by, c.g * by, c.b * by, 1}; }
};

TEST_F(HillScreenshotTest, HillsOneBehindAnotherShowTheirBodiesAndOutlines) {
    struct Probe {
        const char* name;
        float x, y;
        Color expected;
    };
    const Probe probes[] = {
        {"sky above every ridge", 0, 4, sky},
        {"far outline, drawn by the shader", 4, 1.5f, yellow},
        {"far body", 4, 0.3f, blue},
        {"far outline above the middle ridge", -4, 1.5f, yellow},
        {"middle outline over the far body", -4, -0.5f, grey},
        {"middle body", -4, -3.5f, green},
        {"far body above the middle ridge", -4, 0.5f, blue},
        {"near outline at the hump", 3, -1.0f, purple},
        {"near body over the middle body", 0, -3.8f, red},
        {"near body over the far body", 5, -3.8f, red},
        {"middle body left of the near hill", -3, -2.0f, green},
    };
    for (const Probe& p : probes) EXPECT_TRUE(At(p.x, p.y, p.expected)) << p.name;
    // Along the near hump, from its ridge points: half the outline height
    // below the ridge is outline, two units below is body, half a unit above
    // is whatever lies behind.
    struct Column {
        const char* name;
        int column;
        Color behind;
    };
    const Column columns[] = {{"over the middle hill", 4, grey}, {"over the far hill", 12, blue}};
    for (const Column& c : columns) {
        const Vector3 ridge = near->Mesh()->vertices()[size_t(2 * c.column)];
        EXPECT_TRUE(At(ridge.x, ridge.y - 0.5f, purple)) << c.name;
        EXPECT_TRUE(At(ridge.x, ridge.y - 2.0f, red)) << c.name;
        EXPECT_TRUE(At(ridge.x, ridge.y + 0.6f, c.behind)) << c.name;
    }
}

TEST_F(HillScreenshotTest, ALockedHillShowsStripesAlongItsRidge) {
    // The far hill's length coordinate: 14 units of ridge over a tiling of 4,
    // inset by 0.004 at both ends; stripes cover the first half of each unit.
    auto worldX = [](float length) { return ((length / 3.5f) - 0.004f) / 0.992f * 14.0f - 7.0f; };
    const float striped = worldX(2.25f), clear = worldX(2.75f);
    EXPECT_TRUE(At(striped, 0.3f, blue)) << "not locked";
    EXPECT_TRUE(At(clear, 0.3f, blue)) << "not locked";
    far->SetStateFloatA();
    Frames(1);
    EXPECT_TRUE(At(striped, 0.3f, Darkened(blue, 0.6f))) << "colour B over the stripes";
    EXPECT_TRUE(At(clear, 0.3f, blue));
    far->ResetStateFloats();
    far->SetMaterialsColor({1, 1, 1, 0.5f});
    Frames(1);
    EXPECT_TRUE(At(striped, 0.3f, Color(0.55f, 0.6f, 0.95f, 1))) << "half the tint over the body";
}

}  // namespace
