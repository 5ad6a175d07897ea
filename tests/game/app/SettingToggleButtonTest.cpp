/*
 * Checks a toggle button against the saved settings it reads and writes. Each case saves both
 * switches, builds a button and lets one frame run, then compares the button's state, its icon,
 * the stored switches and the file text around a single toggle. The temporary data folder is
 * shared by the cases, so each one has to save both switches again before it makes its button.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/app/SavedSettings.h"
#include "game/app/SettingToggleButton.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::SavedSettings;
using game::SettingToggleButton;

namespace {

class SettingToggleButtonTest : public testing_support::WorldTest {
protected:
    // The setting and the icon are assigned after the component is added but before the frame
    // runs, so the button's start-up already finds them. The caller has to save the switches
    // first, because the state it checks is settled by the time this returns.
    SettingToggleButton* Make(World& in, int setting) {
        icon = GameObject::Create("Off Icon");
        auto* button = GameObject::Create("Button")->AddComponent<SettingToggleButton>();
        button->setting = setting;
        button->offIcon = Ref(icon);
        in.Run(1, 1.0f / 60.0f);
        return button;
    }

    testing_support::TempDataFolder data;
    GameObject* icon = nullptr;
};

TEST_F(SettingToggleButtonTest, ShowsTheSavedSwitchAndStoresEachToggle) {
    struct Case {
        const char* name;
        int setting;
        bool audioSaved;
        bool hapticsSaved;
        bool onAtStart;
        bool audioAfterToggle;
        bool hapticsAfterToggle;
    } cases[] = {
        {"audio off at start", SettingToggleButton::kAudio, false, true, false, true, true},
        {"audio on at start", SettingToggleButton::kAudio, true, true, true, false, true},
        {"haptics off at start", SettingToggleButton::kHaptics, true, false, false, true, true},
        {"another setting", 7, false, false, false, false, false},
    };
    // In the first row audio is saved off and haptics on: the button starts off with its icon
    // showing, and the toggle stores audio on while haptics stays on.
    for (const Case& c : cases) {
        World fresh;
        SavedSettings::SetAudioOn(c.audioSaved);
        SavedSettings::SetHapticsOn(c.hapticsSaved);
        SettingToggleButton* button = Make(fresh, c.setting);
        EXPECT_EQ(button->isOn, c.onAtStart) << c.name;
        EXPECT_EQ(icon->activeSelf(), !c.onAtStart) << c.name << ": the icon shows while off";
        const std::string before = data.Read(SavedSettings::kFileName);
        button->Toggle();
        EXPECT_EQ(button->isOn, !c.onAtStart) << c.name;
        EXPECT_EQ(icon->activeSelf(), c.onAtStart) << c.name;
        EXPECT_EQ(SavedSettings::GetAudioOn(), c.audioAfterToggle) << c.name;
        EXPECT_EQ(SavedSettings::GetHapticsOn(), c.hapticsAfterToggle) << c.name;
        const std::string saved = data.Read(SavedSettings::kFileName);
        EXPECT_NE(saved.find(std::string("\"audioOn\": ") + (c.audioAfterToggle ? "true" : "false")), std::string::npos)
            << c.name << ": saved to the file";
        // A setting that is neither audio nor haptics still flips the button and its icon, but the
        // file must keep exactly the text it had before the toggle.
        if (c.setting == 7) {
            EXPECT_EQ(data.Read(SavedSettings::kFileName), before) << c.name;
        }
    }
}

}  // namespace
