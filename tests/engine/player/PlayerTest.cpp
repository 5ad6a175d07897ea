/*
 * Runs the whole Player from parsed options and judges it from outside: by the exit code of Run,
 * by what it prints to stderr and by the files it leaves behind. Most tests write a small scene
 * into a temporary content folder, parse the arguments that name it, run a fixed number of frames,
 * then read the output back. Run returns 0 on success and 1 when the scene, the display or a
 * requested output fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/player/Player.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Json.h"
#include "support/TempContent.h"

using namespace engine;

namespace {

TEST(Player, RunsASceneHeadlessAndDumpsWorldPositions) {
    testing_support::TempContent content;
    content.Write("scenes/s.scene.json", R"({"objects": [
        {"name": "Parent", "position": [10, 0, 0], "children": [{"name": "Child", "position": [1, 2, 3]}]}]})");
    auto out = content.root() / "out.json";
    PlayerOptions options;
    ASSERT_FALSE(PlayerOptions::Parse({"--headless", "--scene", (content.root() / "scenes/s.scene.json").string(),
                                       "--frames", "5", "--dump-scene", out.string()},
                                      options));
    Player player(options);
    EXPECT_EQ(player.Run(), 0);
    auto text = ReadTextFile(out.string());
    ASSERT_TRUE(text);
    auto dump = ParseJson(*text);
    ASSERT_TRUE(dump);
    const Value* parent = nullptr;
    // Searching by name keeps the test independent of where Parent stands in the dump. The pointer
    // refers into `dump`, which must stay alive while it is used.
    for (const Value& o : dump->Find("objects")->asArray())
        if (o.Find("name")->asString() == "Parent") parent = &o;
    ASSERT_NE(parent, nullptr);
    const Value& child = parent->Find("children")->asArray().at(0);
    // The parent's offset is added to the child's: 10+1, 0+2, 0+3. These whole numbers are exact
    // as floats, so plain equality works.
    EXPECT_EQ(*child.Find("worldPosition"), Value(Value::Array{Value(11.0f), Value(2.0f), Value(3.0f)}));
}

TEST(Player, ASceneThatCannotBeReadExitsWithOne) {
    testing_support::TempContent content;
    content.Write("scenes/broken.scene.json", "{ not json");
    // One file exists but is not JSON, the other name matches nothing. Parse accepts both, so the
    // failure has to come from Run.
    for (std::string scene : {(content.root() / "scenes/broken.scene.json").string(), std::string("no-such-scene")}) {
        PlayerOptions options;
        ASSERT_FALSE(PlayerOptions::Parse({"--headless", "--scene", scene, "--frames", "1"}, options));
        Player player(options);
        EXPECT_EQ(player.Run(), 1) << scene;
    }
}

// Restores an environment variable when the test ends.
class ScopedUnsetEnv {
public:
    explicit ScopedUnsetEnv(const char* name) : name_(name) {
        // The value is copied before unsetenv, because the pointer from getenv may not stay valid
        // once the environment changes.
        if (const char* v = std::getenv(name)) saved_ = v;
        unsetenv(name);
    }
    ~ScopedUnsetEnv() {
        // A variable that was not set at the start is left alone, not created empty.
        if (saved_) setenv(name_, saved_->c_str(), 1);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // below do.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(Player, AWindowedRunWithoutADisplayExitsWithOneAndSaysWhy) {
    // Any of these could let SDL find a display or pick a driver on a developer's machine. They
    // are declared before the player, so they are restored after it is destroyed.
    ScopedUnsetEnv display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    PlayerOptions options;
    ASSERT_FALSE(PlayerOptions::Parse({"--frames", "1"}, options));
    Player player(options);
    testing::internal::CaptureStderr();
    EXPECT_EQ(player.Run(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
    // One newline means the reason is given in a single line, with no further errors after it.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(Player, WritesTheLastFrameHeadlessAsAScreenshot) {
    std::string reason;
    // Machines without headless OpenGL skip the test instead of failing it, and the reason is
    // shown.
    if (!RenderDevice::StartHeadless(reason)) GTEST_SKIP() << "no headless OpenGL here: " << reason;
    testing_support::TempContent content;
    content.Write("materials/red.mat.json", R"({"shader": "Unlit/Color", "properties": {"_Color": [1, 0, 0, 1]}})");
    content.Write("meshes/quad.mesh.json", R"({"vertices": [[-1, -1, 0], [1, -1, 0], [-1, 1, 0], [1, 1, 0]],
                                              "triangles": [0, 2, 1, 2, 3, 1]})");
    content.Write("scenes/s.scene.json", R"({"objects": [
        {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
            {"type": "Camera", "fields": {"clearFlags": "SolidColor", "backgroundColor": [0, 0, 1, 1],
                                          "orthographic": true, "orthographicSize": 2}}]},
        {"name": "Quad", "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "meshes/quad.mesh.json"}}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/red.mat.json"}]}}]}]})");
    auto out = content.root() / "out.png";
    PlayerOptions options;
    ASSERT_FALSE(PlayerOptions::Parse({"--headless", "--scene", (content.root() / "scenes/s.scene.json").string(),
                                       "--frames", "2", "--resolution", "80x40", "--screenshot", out.string()},
                                      options));
    // The player is a temporary, destroyed at the end of this statement, before the file is read.
    EXPECT_EQ(Player(options).Run(), 0);
    auto png = ReadTextFile(out.string());
    ASSERT_TRUE(png);
    // Declared before the texture, so it is destroyed after it.
    World world;
    Texture2D image;
    // The string holds binary PNG data with zero bytes in it, so its length must come from size().
    ASSERT_TRUE(image.LoadImage({reinterpret_cast<const uint8_t*>(png->data()), png->size()}));
    EXPECT_EQ(image.width(), 80);
    EXPECT_EQ(image.height(), 40);
    // The quad spans the middle half of the frame's height, a square.
    EXPECT_EQ(Color32(image.GetPixel(40, 20)), Color32(255, 0, 0, 255));
    // The view is 4 units high (twice the orthographic size of 2) on 40 pixels, so 10 pixels per
    // unit. The 2-unit quad covers x 30 to 50 and y 10 to 30; 28 here and 32 below lie just
    // outside it.
    EXPECT_EQ(Color32(image.GetPixel(40 - 12, 20)), Color32(0, 0, 255, 255));
    EXPECT_EQ(Color32(image.GetPixel(40, 20 + 12)), Color32(0, 0, 255, 255));
}

// Parse accepts --screenshot together with --no-render, so the conflict shows up only as exit code
// 1 from Run. The scene is valid and empty to keep other causes of failure out.
TEST(Player, AScreenshotWithoutARendererFailsTheRun) {
    testing_support::TempContent content;
    content.Write("scenes/s.scene.json", R"({"objects": []})");
    PlayerOptions options;
    ASSERT_FALSE(
        PlayerOptions::Parse({"--headless", "--no-render", "--scene", (content.root() / "scenes/s.scene.json").string(),
                              "--frames", "1", "--screenshot", (content.root() / "out.png").string()},
                             options));
    EXPECT_EQ(Player(options).Run(), 1);
}

}  // namespace

namespace {

TEST(Player, HeadlessAudioCanBeWrittenToAWaveFile) {
    testing_support::TempContent content;
    content.Write("scenes/quiet.scene.json", R"({"objects": [{"name": "Listener"}]})");
    auto wav = content.root() / "mix.wav";
    PlayerOptions options;
    ASSERT_FALSE(PlayerOptions::Parse(
        {"--headless", "--no-render", "--scene", (content.root() / "scenes/quiet.scene.json").string(), "--frames",
         "30", "--audio-out", wav.string()},
        options));
    Player player(options);
    EXPECT_EQ(player.Run(), 0);
    auto text = ReadTextFile(wav.string());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, 4), "RIFF");
    // 30 frames at the headless default of 1/60 s make half a second. A stereo float sample frame
    // takes 8 bytes, so 48000 bytes are 6000 of them: a loose lower bound that holds for any rate
    // above 12000 Hz.
    EXPECT_GT(text->size(), 44u + 48000u) << "half a second of stereo float samples";
}

}  // namespace
