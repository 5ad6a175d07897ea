#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/app/HapticFeedback.h"
#include "game/app/native/HapticStandIn.h"
#include "game/app/native/NativePlugins.h"
#include "support/TestWorld.h"

using namespace engine;
using game::HapticFeedback;
using game::HapticStandIn;

namespace {

class HapticFeedbackTest : public testing_support::WorldTest {
protected:
    // The record is static and would otherwise carry calls and pulses over from the test before.
    HapticFeedbackTest() { HapticStandIn::Clear(); }

    // A manager placed in the scene with these switches, before its Awake.
    static HapticFeedback* Place(game::HapticTypeSettings settings, bool feedbackEnabled = true) {
        GameObject* go = GameObject::Create("Haptics");
        // On an inactive object AddComponent does not run Awake. The switches must be set first
        // because Awake reads them to decide which generators to create; activating the object
        // then runs it.
        go->SetActive(false);
        auto* haptics = go->AddComponent<HapticFeedback>();
        haptics->typeSettings = settings;
        haptics->feedbackEnabled = feedbackEnabled;
        go->SetActive(true);
        return haptics;
    }

    // The values follow the type numbers 0 to 6, so the sixth is type 5, the warning.
    static game::HapticTypeSettings OnlyWarning() { return {false, false, false, false, false, true, false}; }

    // Lists the pulses in the order they were recorded since the last Clear.
    static std::vector<int> PulseTypes() {
        std::vector<int> types;
        for (const game::HapticPulse& p : HapticStandIn::Pulses()) types.push_back(p.type);
        return types;
    }
};

TEST_F(HapticFeedbackTest, MakesAManagerWhenThereIsNone) {
    HapticFeedback* made = HapticFeedback::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CountLogs(LogType::Warning, "no haptic manager"), 1);
    // The second call has to find the manager that the first one made; making another would also
    // show in the object count below.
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

    // This switch is turned off after Awake, when the generator already exists, so Trigger itself
    // has to check it. A switched-off type is logged as an error.
    haptics->typeSettings.lightImpact = false;
    haptics->Trigger(int(game::HapticType::LightImpact));
    EXPECT_EQ(CountLogs(LogType::Log, "haptics: trigger LightImpact"), 0);
    EXPECT_EQ(CountLogs(LogType::Error, "haptic type LightImpact is switched off"), 1);

    haptics->feedbackEnabled = false;
    haptics->Trigger(int(game::HapticType::Success));
    // The count is still the 1 from the first trigger, so the master switch stopped the second
    // one.
    EXPECT_EQ(CountLogs(LogType::Log, "haptics: trigger Success"), 1);
}

TEST_F(HapticFeedbackTest, NotificationsShareOneSwitch) {
    auto* haptics = GameObject::Create("Haptics")->AddComponent<HapticFeedback>();
    haptics->typeSettings.success = false;
    haptics->typeSettings.warning = false;
    // Success and warning are off, yet type 4 still counts as enabled because the error switch is
    // on. All three must be off before any notification is refused.
    EXPECT_TRUE(haptics->IsTypeEnabled(4));
    haptics->typeSettings.error = false;
    EXPECT_FALSE(haptics->IsTypeEnabled(4));
    EXPECT_FALSE(haptics->IsTypeEnabled(6));
    // Type 7 is just past the last valid number and reads as not enabled.
    EXPECT_FALSE(haptics->IsTypeEnabled(7));
    EXPECT_TRUE(haptics->IsTypeEnabled(0));
}

TEST_F(HapticFeedbackTest, WithOnlyWarningSetTheNotificationsFireAndOthersAreErrors) {
    HapticFeedback* haptics = Place(OnlyWarning());
    HapticStandIn::SetLogPulses(true);
    struct Case {
        const char* name;
        int type;
        bool fires;
    } cases[] = {
        {"success", 4, true},       {"warning", 5, true},    {"error", 6, true},
        {"light impact", 1, false}, {"selection", 0, false}, {"heavy impact", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = HapticStandIn::Pulses().size();
        Debug::ClearLogs();
        haptics->Trigger(c.type);
        std::vector<int> all = PulseTypes();
        std::vector<int> fired(all.begin() + long(before), all.end());
        // The pulse keeps the type that was asked for: with only the warning switch set, success
        // fires as 4 and not as 5.
        EXPECT_EQ(fired, c.fires ? std::vector<int>{c.type} : std::vector<int>{});
        EXPECT_EQ(CountLogs(LogType::Error, "is switched off"), c.fires ? 0 : 1);
        EXPECT_EQ(CountLogs(LogType::Log, "native haptic pulse"), c.fires ? 1 : 0);
    }
}

TEST_F(HapticFeedbackTest, SwitchedOffMakesNoNativeCallAndNoLog) {
    HapticFeedback* haptics = Place({}, false);
    // Leaves out whatever Awake did, so the checks below see only what Trigger causes.
    HapticStandIn::Clear();
    Debug::ClearLogs();
    // The range goes one past each end. Even -1 and 7 log no error, so the master switch is tested
    // before the type number.
    for (int type = -1; type <= 7; ++type) haptics->Trigger(type);
    EXPECT_TRUE(HapticStandIn::Calls().empty());
    EXPECT_TRUE(Debug::RecentLogs().empty());
}

TEST_F(HapticFeedbackTest, UnknownTypesAreErrorsAndReachNoGenerator) {
    HapticFeedback* haptics = Place({});
    // Awake has just recorded its Create calls; without this the empty check below would fail.
    HapticStandIn::Clear();
    for (int type : {7, -1, 100}) haptics->Trigger(type);
    EXPECT_TRUE(HapticStandIn::Calls().empty());
    EXPECT_EQ(CountLogs(LogType::Error, "is unknown"), 3);
}

TEST_F(HapticFeedbackTest, AwakeCreatesTheGeneratorsOfTheEnabledTypes) {
    struct Case {
        const char* name;
        game::HapticTypeSettings settings;
        // The expected Create calls in order. One notification switch is enough for generator 4,
        // so "only warning" gives {4}.
        std::vector<int> created;
    } cases[] = {
        {"all", {}, {0, 1, 2, 3, 4}},
        {"only warning", OnlyWarning(), {4}},
        {"impacts only", {false, true, true, true, false, false, false}, {1, 2, 3}},
        {"none", {false, false, false, false, false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Generators left by the previous case would make the lookups below pass for types that
        // this case does not enable.
        HapticStandIn::Clear();
        Place(c.settings);
        std::vector<int> created;
        for (const game::HapticCall& call : HapticStandIn::Calls()) {
            EXPECT_EQ(call.operation, game::HapticOperation::Create);
            created.push_back(call.type);
        }
        EXPECT_EQ(created, c.created);
        for (int type = 0; type <= 6; ++type) {
            // The minimum maps 4, 5 and 6 to generator 4: in "only warning", type 6 looks for 4
            // and is filled, while type 3 is not.
            bool filled = std::find(c.created.begin(), c.created.end(), std::min(type, 4)) != c.created.end();
            EXPECT_EQ(HapticStandIn::Generator(type) != nullptr, filled) << "type " << type;
        }
    }
}

TEST_F(HapticFeedbackTest, TriggeringPreparesTheGeneratorAndPulsesAtTheUnscaledTime) {
    HapticFeedback* haptics = Place({});
    HapticStandIn::SetLogPulses(true);
    // Scaled time stands still at 0, so a pulse time above zero can only come from the unscaled
    // clock.
    Time::set_timeScale(0);
    Frames(3);
    haptics->Trigger(2);
    // Restored before the ASSERT, which would leave the test early on a failure.
    Time::set_timeScale(1);
    ASSERT_EQ(HapticStandIn::Pulses().size(), 1u);
    EXPECT_EQ(HapticStandIn::Pulses()[0].type, 2);
    // No frame runs between the trigger and this line, so the two times must agree.
    EXPECT_FLOAT_EQ(HapticStandIn::Pulses()[0].time, Time::unscaledTime());
    EXPECT_GT(HapticStandIn::Pulses()[0].time, 0.0f);
    // One trigger prepares once, and Awake alone does not add to the count.
    EXPECT_EQ(HapticStandIn::Generator(2)->prepareCount, 1);
    EXPECT_EQ(CountLogs(LogType::Log, "native haptic pulse: medium impact (type 2)"), 1);
}

TEST_F(HapticFeedbackTest, OnlyTheRegisteredManagerReleasesTheGeneratorsWhenDestroyed) {
    HapticFeedback* first = Place({});
    HapticFeedback* second = Place({});
    EXPECT_EQ(HapticFeedback::Existing(), second) << "the last one awoken is the instance";
    // Empties the generators so that the two made by hand below are the only ones, whichever
    // manager created some in Awake.
    HapticStandIn::Clear();
    HapticNativeCreate(0);
    HapticNativeCreate(4);
    Object::DestroyImmediate(first->gameObject());
    EXPECT_NE(HapticStandIn::Generator(0), nullptr) << "a replaced manager must not silence the new one";
    // Looks up the generator that was created as type 4.
    EXPECT_NE(HapticStandIn::Generator(6), nullptr);
    EXPECT_EQ(HapticFeedback::Existing(), second);
    Object::DestroyImmediate(second->gameObject());
    // The registered manager releases everything, including generators it did not create itself.
    for (int type = 0; type <= 6; ++type) EXPECT_EQ(HapticStandIn::Generator(type), nullptr) << "type " << type;
    EXPECT_EQ(HapticFeedback::Existing(), nullptr);
}

TEST_F(HapticFeedbackTest, ExistingNeverMakesAManager) {
    // Existing must come before Instance here, because Instance would create the manager that this
    // test needs to be absent.
    EXPECT_EQ(HapticFeedback::Existing(), nullptr);
    EXPECT_TRUE(FindObjectsOfType<HapticFeedback>().empty());
    EXPECT_EQ(CountLogs(LogType::Warning, "no haptic manager"), 0);
    HapticFeedback* made = HapticFeedback::Instance();
    EXPECT_EQ(HapticFeedback::Existing(), made);
}

TEST_F(HapticFeedbackTest, ThePlatformManagerIsAManagerLikeAnyOther) {
    auto* platform = GameObject::Create("Haptics")->AddComponent<game::HapticFeedbackPlatform>();
    // The derived manager registers through the shared base, so Instance finds it and does not
    // make a plain one.
    EXPECT_EQ(HapticFeedback::Instance(), platform);
    platform->Trigger(5);
    EXPECT_EQ(PulseTypes(), std::vector<int>{5});
}

}  // namespace
