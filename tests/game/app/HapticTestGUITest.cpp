#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDriver.h"
#include "engine/scene/SceneFile.h"
#include "game/app/HapticFeedback.h"
#include "game/app/HapticTestGUI.h"
#include "game/app/native/HapticStandIn.h"
#include "support/OffscreenRender.h"
#include "support/TempContent.h"

using namespace engine;
using game::HapticStandIn;
using game::HapticTestGUI;

namespace {

// Leaves 100 pixels to the right of the 300-wide buttons, and the seventh button ends at 6 * 60 +
// 50 = 410, within the height of 480.
constexpr int kScreenWidth = 400;
constexpr int kScreenHeight = 480;

class HapticTestGUITest : public testing_support::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        // Must come before the scene is loaded: the manager creates its generators as it wakes,
        // and clearing later would drop them.
        HapticStandIn::Clear();
        Screen::SetResolution(kScreenWidth, kScreenHeight, false);
        MakeCamera();
        // Placed by a scene file, as a developer adds it to a level.
        auto path = content.Write("scenes/haptic-panel.scene.json", R"({
          "format": 1,
          "objects": [
            {"name": "Haptics", "components": [{"type": "HapticFeedback"}]},
            {"name": "Panel", "components": [{"type": "HapticTestGUI"}]}
          ]})");
        LoadReport report;
        std::string fatal;
        ASSERT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
        ASSERT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());
        Frames(1);
    }

    // The types pulsed by a tap at a point in GUI coordinates (from the upper
    // left). Clearing the stand-in would drop the manager's generators, so a
    // tap's pulses are those recorded after it.
    std::vector<int> PulsesOfTapAt(float x, float y) {
        const size_t before = HapticStandIn::Pulses().size();
        InputDriver input(world);
        // The tap position counts from the bottom while GUI coordinates count from the top, so y
        // 25 is sent as 480 - 25 = 455.
        input.Tap(0, {x, float(kScreenHeight) - y});
        input.Frames(1);
        std::vector<int> types;
        for (size_t i = before; i < HapticStandIn::Pulses().size(); ++i)
            types.push_back(HapticStandIn::Pulses()[i].type);
        return types;
    }

    testing_support::TempContent content;
};

TEST_F(HapticTestGUITest, EachButtonPulsesItsOwnType) {
    // Button i is 300 x 50 at (0, 60 i).
    for (int type = 0; type <= 6; ++type) {
        SCOPED_TRACE(type);
        // For type 6 the top is 360, so the taps land at y 385 and 362. Exactly one pulse is
        // expected each time, so a neighbour that also fired would fail the test.
        const float top = 60.0f * float(type);
        EXPECT_EQ(PulsesOfTapAt(150, top + 25), std::vector<int>{type}) << "the button's middle";
        EXPECT_EQ(PulsesOfTapAt(295, top + 2), std::vector<int>{type}) << "near its far corner";
    }
}

TEST_F(HapticTestGUITest, TapsBesideTheButtonsPulseNothing) {
    // The points miss narrowly: x 310 is 10 past the right edge, y 55 lies in the gap from 50 to
    // 60, and y 415 is 5 below the last button.
    struct Case {
        const char* name;
        Vector2 at;
    } cases[] = {
        {"right of the first", {310, 25}},
        {"between the first two", {150, 55}},
        {"below the last", {150, 6 * 60 + 55}},
    };
    for (const Case& c : cases) EXPECT_TRUE(PulsesOfTapAt(c.at.x, c.at.y).empty()) << c.name;
}

TEST_F(HapticTestGUITest, ButtonsGoThroughTheManagersSwitches) {
    // The same tap pulses type 0 in the first test, so only this switch can explain the silence.
    FindObjectOfType<game::HapticFeedback>()->feedbackEnabled = false;
    EXPECT_TRUE(PulsesOfTapAt(150, 25).empty());
}

}  // namespace
