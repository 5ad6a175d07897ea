// A development panel: one button per haptic type, so each pulse can be felt
// on a device without a level that causes it.
#pragma once

#include "game/framework/Common.h"

namespace game {

class HapticTestGUI : public MonoBehaviour {
    ENGINE_OBJECT(HapticTestGUI, MonoBehaviour)
public:
    static constexpr float kButtonWidth = 300;
    static constexpr float kButtonHeight = 50;
    static constexpr float kButtonSpacing = 60;

    void OnGUI() override;
};

}  // namespace game
