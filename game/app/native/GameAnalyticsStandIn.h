// The desktop stand-in of the analytics kit: the design and progression
// events the game would hand the kit are checked as the kit checks them and
// written, one JSON object a line, to analytics.jsonl in the persistent data
// folder. An event the kit would refuse is dropped with a warning.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

class GameAnalyticsStandIn {
public:
    GameAnalyticsStandIn() = delete;

    static constexpr const char* kFileName = "analytics.jsonl";

    static void AddDesignEvent(const std::string& eventId);
    static void AddDesignEvent(const std::string& eventId, float value);
    // The kit's own status numbers: 0 undefined, 1 start, 2 complete, 3 fail;
    // one to three progression parts.
    static void AddProgressionEvent(int status, const std::vector<std::string>& parts, int score);

    static std::filesystem::path File();
    static bool IsValidDesignEventId(const std::string& eventId);
    static bool IsValidIdPart(const std::string& part);
};

}  // namespace game
