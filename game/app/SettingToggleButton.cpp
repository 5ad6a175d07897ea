/*
 * Reads one saved switch at start, then on each toggle flips the copy in isOn, redraws the icon
 * from it and saves it under the same setting.
 */
#include "game/app/SettingToggleButton.h"

#include "engine/core/TypeBuilder.h"
#include "game/app/SavedSettings.h"

namespace game {

void SettingToggleButton::Start() {
    // Loading must come before ShowIcon, which looks only at isOn. With any other setting isOn
    // keeps the value it already had.
    if (setting == kHaptics)
        isOn = SavedSettings::GetHapticsOn();
    else if (setting == kAudio)
        isOn = SavedSettings::GetAudioOn();
    ShowIcon();
}

void SettingToggleButton::ShowIcon() {
    if (offIcon) offIcon->SetActive(!isOn);
}

void SettingToggleButton::Toggle() {
    isOn = !isOn;
    ShowIcon();
    if (setting == kHaptics)
        SavedSettings::SetHapticsOn(isOn);
    else if (setting == kAudio)
        SavedSettings::SetAudioOn(isOn);
}

ENGINE_REGISTER(SettingToggleButton) {
    type.Field("setting", &SettingToggleButton::setting)
        .Field("offIcon", &SettingToggleButton::offIcon)
        .Field("isOn", &SettingToggleButton::isOn)
        .RuntimeState()
        .Method("Toggle", &SettingToggleButton::Toggle);
}

}  // namespace game
