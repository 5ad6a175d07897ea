// The settings button that switches the audio or the haptics on and off: it
// shows an icon while the setting is off and stores every change.
#pragma once

#include "game/framework/Common.h"

namespace game {

class SettingToggleButton : public MonoBehaviour {
    ENGINE_OBJECT(SettingToggleButton, MonoBehaviour)
public:
    static constexpr int kAudio = 2;
    static constexpr int kHaptics = 3;

    // kAudio or kHaptics; any other value shows and stores nothing of its own.
    int setting = 0;
    Ref<GameObject> offIcon;
    bool isOn = false;

    // The UI button's click target: flip, show, store.
    void Toggle();
    void ShowIcon();

    void Start() override;
};

}  // namespace game
