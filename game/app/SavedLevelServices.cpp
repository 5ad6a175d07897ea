// The app's answer to the game controller at a level's start and end: the
// saved settings, and the haptic manager that the saved switch drives.
#include <memory>

#include "game/app/HapticFeedback.h"
#include "game/app/SavedSettings.h"
#include "game/framework/LevelServices.h"

namespace game {

namespace {

class SavedLevelServices final : public LevelServices {
public:
    void ApplySavedSettings() override { HapticFeedback::Instance()->feedbackEnabled = SavedSettings::GetHapticsOn(); }
    void RecordLevelFinished() override { SavedSettings::UpdateHighestLevel(); }
};

[[maybe_unused]] const bool provided = (LevelServices::Provide(std::make_unique<SavedLevelServices>()), true);

}  // namespace

}  // namespace game
