// The app answers the framework's Haptics and LevelServices through its
// haptic manager and the saved settings.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "game/app/HapticFeedback.h"
#include "game/app/SavedSettings.h"
#include "game/app/native/HapticStandIn.h"
#include "game/framework/Haptics.h"
#include "game/framework/LevelServices.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::HapticFeedback;
using game::Haptics;
using game::HapticStandIn;
using game::HapticType;

namespace {

// Each test has its own temporary data folder, so saved settings are neither taken from nor left
// to another run.
class AppProvisionsTest : public testing_support::WorldTest {
protected:
    // The pulse record is static, so pulses from an earlier test would otherwise be counted here.
    AppProvisionsTest() { HapticStandIn::Clear(); }

    static size_t Pulses() { return HapticStandIn::Pulses().size(); }

    testing_support::TempDataFolder data;
};

TEST_F(AppProvisionsTest, PulsesGoThroughTheHapticManager) {
    struct Case {
        const char* name;
        bool manager;
        // Stored as a function and called later, so that the provider is asked inside the case's
        // own world.
        void (*pulse)();
        // Separates the two calls: a plain pulse creates a missing manager, while a managed one
        // does nothing without it.
        bool madeManager;
        size_t pulses;
    } cases[] = {
        {"a pulse with a manager", true, [] { Haptics::Get().Pulse(HapticType::Success); }, false, 1},
        {"a pulse without one makes one", false, [] { Haptics::Get().Pulse(HapticType::Success); }, true, 1},
        {"a managed pulse with a manager", true, [] { Haptics::Get().PulseIfManaged(HapticType::Error); }, false, 1},
        {"a managed pulse without one", false, [] { Haptics::Get().PulseIfManaged(HapticType::Error); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A manager made in one case must not be found by the next.
        World caseWorld;
        HapticStandIn::Clear();
        if (c.manager) GameObject::Create("Haptics")->AddComponent<HapticFeedback>();
        c.pulse();
        EXPECT_EQ(HapticFeedback::Existing() != nullptr, c.manager || c.madeManager);
        EXPECT_EQ(Pulses(), c.pulses);
    }
}

TEST_F(AppProvisionsTest, LevelServicesApplyAndRecordTheSavedSettings) {
    // Written before the settings are applied, with haptics off so that the result differs from a
    // manager left switched on.
    data.Write("settings.json", R"({"hapticsOn": false, "highestLevel": 1})");
    world.SetActiveScene(world.CreateScene("03-hills", "", 4));
    game::LevelServices::Get().ApplySavedSettings();
    ASSERT_NE(HapticFeedback::Existing(), nullptr) << "a manager is made for the saved switch";
    EXPECT_FALSE(HapticFeedback::Existing()->feedbackEnabled);
    game::LevelServices::Get().RecordLevelFinished();
    // The finished level replaces the stored 1 because it is higher. It is recorded as 3 for the
    // scene 03-hills, not as the 4 passed when the scene was created.
    EXPECT_EQ(game::SavedSettings::GetHighestLevel(), 3);
}

}  // namespace
