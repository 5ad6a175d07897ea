/*
 * Draws the buttons from the enum's own range and sends each press straight to the manager's
 * Trigger, so the manager's switches apply here too.
 */
#include "game/app/HapticTestGUI.h"

#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/gui/GUI.h"
#include "game/app/HapticFeedback.h"
#include "game/framework/Haptics.h"

namespace game {

void HapticTestGUI::OnGUI() {
    const auto& types = engine::EnumTraits<HapticType>::Info();
    for (int type = int(HapticType::Selection); type <= int(HapticType::Error); ++type) {
        // The type doubles as the row: type 3 sits at y = 180, and 50-high buttons leave gaps of
        // 10.
        const engine::Rect rect(0, kButtonSpacing * float(type), kButtonWidth, kButtonHeight);
        if (engine::GUI::Button(rect, std::string("Haptic ") + types.NameOf(type)))
            HapticFeedback::Instance()->Trigger(type);
    }
}

ENGINE_REGISTER(HapticTestGUI) {}

}  // namespace game
