/*
 * Loads levels from scene text and checks what is drawn and what is reported. HillObject and
 * LevelText build the JSON, Load writes it with a material asset to temporary content, reads it
 * through SceneFile and runs two frames, and At compares one rendered pixel with a colour. The
 * first case probes two overlapping hills; the second reads the LoadReport for shaders that cannot
 * be resolved.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/scene/SceneFile.h"
#include "game/splines/HillShader.h"
#include "game/splines/SplineMeshHill.h"
#include "support/OffscreenRender.h"
#include "support/TempContent.h"

namespace {

using namespace engine;
using game::SplineMeshHill;

// A hill on a flat ridge from x -6 to 6 at `ridgeY`, with an outline layer
// (its thickness from the settings' outline height) over a body layer.
std::string HillObject(const std::string& id, float ridgeY, float z, float height, const std::string& outlineLayer,
                       const std::string& bodyLayer) {
    // The id is also the object's name and the prefix of its node ids, so the spline's refs to .n0
    // and .n1 match the children below, and two hills in one level need different ids.
    const std::string y = std::to_string(ridgeY);
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [
      {"type": "Spline", "fields": {"interpolationMode": "Linear", "nodes": [
        {"ref": ")" + id + R"(.n0", "component": "SplineNode"}, {"ref": ")" + id +
           R"(.n1", "component": "SplineNode"}]}},
      {"type": "MeshFilter"}, {"type": "MeshRenderer"},
      {"type": "SplineMeshHill", "fields": {"spline": {"ref": ")" + id +
           R"(", "component": "Spline"}, "segmentCount": 8, "size": [1, )" + std::to_string(height) +
           R"(], "autoOutlineHeight": true, "outlineLayerIndex": 0,
        "layers": [)" + outlineLayer + ", " + bodyLayer + R"(]}}],
     "children": [
      {"id": ")" + id + R"(.n0", "name": "Node 0", "position": [-6, )" + y +
           R"(, 0], "components": [{"type": "SplineNode"}]},
      {"id": ")" + id + R"(.n1", "name": "Node 1", "position": [6, )" + y +
           R"(, 0], "components": [{"type": "SplineNode"}]}]})";
}

std::string LevelText(const std::string& hills) {
    // The hills go in as the last entries of the array, so several must be joined by commas with
    // none at the end. The camera looks from z -10 and shows 5 units above and below its centre.
    return R"({"format": 1, "objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
      {"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 5, "clearFlags": "SolidColor",
                                    "backgroundColor": [0.6, 0.8, 1, 1]}}]},
    {"name": "Hill Settings", "tag": "HillSettings", "components": [
      {"type": "SplineMeshHillSettings", "fields": {"outlineHeight": 0.5, "xTiling": 1}}]},
    )" + hills + "]}";
}

// A level authored as a file: two hills, one behind the other, whose layers
// name their shader by name or start from a material asset.
class HillSceneFileTest : public testing_support::OffscreenRenderTest {
protected:
    testing_support::TempContent content;
    Camera* camera = nullptr;

    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it is checked again before
        // the screen is touched.
        if (IsSkipped()) return;
        // At 4:3 the view reaches about 6.67 units to each side, so the hills' ends at x -6 and 6
        // are in the picture.
        Screen::SetResolution(320, 240, false);
    }

    // Loads the level; problems of the file come back in `report`.
    void Load(const std::string& hills, LoadReport& report) {
        // Written before the scene is loaded, because a layer may name this asset.
        content.Write("materials/hill-body.mat.json", R"({"shader": "Ridgeway/Hill"})");
        const auto path = content.Write("scenes/level.scene.json", LevelText(hills));
        std::string fatal;
        // Only a fatal error fails here; an unresolved shader leaves the load standing and is
        // listed in `report`.
        ASSERT_TRUE(SceneFile::Load(path, World::current().activeScene(), report, fatal)) << fatal;
        camera = GameObject::Find("Camera")->GetComponent<Camera>();
        Frames(2);
    }

    ::testing::AssertionResult At(float x, float y, const Color& expected) {
        return Near(PixelAt(camera, {x, y, 0}), expected, 3);
    }
};

TEST_F(HillSceneFileTest, LayersShowTheirColoursWithTheOutlineAlongTheRidgeAndTheFrontHillInFront) {
    // The back hill runs from y 2 down to -4 with its outline down to 1.5, the front one from -1
    // to -5 with its outline down to -1.5. The camera is nearer to z 0 than to z 2, so the front
    // hill covers the back one where they overlap.
    const std::string back =
        HillObject("Back", 2.0f, 2.0f, 6.0f, R"({"shader": "Ridgeway/Hill", "relativeHeight": 0, "color": [0.2, 0.2, 0.2, 1]})",
                   R"({"material": {"asset": "materials/hill-body.mat.json"}, "fillRemaining": true,
                       "color": [0.1, 0.2, 0.9, 1]})");
    const std::string front =
        HillObject("Front", -1.0f, 0.0f, 4.0f, R"({"relativeHeight": 0, "color": [0.4, 0.0, 0.4, 1]})",
                   R"({"shader": "Ridgeway/Hill", "fillRemaining": true, "color": [0.9, 0.1, 0.1, 1]})");
    LoadReport report;
    Load(back + ",\n    " + front, report);
    ASSERT_TRUE(report.ok()) << report.problems.front();

    struct Probe {
        const char* name;
        float x, y;
        Color expected;
    };
    const Color sky{0.6f, 0.8f, 1.0f, 1.0f}, grey{0.2f, 0.2f, 0.2f, 1.0f}, blue{0.1f, 0.2f, 0.9f, 1.0f},
        purple{0.4f, 0.0f, 0.4f, 1.0f}, red{0.9f, 0.1f, 0.1f, 1.0f};
    // The probe at x -6.4 lies past the ends of both ridges but still inside the view.
    const Probe probes[] = {
        {"sky above both ridges", 0, 3.5f, sky},
        {"sky beside the hills", -6.4f, 0, sky},
        {"back outline under its ridge", 0, 1.75f, grey},
        {"back body", 0, 0.5f, blue},
        {"front outline under its ridge", 0, -1.25f, purple},
        {"front body over the back body", 0, -3.0f, red},
        {"back body beside the front outline", 3, -0.5f, blue},
    };
    for (const Probe& p : probes) EXPECT_TRUE(At(p.x, p.y, p.expected)) << p.name;

    auto* backHill = GameObject::Find("Back")->GetComponent<SplineMeshHill>();
    EXPECT_EQ(backHill->layers[0].shader.get(), game::HillShader::Get());
    ASSERT_EQ(backHill->materials.size(), 2u);
    EXPECT_NE(backHill->materials[1].get(), backHill->layers[1].material.get()) << "the asset is copied, not drawn";
    EXPECT_EQ(backHill->materials[1]->shader(), game::HillShader::Get());
}

TEST_F(HillSceneFileTest, AShaderNameTheLibraryLacksIsReportedWithTheFileAndThePlace) {
    struct Case {
        const char* name;
        std::string layer;
        const char* reported;
    };
    // The second row refers to the hill's own game object, which exists but is no shader.
    const Case cases[] = {
        {"unknown name", R"({"shader": "Ridgeway/NoSuchHill", "fillRemaining": true})", "no shader 'Ridgeway/NoSuchHill'"},
        {"not a shader", R"({"shader": {"ref": "Odd"}, "fillRemaining": true})", "not a Shader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadReport report;
        Load(HillObject("Odd", 0.0f, 0.0f, 2.0f, R"({"relativeHeight": 0})", c.layer), report);
        ASSERT_FALSE(report.ok());
        const std::string& problem = report.problems.front();
        EXPECT_NE(problem.find("level.scene.json"), std::string::npos) << problem;
        EXPECT_NE(problem.find("Odd"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reported), std::string::npos) << problem;
        // Both cases use the id Odd, so the first level is removed before the next is loaded.
        for (GameObject* go : World::current().activeScene().GetRootGameObjects()) Object::DestroyImmediate(go);
    }
}

}  // namespace
