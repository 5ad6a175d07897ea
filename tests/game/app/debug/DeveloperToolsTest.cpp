// The testers' tools: the corner tap that opens the debug menu, the time
// scale keys and fingers, the audio key, markers and the value range.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Screen.h"
#include "game/app/FeedbackForm.h"
#include "game/app/SavedSettings.h"
#include "game/app/debug/DebugInput.h"
#include "game/app/debug/DebugMarker.h"
#include "game/app/debug/DebugValueRange.h"
#include "game/world/VelocitySource.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

namespace app_test {
namespace {

using namespace engine;
using game::DebugInput;

class DeveloperToolsTest : public testing_support::WorldTest {
protected:
    DeveloperToolsTest() {
        Input::set_touchBuild(true);
        // The tap positions in the tests are pixels on this 1000 by 800 screen, so changing the
        // size moves the corner away from them.
        Screen::SetResolution(1000, 800, false);
        GameObject* go = GameObject::Create("Debug");
        input = go->AddComponent<DebugInput>();
        go->AddComponent<game::MultiTouchTap>();
        // The prefab is an inactive object in the same scene, and its name starts like those of
        // its copies, so Menus has to leave it out by pointer.
        menuPrefab = GameObject::Create("Debug Menu");
        menuPrefab->SetActive(false);
        input->debugMenuPrefab = Ref(menuPrefab);
        // Lets the components start before a test sends input.
        driver.Frames(1);
    }
    // The time scale is global and would carry over into the next test.
    ~DeveloperToolsTest() override { Time::set_timeScale(1); }

    // Matches the start of the name, so a copy with something added to its name still counts.
    int Menus() const {
        int n = 0;
        for (GameObject* go : world.activeScene().GetRootGameObjects())
            if (go != menuPrefab && go->name().rfind("Debug Menu", 0) == 0) ++n;
        return n;
    }

    testing_support::TempDataFolder data;
    InputDriver driver{world, 1.0f / 60.0f};
    DebugInput* input = nullptr;
    GameObject* menuPrefab = nullptr;
};

TEST_F(DeveloperToolsTest, OnlyATwoFingerTapInTheTopRightCornerOpensTheMenuOnce) {
    struct Case {
        const char* name;
        int count;
        Vector2 at;
        int menus;
    };
    // (800, 720) is 80% across and 90% up the screen and counts as the corner; 60% across or 50%
    // up does not. The cases share one scene, and the last needs the menu opened by the one before
    // it.
    const Case cases[] = {{"three fingers", 3, {800, 720}, 0},
                          {"left of the corner", 2, {600, 720}, 0},
                          {"below the corner", 2, {800, 400}, 0},
                          {"in the corner", 2, {800, 720}, 1},
                          {"again while it is open", 2, {800, 720}, 1}};
    for (const Case& c : cases) {
        input->OnTap(c.count, c.at);
        EXPECT_EQ(Menus(), c.menus) << c.name;
    }
}

TEST_F(DeveloperToolsTest, TwoQuickFingersInTheCornerAreReportedAsATap) {
    // The fingers lie around (800, 720), the point used for the corner above. They stay down for
    // three frames, 0.05 s, and the tap must reach DebugInput through MultiTouchTap.
    driver.Down(0, {780, 700});
    driver.Down(1, {820, 740});
    driver.Frames(3);
    driver.Up(0, {780, 700});
    driver.Up(1, {820, 740});
    driver.Frames(2);
    EXPECT_EQ(Menus(), 1);
}

TEST_F(DeveloperToolsTest, OpeningTheMenuClosesTheFeedbackForm) {
    GameObject::Create("Feedback")->AddComponent<game::FeedbackForm>();
    driver.Frames(1);
    input->OnTap(2, {900, 780});
    driver.Frames(1);
    EXPECT_EQ(game::FeedbackForm::Instance(), nullptr);
    EXPECT_EQ(Menus(), 1);
}

TEST_F(DeveloperToolsTest, FingersAndKeysSetTheTimeScale) {
    // Fingers stand 60 pixels apart from x = 100, which puts finger 5 at 400, where it is lifted
    // below. The later loop stops at finger 4 because 5 is already up.
    for (int f = 0; f < 6; ++f) driver.Down(f, {100.0f + 60 * f, 100});
    driver.Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 3.0f) << "six fingers";
    driver.Up(5, {400, 100});
    driver.Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "five fingers";
    for (int f = 0; f < 5; ++f) driver.Up(f, {100.0f + 60 * f, 100});
    driver.KeyDown(KeyCode::LeftControl);
    driver.Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    driver.KeyUp(KeyCode::LeftControl);
    driver.Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(DeveloperToolsTest, EachPressOfMSwitchesTheSecondAudioGroupOnce) {
    // Compared with the value found at the start, so the test does not depend on the default
    // setting.
    const bool before = game::SavedSettings::GetSecondaryAudioOn();
    driver.KeyDown(KeyCode::M);
    driver.Frames(3);
    EXPECT_NE(game::SavedSettings::GetSecondaryAudioOn(), before);
    driver.KeyUp(KeyCode::M);
    // Release and new press fall between two frames, and still have to count as a second press.
    driver.KeyDown(KeyCode::M);
    driver.Frames(1);
    EXPECT_EQ(game::SavedSettings::GetSecondaryAudioOn(), before);
}

TEST_F(DeveloperToolsTest, NoKeyActsWhileTheFeedbackFormIsOpen) {
    GameObject::Create("Feedback")->AddComponent<game::FeedbackForm>();
    // With no form open this key sets the scale to 0.1, so 1.0 means that the key was ignored.
    driver.KeyDown(KeyCode::LeftControl);
    driver.Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(DeveloperToolsTest, MarkersCountWhileAliveAndGoAfterTheirLifetime) {
    game::DebugMarker::Create({1, 2, 0}, 0.3f, 0.5f);
    GameObject* kept = game::DebugMarker::Create({0, 0, 0}, 0.3f);
    driver.Frames(1);
    EXPECT_EQ(game::DebugMarker::liveCount(), 2);
    EXPECT_EQ(kept->transform()->localScale(), Vector3(0.3f, 0.3f, 0.3f));
    // 40 frames at 1/60 s are about 0.67 s, more than the first marker's 0.5 s. The second was
    // given no lifetime and stays until DestroyAll.
    driver.Frames(40);
    EXPECT_EQ(game::DebugMarker::liveCount(), 1);
    game::DebugMarker::DestroyAll();
    driver.Frames(1);
    EXPECT_FALSE(game::DebugMarker::AnyAlive());
}

TEST_F(DeveloperToolsTest, TheValueRangeRecordsTheSmallestAndLargestValue) {
    auto* range = GameObject::Create("Range")->AddComponent<game::DebugValueRange>();
    // x holds the smallest value and y the largest: 5 gives (5, 5), 3 gives (3, 5), and 4 changes
    // nothing.
    range->SetValue(5);
    range->SetValue(3);
    range->SetValue(4);
    EXPECT_EQ(range->range, Vector2(3, 5)) << "without a source the range starts at the first value";
    auto* watched = GameObject::Create("Watched")->AddComponent<game::VelocitySource>();
    watched->set_enabled(false);
    watched->threshold = 7;
    range->source.BindByName(watched, "threshold");
    // With a source bound, the reset takes the current value, 7, for both ends and forgets 3 and
    // 5; the 9 below then moves only the upper end.
    range->ResetRange();
    EXPECT_EQ(range->range, Vector2(7, 7));
    range->SetValue(9);
    EXPECT_EQ(range->range, Vector2(7, 9));
}

}  // namespace
}  // namespace app_test
