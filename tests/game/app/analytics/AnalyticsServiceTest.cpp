// The analytics facade: design and progression events as the kit stand-in
// writes them to the data folder, the log lines behind the switch, events
// configured in the scene, and numbers read as the kit's callers read them.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RuntimeInitialize.h"
#include "engine/platform/Application.h"
#include "engine/scene/Json.h"
#include "game/app/analytics/AnalyticsEvent.h"
#include "game/app/analytics/AnalyticsService.h"
#include "game/app/analytics/InvariantFloat.h"
#include "game/app/native/GameAnalyticsStandIn.h"
#include "game/framework/Exceptions.h"
#include "game/world/TwoEventInvoker.h"
#include "game/world/VelocitySource.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

namespace app_test {
namespace {

using namespace engine;
using game::AnalyticsService;
using game::AnalyticsValues;
using game::GameAnalyticsService;
using game::ProgressionStatus;

class AnalyticsServiceTest : public testing_support::WorldTest {
protected:
    // The data member is built before this body runs, so the service starts with the temporary
    // folder as its data path. CreateService has to come before Instance is read, or there would
    // be nothing to fetch.
    AnalyticsServiceTest() {
        GameAnalyticsService::CreateService();
        service = AnalyticsService::Instance();
    }

    // Every event the kit took, in order.
    std::vector<Value> KitEvents() const {
        std::istringstream lines(data.Read(game::GameAnalyticsStandIn::kFileName));
        std::vector<Value> events;
        for (std::string line; std::getline(lines, line);) events.push_back(*ParseJson(line));
        return events;
    }

    static std::string Id(const Value& event) { return event.Find("eventId")->asString(); }

    testing_support::TempDataFolder data;
    AnalyticsService* service = nullptr;
};

// The slash in the event name becomes an underscore and the key follows a colon, so Hill/2 with
// time gives Hill_2:time. The word sunny does not read as a number, so that event is still sent
// but carries no value field at all.
TEST_F(AnalyticsServiceTest, OneDesignEventPerEntryWithAValueWhereItReadsAsANumber) {
    AnalyticsValues values;
    values.Add("time", Value(12.5f));
    values.Add("mood", Value("sunny"));
    values.Add("tries", Value(3));
    service->SendEvent("Hill/2", values);
    const std::vector<Value> events = KitEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(Id(events[0]), "Hill_2:time");
    EXPECT_FLOAT_EQ(events[0].Find("value")->asFloat(), 12.5f);
    EXPECT_EQ(Id(events[1]), "Hill_2:mood");
    EXPECT_EQ(events[1].Find("value"), nullptr);
    EXPECT_FLOAT_EQ(events[2].Find("value")->asFloat(), 3);
}

TEST_F(AnalyticsServiceTest, AnEmptyNameOrKeyLeavesTheOtherAlone) {
    struct Case {
        const char *name, *key, *id;
    };
    for (const Case& c :
         {Case{"Level", "", "Level"}, Case{"", "grabs", "grabs"}, Case{"Level", "grabs", "Level:grabs"}}) {
        // The file gathers events across sends, so it is removed to let each case count only its
        // own.
        std::filesystem::remove(data.Path(game::GameAnalyticsStandIn::kFileName));
        AnalyticsValues values;
        values.Add(c.key, Value());
        service->SendEvent(c.name, values);
        const std::vector<Value> events = KitEvents();
        ASSERT_EQ(events.size(), 1u) << c.id;
        EXPECT_EQ(Id(events[0]), c.id);
    }
}

// A colon separates the parts of an id, so one inside a name would split it. The slash and the
// colon each turn into an underscore here, while spaces and the exclamation mark stay.
TEST_F(AnalyticsServiceTest, FormatNameMakesAnyTextOneIdPart) {
    EXPECT_EQ(service->FormatName("Levels/04: two hills!"), "Levels_04_ two hills!");
    EXPECT_TRUE(game::GameAnalyticsStandIn::IsValidIdPart(service->FormatName("a:b/c#d")));
}

// The name is split at its colon, so World 1:Level 3 arrives as two parts. A score of 0 still
// counts as a score: the second call is sent like the first, unlike a call that passes none.
TEST_F(AnalyticsServiceTest, AScoredProgressionReachesTheKitWithItsStatusAndParts) {
    service->Progression("World 1:Level 3", ProgressionStatus::Complete, 300);
    service->Progression("Level 4", ProgressionStatus::Fail, 0);
    const std::vector<Value> events = KitEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Find("status")->asInt(), 2);
    EXPECT_EQ(events[0].Find("progression")->asArray(), (Value::Array{Value("World 1"), Value("Level 3")}));
    EXPECT_EQ(events[0].Find("score")->asInt(), 300);
    EXPECT_EQ(events[1].Find("status")->asInt(), 3);
}

// The same call is made before and after the switch is turned on, so the counts of 0 and then 1
// come from the switch alone. Neither call reaches the kit.
TEST_F(AnalyticsServiceTest, AProgressionWithoutAScoreIsOnlyLoggedAndOnlyWhenLoggingIsOn) {
    service->Progression("Level 4", ProgressionStatus::Start);
    EXPECT_EQ(CountLogs(LogType::Log, "analytics"), 0);
    AnalyticsService::set_logEvents(true);
    service->Progression("Level 4", ProgressionStatus::Start);
    EXPECT_EQ(CountLogs(LogType::Log, "analytics \"Level 4:Start\""), 1);
    EXPECT_TRUE(KitEvents().empty());
}

// The name splits into four parts, one more than a progression may have, and the error must come
// before anything is written.
TEST_F(AnalyticsServiceTest, MoreThanThreePartsWithAScoreIsAFormatErrorAndNothingIsSent) {
    EXPECT_THROW(service->Progression("a:b:c:d", ProgressionStatus::Complete, 1), game::FormatError);
    EXPECT_TRUE(KitEvents().empty());
}

TEST_F(AnalyticsServiceTest, TheKitRefusesAnIdPartLongerThanSixtyFourCharacters) {
    AnalyticsValues values;
    // At 65 characters the key is one over the limit. The refusal is a warning rather than an
    // exception, so the caller carries on.
    values.Add(std::string(65, 'k'), Value(1));
    service->SendEvent("Level", values);
    EXPECT_TRUE(KitEvents().empty());
    EXPECT_EQ(CountLogs(LogType::Warning, "refuses the design event id"), 1);
}

TEST_F(AnalyticsServiceTest, AFileThatCannotBeWrittenIsReportedOnceUntilItCanBe) {
    const std::string root = Application::persistentDataPath();
    // An ordinary file stands where the data folder should be, so no file can be created beneath
    // it.
    data.Write("blocker", "");
    Application::set_persistentDataPath(data.Path("blocker").string());
    AnalyticsValues values;
    values.Add("grabs", Value(2));
    for (int i = 0; i < 3; ++i) service->SendEvent("Level", values);
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot write analytics events to"), 1);
    Application::set_persistentDataPath(root);
    // Only this event is in the file afterwards: the three that failed are lost, not kept for a
    // later try.
    service->SendEvent("Level", values);
    EXPECT_EQ(KitEvents().size(), 1u);
}

// The service already exists from the fixture, so neither the start-up hook nor a second
// CreateService may replace it. Living in the resident scene is what keeps it when other scenes
// are unloaded.
TEST_F(AnalyticsServiceTest, TheServiceIsMadeOnceBeforeTheFirstSceneAndOutlivesScenes) {
    RuntimeInitialize::RunBeforeSceneLoad();
    GameAnalyticsService::CreateService();
    EXPECT_EQ(AnalyticsService::Instance(), service);
    EXPECT_EQ(service->gameObject()->scene(), &world.residentScene());
}

TEST_F(AnalyticsServiceTest, TheLoggingServiceWritesProgressionsAsOneLine) {
    // Destruction takes effect as the frame runs, so the kit's service is gone before the logging
    // one is added in its place.
    GameObject::Destroy(service->gameObject());
    Frames(1);
    auto* logging = GameObject::Create("Logging")->AddComponent<game::LoggingAnalyticsService>();
    AnalyticsService::set_logEvents(true);
    logging->Progression("Level 2", ProgressionStatus::Complete, 40);
    // The status becomes the key and the score its value, all on one line.
    EXPECT_EQ(CountLogs(LogType::Log, "analytics event Level 2 {Complete: 40}"), 1);
    EXPECT_TRUE(KitEvents().empty());
}

// Adds a scene event to the service fixture. The source and relay pointers stay null until Trigger
// has been called, so a test must call it before using either.
class AnalyticsEventTriggerTest : public AnalyticsServiceTest {
protected:
    // An event read from a velocity source's threshold, sent whenever the
    // relay's first event fires.
    game::AnalyticsEventTrigger* Trigger(std::vector<std::string> keys) {
        GameObject* go = GameObject::Create("Reporter");
        source = go->AddComponent<game::VelocitySource>();
        // Only read here; it has no body to measure.
        source->set_enabled(false);
        relay = go->AddComponent<game::TwoEventInvoker>();
        auto* trigger = go->AddComponent<game::AnalyticsEventTrigger>();
        trigger->analyticsEvent.eventName = "Crank";
        // A new event already holds one empty parameter slot, which would otherwise be sent along
        // with the keys given here.
        trigger->analyticsEvent.parameters.clear();
        for (const std::string& key : keys) {
            game::AnalyticsEventParameter parameter;
            parameter.key = key;
            // The parameter is tied to the field by its name and holds no copy of the number, so a
            // test can change the threshold later and have the new value sent.
            parameter.valueSource.BindByName(source, "threshold");
            trigger->analyticsEvent.parameters.push_back(parameter);
        }
        // All bindings are in place before the frame that starts the components.
        trigger->trigger.BindByName(relay, "firstEvent");
        Frames(1);
        return trigger;
    }

    game::VelocitySource* source = nullptr;
    game::TwoEventInvoker* relay = nullptr;
};

// The threshold changes between the two firings, so the events must carry 4.5 and then 6; a value
// read once at start would give the same number twice.
TEST_F(AnalyticsEventTriggerTest, SendsTheValuesReadWhenTheSceneEventFires) {
    Trigger({"turns"});
    source->threshold = 4.5f;
    relay->InvokeFirst();
    source->threshold = 6;
    relay->InvokeFirst();
    const std::vector<Value> events = KitEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Id(events[0]), "Crank:turns");
    EXPECT_FLOAT_EQ(events[0].Find("value")->asFloat(), 4.5f);
    EXPECT_FLOAT_EQ(events[1].Find("value")->asFloat(), 6);
}

TEST_F(AnalyticsEventTriggerTest, ANewEventHasOneEmptyParameterSlot) {
    EXPECT_EQ(game::AnalyticsEvent{}.parameters.size(), 1u);
}

// Send is called directly rather than through the relay, so the exception reaches the test. The
// duplicate key has to be found before the first parameter goes out, or one event would already be
// in the file.
TEST_F(AnalyticsEventTriggerTest, TwoParametersWithOneKeySendNothing) {
    game::AnalyticsEventTrigger* trigger = Trigger({"turns", "turns"});
    EXPECT_THROW(trigger->analyticsEvent.Send(), game::DuplicateKeyError);
    EXPECT_TRUE(KitEvents().empty());
}

// The trigger is set up while the service still exists, so the only thing that can fail is the
// send itself.
TEST_F(AnalyticsEventTriggerTest, WithoutAServiceTheEventIsAMissingReference) {
    game::AnalyticsEventTrigger* trigger = Trigger({"turns"});
    GameObject::Destroy(service->gameObject());
    Frames(1);
    EXPECT_THROW(trigger->analyticsEvent.Send(), game::NullReferenceError);
}

// Commas after a digit are dropped wherever they stand, so 1,5 reads as 15, but one before any
// digit is refused. Parentheses or a trailing minus make a number negative, and a space may follow
// the sign. A bare point, a second point, an exponent without digits and a value too large for a
// float, such as 1e99, all give no value.
TEST(InvariantFloatTest, ReadsAnyNumberStyleIndependentOfTheLocale) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {" 7 ", 7.0f},          {"1e3", 1000.0f},     {"(3)", -3.0f},         {"1,5", 15.0f},
        {"word", std::nullopt}, {"-2.5", -2.5f},      {"2.5-", -2.5f},        {"+.5", 0.5f},
        {"1,000.25", 1000.25f}, {"", std::nullopt},   {".", std::nullopt},    {"1.2.3", std::nullopt},
        {"1e", std::nullopt},   {",5", std::nullopt}, {"1e99", std::nullopt}, {"- 4", -4.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(game::ParseInvariantFloat(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace app_test
