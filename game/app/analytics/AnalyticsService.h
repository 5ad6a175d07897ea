// The one way the game reports analytics: named events with a dictionary of
// values, and level progressions with a status and an optional score. The
// service on the scene decides where they go: GameAnalyticsService hands
// them to the analytics kit, LoggingAnalyticsService only logs them. All
// the facade's log output is silent unless logEvents is switched on.
#pragma once

#include <regex>
#include <string>
#include <string_view>

#include "engine/core/Serializer.h"
#include "engine/core/Value.h"
#include "game/framework/Common.h"
#include "game/framework/InsertionOrderedMap.h"
#include "game/framework/Singleton.h"

namespace game {

enum class ProgressionStatus { Start = 0, Fail = 1, Complete = 2 };

// Sent in the order the entries were added.
using AnalyticsValues = InsertionOrderedMap<std::string, engine::Value>;

class AnalyticsService : public Singleton<AnalyticsService> {
    ENGINE_OBJECT(AnalyticsService, Singleton<AnalyticsService>)
public:
    // Joins an event's name and a key into the kit's parts of one id.
    static constexpr const char* kSeparator = ":";

    // Turns free text (a scene or object name) into a name the service
    // accepts.
    virtual std::string FormatName(const std::string& name) { return name; }
    virtual void SendEvent(const std::string& name, const AnalyticsValues& values) = 0;
    virtual void Progression(const std::string& name, ProgressionStatus status) = 0;
    virtual void Progression(const std::string& name, ProgressionStatus status, int score) = 0;
    // One log line with the name and every key and value.
    virtual void LogEvent(const std::string& name, const AnalyticsValues& values);

    // The world's switch; off unless a developer turns it on.
    static bool logEvents();
    static void set_logEvents(bool value);
    static void Log(std::string_view text);

    static const char* StatusName(ProgressionStatus status);
    // A value as text: numbers in their shortest form, booleans as True and
    // False; empty for none.
    static std::string ValueText(const engine::Value& value);
};

class GameAnalyticsService : public AnalyticsService {
    ENGINE_OBJECT(GameAnalyticsService, AnalyticsService)
public:
    // Both replace everything the kit refuses in an id part; the id filter
    // keeps the separator.
    std::regex nameFilter{R"([^A-Za-z0-9\s\-_\.\(\)\!\?])"};
    std::regex idFilter{R"([^A-Za-z0-9\s\-_\.\(\)\!\?:])"};
    static constexpr const char* kReplacement = "_";

    // Makes the service, kept across scene loads, when none exists.
    static void CreateService();

    std::string FormatName(const std::string& name) override;
    // One design event per entry, with the entry's value when it reads as a
    // number.
    void SendEvent(const std::string& name, const AnalyticsValues& values) override;
    // Only logged: the kit takes scored progressions only.
    void Progression(const std::string& name, ProgressionStatus status) override;
    void Progression(const std::string& name, ProgressionStatus status, int score) override;
    void LogEvent(const std::string& name, const AnalyticsValues& values) override;
    void LogLine(const std::string& eventId, const std::string& valueText);

private:
    void SendProgression(const std::string& name, ProgressionStatus status, bool hasScore, int score);
};

class LoggingAnalyticsService : public AnalyticsService {
    ENGINE_OBJECT(LoggingAnalyticsService, AnalyticsService)
public:
    void SendEvent(const std::string& name, const AnalyticsValues& values) override;
    void Progression(const std::string& name, ProgressionStatus status) override;
    void Progression(const std::string& name, ProgressionStatus status, int score) override;
};

}  // namespace game

ENGINE_ENUM(game::ProgressionStatus, {"Start", 0}, {"Fail", 1}, {"Complete", 2})
