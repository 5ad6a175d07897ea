/*
 * Creates the analytics service before the first scene loads and turns named events and level
 * progress into reports. GameAnalyticsService sends one design event per value, with a number
 * where the value's text parses as one, and then logs it; LoggingAnalyticsService only logs. Both
 * write through Log, which stays silent until the log switch is on. That switch lives in the
 * current world, not in a service, so it can be set before any service exists.
 */
#include "game/app/analytics/AnalyticsService.h"

#include <charconv>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimeInitialize.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "game/app/analytics/InvariantFloat.h"
#include "game/app/native/GameAnalyticsStandIn.h"
#include "game/framework/Exceptions.h"

namespace game {

namespace {

struct AnalyticsLogSwitch {
    bool on = false;
};

// An empty name or key drops the separator too, so an identifier never starts or ends with one
// added here.
std::string Joined(const std::string& name, const std::string& key) {
    return name.empty() || key.empty() ? name + key : name + AnalyticsService::kSeparator + key;
}

// Empty parts are kept: "a::b" gives "a", "" and "b", and an empty name gives one empty part. The
// result therefore has at least one element.
std::vector<std::string> SplitParts(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t colon; (colon = name.find(':', start)) != std::string::npos; start = colon + 1)
        parts.push_back(name.substr(start, colon - start));
    parts.push_back(name.substr(start));
    return parts;
}

}  // namespace

bool AnalyticsService::logEvents() { return engine::World::current().Module<AnalyticsLogSwitch>().on; }

void AnalyticsService::set_logEvents(bool value) { engine::World::current().Module<AnalyticsLogSwitch>().on = value; }

void AnalyticsService::Log(std::string_view text) {
    if (logEvents()) Debug::Log(std::string(text));
}

const char* AnalyticsService::StatusName(ProgressionStatus status) {
    const char* name = engine::EnumTraits<ProgressionStatus>::Info().NameOf(int64_t(status));
    // A value outside the enum has no name, and callers put the result straight into a string.
    return name ? name : "Undefined";
}

// The text is used for the log and also for the number parsing in SendEvent, so its format must
// stay independent of the locale.
std::string AnalyticsService::ValueText(const engine::Value& value) {
    switch (value.kind()) {
        case engine::Value::Kind::Null:
            return {};
        case engine::Value::Kind::Bool:
            return value.asBool() ? "True" : "False";
        case engine::Value::Kind::Int:
            return std::to_string(value.asInt());
        case engine::Value::Kind::Number: {
            char text[32];
            // to_chars writes the shortest text that reads back as the same double, such as "0.1",
            // in at most 24 characters. It adds no terminating zero, hence the explicit end
            // pointer.
            const auto result = std::to_chars(text, text + sizeof text, value.asDouble());
            return std::string(text, result.ptr);
        }
        case engine::Value::Kind::String:
            return value.asString();
        case engine::Value::Kind::Object: {
            const Object* object = value.asObject();
            return object ? object->name() : std::string();
        }
        default:
            return value.kindName();
    }
}

// Puts all values on one line: the event "a" with x = 1 and y = true becomes "analytics event a
// {x: 1, y: True}".
void AnalyticsService::LogEvent(const std::string& name, const AnalyticsValues& values) {
    std::string line = "analytics event " + name + " {";
    bool first = true;
    for (const auto& [key, value] : values) {
        line += (first ? "" : ", ") + key + ": " + ValueText(value);
        first = false;
    }
    Log(line + "}");
}

void GameAnalyticsService::CreateService() {
    // A second call leaves the existing service in place, so there is no duplicate to report
    // events twice.
    if (Instance()) return;
    GameObject* go = GameObject::Create(std::string(StaticType().name()) + " (Singleton)");
    go->AddComponent<GameAnalyticsService>();
    // Reports come from every scene, so the service outlives each of them.
    Object::DontDestroyOnLoad(go);
}

std::string GameAnalyticsService::FormatName(const std::string& name) {
    return std::regex_replace(name, nameFilter, kReplacement);
}

void GameAnalyticsService::SendEvent(const std::string& name, const AnalyticsValues& values) {
    // An event without values sends no design event, since each report is built from a key.
    for (const auto& [key, value] : values) {
        const std::string eventId = std::regex_replace(Joined(name, key), idFilter, kReplacement);
        // Parsing the text rather than the kind lets a string such as "12" count as a number like
        // the integer 12. Null is sorted out first and sent without a number.
        const std::optional<float> number = value.isNull() ? std::nullopt : ParseInvariantFloat(ValueText(value));
        if (number)
            GameAnalyticsStandIn::AddDesignEvent(eventId, *number);
        else
            GameAnalyticsStandIn::AddDesignEvent(eventId);
    }
    // The log shows the name and keys as given, before the filter replaces characters in them.
    LogEvent(name, values);
}

void GameAnalyticsService::Progression(const std::string& name, ProgressionStatus status) {
    // The zero is a placeholder; with hasScore false it is neither sent nor logged.
    SendProgression(name, status, false, 0);
}

void GameAnalyticsService::Progression(const std::string& name, ProgressionStatus status, int score) {
    SendProgression(name, status, true, score);
}

void GameAnalyticsService::SendProgression(const std::string& name, ProgressionStatus status, bool hasScore,
                                           int score) {
    const std::vector<std::string> parts = SplitParts(name);
    if (hasScore) {
        // The kit's numbers differ in order from a plain start, fail, complete count: complete is
        // 2 and fail is 3. A status outside the three stays 0.
        int kitStatus = 0;
        switch (status) {
            case ProgressionStatus::Start:
                kitStatus = 1;
                break;
            case ProgressionStatus::Fail:
                kitStatus = 3;
                break;
            case ProgressionStatus::Complete:
                kitStatus = 2;
                break;
        }
        // "a:b:c" passes and "a:b:c:d" throws, before anything is sent or logged. A progression
        // without a score skips this check.
        if (parts.size() > 3) throw FormatError("the progression \"" + name + "\" has more than three parts");
        GameAnalyticsStandIn::AddProgressionEvent(kitStatus, parts, score);
    }
    LogLine(name + kSeparator + StatusName(status), hasScore ? std::to_string(score) : std::string());
}

// Writes one line per value, matching the one design event per value, where the base class writes
// a single line for the whole event.
void GameAnalyticsService::LogEvent(const std::string& name, const AnalyticsValues& values) {
    for (const auto& [key, value] : values) LogLine(Joined(name, key), ValueText(value));
}

void GameAnalyticsService::LogLine(const std::string& eventId, const std::string& valueText) {
    Log("analytics \"" + eventId + "\" " + valueText);
}

void LoggingAnalyticsService::SendEvent(const std::string& name, const AnalyticsValues& values) {
    AnalyticsService::LogEvent(name, values);
}

void LoggingAnalyticsService::Progression(const std::string& name, ProgressionStatus status) {
    AnalyticsValues values;
    // The status name becomes the key of a single value, so progress is logged in the same form as
    // an ordinary event. Without a score the value is empty text.
    values.Add(StatusName(status), engine::Value(""));
    SendEvent(name, values);
}

void LoggingAnalyticsService::Progression(const std::string& name, ProgressionStatus status, int score) {
    AnalyticsValues values;
    // The score takes the place of the empty text, so a score of 5 is logged as the status name
    // followed by ": 5".
    values.Add(StatusName(status), engine::Value(score));
    SendEvent(name, values);
}

// A service always exists, before any scene asks for it.
ENGINE_BEFORE_SCENE_LOAD(CreateAnalyticsService) { GameAnalyticsService::CreateService(); }

ENGINE_REGISTER(AnalyticsService) {}

ENGINE_REGISTER(GameAnalyticsService) {}

ENGINE_REGISTER(LoggingAnalyticsService) {}

}  // namespace game
