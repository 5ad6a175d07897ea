#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "game/app/native/HapticStandIn.h"
#include "game/app/native/NativePlugins.h"
#include "support/TestWorld.h"

using namespace engine;
using game::HapticStandIn;

namespace {

class HapticStandInTest : public testing_support::WorldTest {
protected:
    HapticStandInTest() { HapticStandIn::Clear(); }
};

TEST_F(HapticStandInTest, EntryCallsOnTheGeneratorSlots) {
    struct Case {
        const char* name;
        std::function<void()> calls;
        std::vector<int> pulses;
        // These are the types for which Generator finds something, not a number of slots: a single
        // create of type 5 is seen as 4, 5 and 6.
        std::vector<int> filledTypes;
    } cases[] = {
        {"a trigger without a create does nothing", [] { HapticNativeTrigger(2, true); }, {}, {}},
        {"create then trigger pulses",
         [] {
             HapticNativeCreate(3);
             HapticNativeTrigger(3, false);
         },
         {3},
         {3}},
        {"create 4 then release 6 empties the shared slot",
         [] {
             // The release names a different type from the create, yet reaches the same slot, so
             // the trigger of type 5 finds nothing.
             HapticNativeCreate(4);
             HapticNativeRelease(6);
             HapticNativeTrigger(5, false);
         },
         {},
         {}},
        {"the notification types share one generator",
         [] {
             // The pulses keep the type that was triggered, 4 and 6, not the 5 the generator was
             // created with.
             HapticNativeCreate(5);
             HapticNativeTrigger(4, false);
             HapticNativeTrigger(6, true);
         },
         {4, 6},
         {4, 5, 6}},
        {"types above 6 are ignored",
         [] {
             HapticNativeCreate(7);
             HapticNativeCreate(1000);
             HapticNativeTrigger(7, false);
         },
         {},
         {}},
        {"negative types read as unsigned are ignored",
         [] {
             // Read as unsigned 32-bit, -1 becomes 4294967295 and -6 becomes 4294967290, so the
             // upper bound alone turns both away.
             HapticNativeCreate(-1);
             HapticNativeCreate(-6);
             HapticNativeTrigger(-1, false);
         },
         {},
         {}},
        {"a release leaves the other slots",
         [] {
             HapticNativeCreate(0);
             HapticNativeCreate(1);
             HapticNativeRelease(1);
         },
         {},
         {0}},
        {"release of an empty slot does nothing",
         [] {
             // Type 2 is valid but its slot is empty, and type 9 has no slot. Both must pass
             // without effect.
             HapticNativeRelease(2);
             HapticNativeRelease(9);
         },
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HapticStandIn::Clear();
        c.calls();
        std::vector<int> pulses;
        for (const game::HapticPulse& p : HapticStandIn::Pulses()) pulses.push_back(p.type);
        EXPECT_EQ(pulses, c.pulses);
        std::vector<int> filled;
        // The probe goes past both ends of the valid range, so Generator must also return null for
        // -1, 7 and 8.
        for (int type = -1; type <= 8; ++type)
            if (HapticStandIn::Generator(type)) filled.push_back(type);
        EXPECT_EQ(filled, c.filledTypes);
    }
}

TEST_F(HapticStandInTest, EveryCallIsRecordedAndPulsesAreLoggedOnlyWhenAsked) {
    struct Case {
        const char* name;
        std::optional<bool> logPulses;
        int pulseLogs;
    } cases[] = {
        {"by default", std::nullopt, 0},
        {"when asked", true, 1},
        {"switched off again", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HapticStandIn::Clear();
        Debug::ClearLogs();
        // An empty option leaves the setting untouched, which is how the default gets tested.
        if (c.logPulses) HapticStandIn::SetLogPulses(*c.logPulses);
        HapticNativeCreate(0);
        HapticNativePrepare(0);
        HapticNativeTrigger(0, true);
        // Type 9 is out of range, so this adds a fifth call but no pulse.
        HapticNativeTrigger(9, false);
        HapticNativeRelease(0);
        using Op = game::HapticOperation;
        const auto& calls = HapticStandIn::Calls();
        ASSERT_EQ(calls.size(), 5u);
        EXPECT_EQ(calls[0].operation, Op::Create);
        EXPECT_EQ(calls[1].operation, Op::Prepare);
        EXPECT_EQ(calls[2].operation, Op::Trigger);
        EXPECT_TRUE(calls[2].skipPrepare);
        EXPECT_EQ(calls[3].type, 9);
        EXPECT_EQ(calls[4].operation, Op::Release);
        EXPECT_EQ(HapticStandIn::Pulses().size(), 1u);
        EXPECT_EQ(CountLogs(LogType::Log, "native haptic pulse: selection changed (type 0)"), c.pulseLogs);
        // The total equals the number of pulse lines, so create, prepare and release must log
        // nothing.
        EXPECT_EQ(Debug::RecentLogs().size(), size_t(c.pulseLogs));
    }
}

TEST_F(HapticStandInTest, TheRecordsKeepOnlyTheLatestCalls) {
    // Going 44 over the limit pushes out the calls of types 0 to 43, leaving type 44 at the front.
    const int total = int(HapticStandIn::kRecordLimit) + 44;
    // These slots are empty or do not exist, but the calls are still recorded.
    for (int i = 0; i < total; ++i) HapticNativeRelease(i);
    ASSERT_EQ(HapticStandIn::Calls().size(), HapticStandIn::kRecordLimit);
    EXPECT_EQ(HapticStandIn::Calls().front().type, 44) << "the oldest calls go first";
    EXPECT_EQ(HapticStandIn::Calls().back().type, total - 1);

    // Both slots must be filled, or the triggers below would leave no pulses. The types then
    // alternate 0, 1, 0, 1, so after 44 are dropped the front one is type 0.
    HapticNativeCreate(0);
    HapticNativeCreate(1);
    for (int i = 0; i < total; ++i) HapticNativeTrigger(i % 2, true);
    ASSERT_EQ(HapticStandIn::Pulses().size(), HapticStandIn::kRecordLimit);
    EXPECT_EQ(HapticStandIn::Pulses().front().type, 44 % 2);
    EXPECT_EQ(HapticStandIn::Pulses().back().type, (total - 1) % 2);
    // The call record was already full, so this shows that it stays at the limit as more calls
    // arrive.
    EXPECT_EQ(HapticStandIn::Calls().size(), HapticStandIn::kRecordLimit);
    EXPECT_EQ(HapticStandIn::Calls().back().operation, game::HapticOperation::Trigger);
}

TEST_F(HapticStandInTest, ATriggerPreparesUnlessToldToSkipAndACreateStartsAfresh) {
    // The shared generator's count goes from 0 to 1 with the prepare and to 2 with the trigger of
    // type 5. The trigger of type 6 skips preparing and leaves it at 2.
    HapticNativeCreate(4);
    HapticNativePrepare(4);
    HapticNativeTrigger(5, false);
    HapticNativeTrigger(6, true);
    ASSERT_NE(HapticStandIn::Generator(4), nullptr);
    EXPECT_EQ(HapticStandIn::Generator(4)->prepareCount, 2);
    EXPECT_EQ(HapticStandIn::Generator(4)->kind, game::HapticGeneratorKind::Notification);
    // Creating on a filled slot, even through another type of the group, starts a new generator
    // with its count at 0.
    HapticNativeCreate(6);
    EXPECT_EQ(HapticStandIn::Generator(4)->prepareCount, 0) << "the new generator replaces the old one";
    HapticNativeCreate(2);
    EXPECT_EQ(HapticStandIn::Generator(2)->kind, game::HapticGeneratorKind::MediumImpact);
}

}  // namespace
