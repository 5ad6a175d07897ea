/*
 * Checks which of two overlapping canvases is drawn in front and takes the pointer, how siblings
 * and nested canvases layer, that images keep their textures while the glyph atlas grows, and that
 * two sample scenes come out right. The smaller tests build their objects in code, run a frame and
 * compare pixels, plus the journal where clicks matter. The sample tests load a scene file,
 * directly or through a headless Player whose screenshot is decoded and probed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/player/Player.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

class CanvasTest : public ui_testing::UITest {};

TEST_F(CanvasTest, TheHigherSortingOrderIsDrawnInFrontAndTakesThePointer) {
    // The lower layer is created first, so equal orders (1, 1) leave it to creation order, and the
    // upper one wins.
    struct Case {
        const char* name;
        int lowerOrder, upperOrder;
        const char* front;
    } cases[] = {{"second above", 0, 5, "upper"}, {"first above", 5, 0, "lower"}, {"equal: the later", 1, 1, "upper"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        // Pixels are read from this world too, so it is attached to the device.
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        MakeCamera();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        struct Layer {
            const char* name;
            int order;
            Color color;
        } layers[] = {{"lower", c.lowerOrder, Color(1, 0, 0, 1)}, {"upper", c.upperOrder, Color(0, 1, 0, 1)}};
        Color frontColor;
        for (const Layer& l : layers) {
            Canvas* canvas = MakeCanvas(l.name, l.order);
            Image* image = MakeImage(canvas, {0, 0}, {30, 30}, l.color);
            std::string name = l.name;
            // The listener runs after this pass of the loop has ended, so it holds its own copy of
            // the name.
            image->gameObject()->AddComponent<Button>()->onClick.AddListener(Action<>([name] { Note(name); }));
            if (std::string(l.name) == c.front) frontColor = l.color;
        }
        fresh.Step(1.0f / 60.0f);
        EXPECT_TRUE(Near(Pixel(32, 24), frontColor));
        Journal().clear();
        InputDriver input(fresh);
        input.Tap(0, {32, 24});
        input.Frames(1);
        EXPECT_EQ(Journal(), std::vector<std::string>{c.front});
    }
}

TEST_F(CanvasTest, LaterSiblingsAreDrawnInFrontAndANestedDisabledCanvasHidesItsPart) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    // The red square spans x from 17 to 47 and the blue one from 27 to 37, so x = 44 shows red
    // alone.
    MakeImage(canvas, {0, 0}, {30, 30}, Color(1, 0, 0, 1));
    Image* front = MakeImage(canvas, {0, 0}, {10, 10}, Color(0, 0, 1, 1));
    Frames(1);
    EXPECT_TRUE(Near(Pixel(32, 24), Color(0, 0, 1, 1)));
    EXPECT_TRUE(Near(Pixel(32 + 12, 24), Color(1, 0, 0, 1)));
    // A canvas added below another is nested: disabling it removes the blue image and uncovers the
    // red one, yet its root stays the outer canvas.
    auto* nested = front->gameObject()->AddComponent<Canvas>();
    nested->set_enabled(false);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(32, 24), Color(1, 0, 0, 1)));
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
}

// Two texts that each add a glyph to the atlas in one frame upload it twice,
// the second time while an image's texture is bound for drawing; the images
// must keep their own texture all the same.
TEST_F(CanvasTest, ImagesBetweenTextsThatGrowTheAtlasKeepTheirOwnTexture) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    std::vector<Text*> texts;
    // Text, image, text, image stand in a row with centres 16 pixels apart and boxes 14 wide, so
    // none overlap; the images are centred at x = 24 and x = 56.
    const float textX[] = {-24, 8};
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
    for (int i = 0; i < 2; ++i) {
        auto* text = MakeRect(canvas, "Text", {textX[i], 0}, {14, 14})->AddComponent<Text>();
        text->text = "1";
        text->fontSize = 12;
        texts.push_back(text);
        MakeImage(canvas, {textX[i] + 16, 0}, {14, 14}, i == 0 ? red : blue);
    }
    Frames(1);
    // Two different digits, neither shown in the frame before, so each text asks for a new glyph
    // in the same frame.
    texts[0]->text = "2";
    texts[1]->text = "3";
    for (int frame = 0; frame < 2; ++frame) {
        Frames(1);
        SCOPED_TRACE(frame == 0 ? "the frame the atlas grew" : "the frame after");
        EXPECT_TRUE(Near(Pixel(32 - 8, 24), red)) << "the image after the first text";
        EXPECT_TRUE(Near(Pixel(32 + 24, 24), blue)) << "the image after the second text";
    }
}

TEST_F(CanvasTest, TheSampleSceneLoadsCleanlyAndItsButtonTakesATap) {
    Screen::SetResolution(1024, 768, false);
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(Assets::Resolve("scenes/ui-sample.scene.json"), world.activeScene(), report, fatal))
        << fatal;
    // Load can succeed and still have collected problems; the first is printed.
    EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());
    GameObject* play = GameObject::Find("Canvas/Panel/Play Button");
    ASSERT_NE(play, nullptr);
    play->GetComponent<Button>()->onClick.AddListener(Action<>([] { Note("play"); }));
    Frames(1);
    auto corners = play->GetComponent<RectTransform>()->GetWorldCorners();
    // A button of 200 x 56 pixels whose centre is (512, 234), the point tapped below.
    EXPECT_EQ(corners[0], Vector3(412, 206, 0));
    EXPECT_EQ(corners[2], Vector3(612, 262, 0));
    InputDriver input(world);
    input.Tap(0, {512, 234});
    input.Frames(1);
    EXPECT_EQ(Journal(), std::vector<std::string>{"play"});
}

TEST_F(CanvasTest, ThePlayerDrawsTheSampleCanvasIntoItsScreenshot) {
    // Beside the test program's other files; the content root stays the real one.
    auto shot = std::filesystem::temp_directory_path() / ("ridgeway-ui-sample-" + std::to_string(::getpid()) + ".png");
    PlayerOptions options;
    ASSERT_FALSE(PlayerOptions::Parse({"--headless", "--scene", Assets::Resolve("scenes/ui-sample.scene.json").string(),
                                       "--frames", "2", "--screenshot", shot.string()},
                                      options));
    EXPECT_EQ(Player(options).Run(), 0);
    auto png = ReadTextFile(shot.string());
    // Removed before the assertions, which end the test when they fail and would leave the file
    // behind.
    std::filesystem::remove(shot);
    ASSERT_TRUE(png);
    Texture2D image;
    ASSERT_TRUE(image.LoadImage({reinterpret_cast<const uint8_t*>(png->data()), png->size()}));
    // The button is probed 8 pixels in from the left edge of 412 found in the test above, to miss
    // its label. The panel has an alpha of 0.88, so its red is 0.08 * 0.88 + 0.16 * 0.12 = 0.0896.
    struct Probe {
        const char* what;
        int x, y;
        Color expected;
    } probes[] = {
        {"the camera's background", 40, 40, Color(0.16f, 0.32f, 0.46f, 1)},
        {"the play button, beside its label", 420, 234, Color(0.28f, 0.62f, 0.32f, 1)},
        {"the panel, blended over the background", 700, 250,
         Color(0.08f * 0.88f + 0.16f * 0.12f, 0.09f * 0.88f + 0.32f * 0.12f, 0.12f * 0.88f + 0.46f * 0.12f, 1)},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(Color32(image.GetPixel(p.x, p.y)), p.expected, 3)) << p.what;
}

}  // namespace

namespace {

TEST_F(CanvasTest, ThePlayerGradesTheEffectsSamplesWorldBehindItsCanvas) {
    // The process id in the name keeps test programs running at the same time from sharing a file.
    auto shot = std::filesystem::temp_directory_path() / ("ridgeway-fx-sample-" + std::to_string(::getpid()) + ".png");
    PlayerOptions options;
    ASSERT_FALSE(
        PlayerOptions::Parse({"--headless", "--scene", Assets::Resolve("scenes/effects-sample.scene.json").string(),
                              "--frames", "2", "--screenshot", shot.string()},
                             options));
    EXPECT_EQ(Player(options).Run(), 0);
    auto png = ReadTextFile(shot.string());
    std::filesystem::remove(shot);
    ASSERT_TRUE(png);
    Texture2D image;
    ASSERT_TRUE(image.LoadImage({reinterpret_cast<const uint8_t*>(png->data()), png->size()}));
    // The lookup strip lifts red, keeps green and softens blue; 60 % of it
    // is blended over the camera's picture.
    const Color background(0.35f, 0.55f, 0.8f, 1);
    // For red this gives 0.35 * 0.85 + 0.15 = 0.4475, and 60 % of the way there from 0.35 is
    // 0.4085.
    const Color graded(0.35f * 0.85f + 0.15f, 0.55f * 0.92f + 0.03f, 0.8f * 0.7f, 1);
    const Color expected = Color::Lerp(background, graded, 0.6f);
    EXPECT_TRUE(Near(Color32(image.GetPixel(40, 400)), expected, 6)) << "the background, graded";
    // Grading moves red by about 15 of 255 steps and blue by about 37, but green by 2, so red and
    // blue tell the two pictures apart.
    EXPECT_FALSE(Near(Color32(image.GetPixel(40, 400)), background, 6)) << "differs from the ungraded picture";
}

}  // namespace
