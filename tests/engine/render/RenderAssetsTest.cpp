/*
 * Writes small asset and scene files into a temporary content folder, loads them through
 * Assets::Load or SceneFile::Load, and checks the objects that result. Two kinds of failure are
 * told apart. A file that cannot give an asset at all yields null and an error text, while a bad
 * value in an otherwise usable file is logged and the rest still loads. Files that refer to others
 * by path are loaded only after those others have been written, except where a broken reference is
 * the point.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorGrading.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneFile.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class RenderAssetsTest : public testing_support::WorldTest {
protected:
    // A 4x2 PNG, red in its lower left pixel.
    void WritePng(const std::string& path) {
        Texture2D t(4, 2);
        t.SetPixel(0, 0, Color::red());
        std::vector<uint8_t> png = t.EncodeToPNG();
        // Building the string from iterators keeps the zero bytes that PNG data contains; a C
        // string would end at the first one.
        content.Write(path, std::string(png.begin(), png.end()));
    }

    template <class T>
    T* Load(const std::string& path, std::string& error) {
        // The type passed to Assets::Load is T's own, which is what makes the downcast valid. A
        // null result passes through the cast unchanged, so callers can test for failure.
        return static_cast<T*>(Assets::Load(path, T::StaticType(), {}, error));
    }

    // Built anew with the fixture for each test. Write takes the same relative paths as
    // Assets::Load, while SceneFile::Load needs them joined to root().
    testing_support::TempContent content;
};

// One path gives two assets, chosen by the type asked for: the texture, or a sprite that shares
// that very texture. Loading the sprite again must return the same pointer, and PathOf must lead
// from it back to the file.
TEST_F(RenderAssetsTest, APngIsATextureOrAWholeTextureSprite) {
    WritePng("textures/sheep.png");
    std::string error;
    auto* texture = Load<Texture2D>("textures/sheep.png", error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->name(), "sheep");
    EXPECT_EQ(texture->width(), 4);
    EXPECT_EQ(texture->GetPixel(0, 0), Color::red());
    auto* sprite = Load<Sprite>("textures/sheep.png", error);
    ASSERT_NE(sprite, nullptr) << error;
    EXPECT_EQ(sprite->texture(), texture) << "one texture for both";
    EXPECT_EQ(sprite->normalizedPivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(Load<Sprite>("textures/sheep.png", error), sprite) << "cached";
    EXPECT_EQ(Assets::PathOf(sprite), "textures/sheep.png");
}

// The file exists but holds text, so the error has to give both the path and the reason.
TEST_F(RenderAssetsTest, AFileThatIsNoPngFailsWithItsName) {
    content.Write("textures/broken.png", "this is text");
    std::string error;
    EXPECT_EQ(Load<Texture2D>("textures/broken.png", error), nullptr);
    EXPECT_NE(error.find("textures/broken.png"), std::string::npos) << error;
    EXPECT_NE(error.find("not a readable image"), std::string::npos) << error;
}

// The form of each JSON value decides how it is stored: a number becomes a float, an array a
// colour or vector, and an object with an asset path a texture with its own scale and offset.
TEST_F(RenderAssetsTest, AMaterialFileSetsShaderQueueKeywordsAndProperties) {
    WritePng("textures/grass.png");
    content.Write("materials/hill.mat.json", R"({
        "shader": "Unlit/Texture", "renderQueue": 2100, "keywords": ["OUTLINE"],
        "properties": {"_Color": [1, 0.5, 0, 1], "_Height": 2.5, "_Wind": [1, 2],
                       "_MainTex": {"asset": "textures/grass.png", "scale": [2, 3], "offset": [0.5, 0]}}})");
    std::string error;
    auto* m = Load<Material>("materials/hill.mat.json", error);
    ASSERT_NE(m, nullptr) << error;
    // The whole ending .mat.json is dropped from the name, not just the last extension.
    EXPECT_EQ(m->name(), "hill");
    EXPECT_EQ(m->shader(), Shader::Find("Unlit/Texture"));
    EXPECT_EQ(m->renderQueue(), 2100);
    EXPECT_TRUE(m->IsKeywordEnabled("OUTLINE"));
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(m->GetFloat("_Height"), 2.5f);
    // Two numbers fill x and y; z and w stay 0.
    EXPECT_EQ(m->GetVector("_Wind"), Vector4(1, 2, 0, 0));
    ASSERT_NE(m->mainTexture(), nullptr);
    EXPECT_EQ(m->mainTexture()->name(), "grass");
    EXPECT_EQ(m->mainTextureScale(), Vector2(2, 3));
    EXPECT_EQ(m->mainTextureOffset(), Vector2(0.5f, 0));
    // An empty log shows that no key or value above was reported as unknown or unusable.
    EXPECT_TRUE(Debug::RecentLogs().empty());
}

// Puts five faults into one file: an unknown key, text for a number, text for a property, an array
// of five and a texture that does not exist. The material must still load with its good colour.
TEST_F(RenderAssetsTest, BadMaterialValuesAreReportedAndTheRestLoads) {
    content.Write("materials/odd.mat.json", R"({
        "shader": "Unlit/Color", "colour": 1, "renderQueue": "late",
        "properties": {"_Color": [1, 0, 0, 1], "_Bad": "red", "_Long": [1, 2, 3, 4, 5],
                       "_MainTex": {"asset": "textures/missing.png"}}})");
    std::string error;
    auto* m = Load<Material>("materials/odd.mat.json", error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->color(), Color::red());
    // Each fault must be logged exactly once, with the file and the path of the key. The two
    // entries that end in a colon leave the rest of the wording open.
    for (const char* problem :
         {"materials/odd.mat.json: colour: unknown key", "materials/odd.mat.json: renderQueue:",
          "materials/odd.mat.json: properties._Bad:", "materials/odd.mat.json: properties._Long: needs 2 to 4",
          "materials/odd.mat.json: properties._MainTex: missing asset 'textures/missing.png'"})
        EXPECT_EQ(CountLogs(LogType::Error, problem), 1) << problem;
}

// An unknown shader can be replaced, so the material loads with the error shader and one log
// entry. A file whose top level is an array offers nothing to build from, so its load returns
// null.
TEST_F(RenderAssetsTest, AMaterialWithAMissingShaderUsesTheErrorShader) {
    content.Write("materials/lost.mat.json", R"({"shader": "Custom/Gone", "properties": {}})");
    std::string error;
    auto* m = Load<Material>("materials/lost.mat.json", error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->shader(), Shader::errorShader());
    EXPECT_EQ(CountLogs(LogType::Error, "materials/lost.mat.json: no shader 'Custom/Gone'"), 1);
    content.Write("materials/text.mat.json", "[1, 2]");
    EXPECT_EQ(Load<Material>("materials/text.mat.json", error), nullptr);
    EXPECT_NE(error.find("must hold a JSON object"), std::string::npos) << error;
}

TEST_F(RenderAssetsTest, AMeshFileHasStreamsAndSubMeshes) {
    content.Write("meshes/fence.mesh.json", R"({
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 2]],
        "uv": [[0, 0], [1, 0], [0, 1], [1, 1]],
        "subMeshes": [{"indices": [0, 2, 1]}, {"topology": "Lines", "indices": [2, 3]}]})");
    std::string error;
    auto* mesh = Load<Mesh>("meshes/fence.mesh.json", error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->name(), "fence");
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->GetTopology(1), MeshTopology::Lines);
    // The vertices span 0 to 1 in x and y and 0 to 2 in z, which gives the centre (0.5, 0.5, 1)
    // and the size (1, 1, 2).
    EXPECT_EQ(mesh->bounds(), Bounds({0.5f, 0.5f, 1}, {1, 1, 2}));
    // With one vertex only index 0 is valid, so 1 is the first bad index and the one the error
    // names.
    content.Write("meshes/bad.mesh.json", R"({"vertices": [[0, 0, 0]], "triangles": [0, 1, 2]})");
    EXPECT_EQ(Load<Mesh>("meshes/bad.mesh.json", error), nullptr);
    EXPECT_NE(error.find("meshes/bad.mesh.json"), std::string::npos) << error;
    EXPECT_NE(error.find("name vertex 1"), std::string::npos) << error;

    std::string vertices;
    // The loop includes 65536 and so makes 65537 vertices. Index 65536 therefore does exist, but
    // 16 bits reach only 65535, which ties the failure to the index width and not to a vertex out
    // of range.
    for (int i = 0; i <= 65536; ++i) vertices += std::string(i ? "," : "") + "[0,0,0]";
    content.Write("meshes/big.mesh.json", "{\"vertices\": [" + vertices + "], \"triangles\": [0, 1, 65536]}");
    EXPECT_EQ(Load<Mesh>("meshes/big.mesh.json", error), nullptr);
    EXPECT_NE(error.find("meshes/big.mesh.json"), std::string::npos) << error;
    EXPECT_NE(error.find("16-bit indices"), std::string::npos) << error;
}

// Goes from files to live components: the scene names a mesh, a material and a texture by path,
// and the loaded renderers must hold the assets themselves, along with their plain fields.
TEST_F(RenderAssetsTest, ScenesAuthorRenderers) {
    WritePng("textures/sheep.png");
    content.Write("materials/red.mat.json", R"({"shader": "Unlit/Color", "properties": {"_Color": [1, 0, 0, 1]}})");
    content.Write("meshes/tri.mesh.json", R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "triangles": [0, 1, 2]})");
    content.Write("scenes/s.scene.json", R"({"objects": [
        {"name": "Hill", "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "meshes/tri.mesh.json"}}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/red.mat.json"}],
                                                "sortingOrder": 3}}]},
        {"name": "Sheep", "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": {"asset": "textures/sheep.png"},
                                                  "color": [1, 1, 1, 0.5], "flipX": true}}]}]})");
    LoadReport report;
    std::string fatal;
    // A false result stops the test with the text in fatal. A load that succeeds can still list
    // problems in the report, and the loop below turns each of them into a failure.
    ASSERT_TRUE(SceneFile::Load(content.root() / "scenes/s.scene.json", world.activeScene(), report, fatal)) << fatal;
    for (const auto& p : report.problems) ADD_FAILURE() << p;
    auto* hill = GameObject::Find("Hill");
    ASSERT_NE(hill, nullptr);
    EXPECT_EQ(hill->GetComponent<MeshFilter>()->sharedMesh->vertexCount(), 3);
    auto* renderer = hill->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(renderer->sortingOrder, 3);
    auto* sheep = GameObject::Find("Sheep")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sheep->sprite);
    EXPECT_EQ(sheep->sprite->texture()->name(), "sheep");
    EXPECT_EQ(sheep->color.a, 0.5f);
    EXPECT_TRUE(sheep->flipX);
}

TEST_F(RenderAssetsTest, ARenderTextureFileDescribesItsTexture) {
    struct Case {
        const char* name;
        const char* json;
        int width, height, depth;
        RenderTextureFormat format;
        TextureWrapMode wrap;
        int problems;
    };
    // Keys left out fall back to 256 by 256, no depth, the default format and clamping. In the
    // last case "wide" and "Purple" are refused, which makes two log entries and leaves the width
    // at 256, while the valid height of 64 is still taken.
    const Case cases[] = {
        {"every key", R"({"width": 4, "height": 128, "depth": 24, "format": "ARGBHalf", "antiAliasing": 2,
                          "useMipMap": false, "wrapMode": "Repeat", "filterMode": "Point"})",
         4, 128, 24, RenderTextureFormat::ARGBHalf, TextureWrapMode::Repeat, 0},
        {"the defaults", "{}", 256, 256, 0, RenderTextureFormat::Default, TextureWrapMode::Clamp, 0},
        {"bad values keep the defaults", R"({"width": "wide", "format": "Purple", "height": 64})", 256, 64, 0,
         RenderTextureFormat::Default, TextureWrapMode::Clamp, 2},
    };
    int file = 0;
    for (const Case& c : cases) {
        // A new file name per case keeps a cached asset from an earlier case from being returned.
        std::string path = "textures/target" + std::to_string(file++) + ".rendertexture.json";
        content.Write(path, c.json);
        // Log entries add up over the cases, so the count from before the load is subtracted
        // afterwards.
        int before = CountLogs(LogType::Error, "the default is kept");
        std::string error;
        auto* rt = Load<RenderTexture>(path, error);
        ASSERT_NE(rt, nullptr) << c.name << ": " << error;
        EXPECT_EQ(rt->width(), c.width) << c.name;
        EXPECT_EQ(rt->height(), c.height) << c.name;
        EXPECT_EQ(rt->depth(), c.depth) << c.name;
        EXPECT_EQ(rt->format(), c.format) << c.name;
        EXPECT_EQ(rt->wrapMode(), c.wrap) << c.name;
        // Loading only describes the texture; its storage is not created by that.
        EXPECT_FALSE(rt->IsCreated()) << c.name;
        EXPECT_EQ(CountLogs(LogType::Error, "the default is kept") - before, c.problems) << c.name;
    }
}

// Covers nested settings, lists, enum names and asset references in one scene, first by reading it
// into components and then by writing the scene back to JSON.
TEST_F(RenderAssetsTest, ScenesAuthorCameraTargetsEffectsAndParticles) {
    WritePng("textures/lut.png");
    content.Write("textures/mask.rendertexture.json", R"({"width": 32, "height": 16, "depth": 24})");
    content.Write("scenes/s.scene.json", R"({"objects": [
        {"name": "Camera", "components": [
            {"type": "Camera", "fields": {"targetTexture": {"asset": "textures/mask.rendertexture.json"}}},
            {"type": "ColorGrading", "enabled": false,
             "fields": {"blendAmount": 0.25, "lutTexture": {"asset": "textures/lut.png"}}}]},
        {"name": "Splash", "components": [
            {"type": "ParticleSystem", "fields": {
                "useAutoRandomSeed": false, "randomSeed": 77,
                "main": {"duration": 2, "looping": false, "playOnAwake": false, "maxParticles": 50,
                         "startLifetime": {"mode": "TwoConstants", "constantMin": 0.5, "constantMax": 1.5},
                         "startColor": {"colorMax": [0, 0, 1, 1]}, "gravityModifier": 0.5,
                         "simulationSpace": "World"},
                "emission": {"rateOverTime": {"constantMax": 0},
                             "bursts": [{"time": 0.5, "count": {"constantMax": 12}, "cycleCount": 2}]},
                "shape": {"shapeType": "Sphere", "radius": 0.3}}}]}]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(content.root() / "scenes/s.scene.json", world.activeScene(), report, fatal)) << fatal;
    for (const auto& p : report.problems) ADD_FAILURE() << p;
    auto* cameraObject = GameObject::Find("Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<Camera>();
    ASSERT_TRUE(camera->targetTexture);
    EXPECT_EQ(camera->targetTexture->width(), 32);
    // A camera with a target texture takes its pixel size from that texture and not from the
    // screen.
    EXPECT_EQ(camera->pixelWidth(), 32);
    auto* grading = cameraObject->GetComponent<ColorGrading>();
    // In the file, enabled stands beside the component's type and not among its fields.
    EXPECT_FALSE(grading->enabled());
    EXPECT_FLOAT_EQ(grading->blendAmount, 0.25f);
    EXPECT_EQ(grading->lutTexture->name(), "lut");

    auto* ps = GameObject::Find("Splash")->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // This holds only if the fields are applied before the system awakens; otherwise the default
    // would already have started it.
    EXPECT_FALSE(ps->isPlaying()) << "play on awake is off";
    EXPECT_FALSE(ps->useAutoRandomSeed);
    EXPECT_EQ(ps->randomSeed, 77u);
    EXPECT_FLOAT_EQ(ps->main.duration, 2.0f);
    EXPECT_FALSE(ps->main.looping);
    EXPECT_EQ(ps->main.maxParticles, 50);
    EXPECT_EQ(ps->main.startLifetime.mode, ParticleSystemCurveMode::TwoConstants);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.constantMin, 0.5f);
    // The file sets only colorMax, which is what color() returns here. The burst count below works
    // the same way, with constantMax read through constant().
    EXPECT_EQ(ps->main.startColor.color(), Color::blue());
    EXPECT_EQ(ps->main.simulationSpace, ParticleSystemSimulationSpace::World);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_FLOAT_EQ(ps->emission.bursts[0].count.constant(), 12.0f);
    EXPECT_EQ(ps->emission.bursts[0].cycleCount, 2);
    EXPECT_EQ(ps->shape.shapeType, ParticleSystemShapeType::Sphere);
    EXPECT_FLOAT_EQ(ps->shape.radius, 0.3f);

    // What is read is written back the same way.
    Value written = SceneFile::Write({&world.activeScene()});
    // The pieces searched for have no space after the colon, so they match only compact output.
    // Enum values must come out as names, since the loader was given names.
    std::string text = WriteJson(written, false);
    for (const char* piece : {"\"targetTexture\"", "\"blendAmount\"", "\"bursts\"", "\"shapeType\":\"Sphere\"",
                              "\"simulationSpace\":\"World\""})
        EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

}  // namespace
