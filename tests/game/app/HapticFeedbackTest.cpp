#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/app/HapticFeedback.h"
#include "support/TestWorld.h"

using namespace engine;
using game::HapticFeedback;

namespace {

class HapticFeedbackTest : public testing_support::WorldTest {};

TEST_F(HapticFeedbackTest, MakesAManagerWhenThereIsNone) {
    HapticFeedback* made = HapticFeedback::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CountLogs(LogType::Warning, "no haptic manager"), 1);
    EXPECT_EQ(HapticFeedback::Instance(), made);
    EXPECT_EQ(FindObjectsOfType<HapticFeedback>().size(), 1u);
}

TEST_F(HapticFeedbackTest, AManagerOfTheSceneIsTheInstance) {
    auto* placed = GameObject::Create("Haptics")->AddComponent<HapticFeedback>();
    EXPECT_EQ(HapticFeedback::Instance(), placed);
    EXPECT_EQ(CountLogs(LogType::Warning, "no haptic manager"), 0);
}

TEST_F(HapticFeedbackTest, TriggersOnlyEnabledTypes) {
    auto* haptics = GameObject::Create("Haptics")->AddComponent<HapticFeedback>();
    haptics->Trigger(int(game::HapticType::Success));
    EXPECT_EQ(CountLogs(LogType::Log, "haptics: trigger Success"), 1);

    haptics->typeSettings.lightImpact = false;
    haptics->Trigger(int(game::HapticType::LightImpact));
    EXPECT_EQ(CountLogs(LogType::Log, "haptics: trigger LightImpact"), 0);
    EXPECT_EQ(CountLogs(LogType::Error, "haptic type LightImpact is switched off"), 1);

    haptics->feedbackEnabled = false;
    haptics->Trigger(int(game::HapticType::Success));
    EXPECT_EQ(CountLogs(LogType::Log, "haptics: trigger Success"), 1);
}

TEST_F(HapticFeedbackTest, NotificationsShareOneSwitch) {
    auto* haptics = GameObject::Create("Haptics")->AddComponent<HapticFeedback>();
    haptics->typeSettings.success = false;
    haptics->typeSettings.warning = false;
    EXPECT_TRUE(haptics->IsTypeEnabled(4));
    haptics->typeSettings.error = false;
    EXPECT_FALSE(haptics->IsTypeEnabled(4));
    EXPECT_FALSE(haptics->IsTypeEnabled(6));
    EXPECT_FALSE(haptics->IsTypeEnabled(7));
    EXPECT_TRUE(haptics->IsTypeEnabled(0));
}

}  // namespace
