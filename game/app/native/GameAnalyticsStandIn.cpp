/*
 * Turns each accepted event into one JSON object and appends it to a file. The public calls
 * validate their ids first, build an engine Value and hand it to Write, the single place that
 * touches the file. Refused events end in a warning before Write is reached. The only state kept
 * between calls is the current world's flag for a failing file.
 */
#include "game/app/native/GameAnalyticsStandIn.h"

#include <fstream>
#include <regex>

#include "engine/core/Debug.h"
#include "engine/core/Value.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/scene/Json.h"

namespace game {

namespace {

// The kit's own checks of an id part and of a whole design-event id.
const std::regex& PartPattern() {
    // The pattern is compiled once, on first use. A part has 1 to 64 characters, and the colon is
    // not among them, which leaves it free to separate parts in a design id.
    static const std::regex pattern(R"(^[A-Za-z0-9\s\-_\.\(\)\!\?]{1,64}$)");
    return pattern;
}

const std::regex& DesignIdPattern() {
    // One part plus up to four more after colons: "a:b:c:d:e" matches, a sixth part does not, and
    // "a::b" fails because a part cannot be empty.
    static const std::regex pattern(R"(^[A-Za-z0-9\s\-_\.\(\)\!\?]{1,64}(:[A-Za-z0-9\s\-_\.\(\)\!\?]{1,64}){0,4}$)");
    return pattern;
}

// Whether the last write failed, so that a file that cannot be written is
// reported once, not for every event.
struct KitFile {
    bool failing = false;
};

void Write(const engine::Value& event) {
    // The file is opened anew for each event in append mode, so earlier lines stay. Binary mode
    // keeps the line end a single '\n' on every platform.
    const std::filesystem::path file = GameAnalyticsStandIn::File();
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << engine::WriteJson(event, false) << '\n';
    // Output is buffered, so a full disk may show only at the flush; the stream is tested after it
    // for that reason.
    out.flush();
    KitFile& state = engine::World::current().Module<KitFile>();
    // A success clears the flag, so a later failure is reported again: fail, fail, succeed, fail
    // gives two warnings.
    if (out) {
        state.failing = false;
        return;
    }
    if (!state.failing)
        engine::Debug::LogWarning("cannot write analytics events to " + file.string() +
                                  "; they are dropped until it can be written");
    state.failing = true;
}

engine::Value DesignEvent(const std::string& eventId) {
    engine::Value event;
    event.Set("category", "design");
    event.Set("eventId", eventId);
    return event;
}

}  // namespace

std::filesystem::path GameAnalyticsStandIn::File() {
    return std::filesystem::path(engine::Application::persistentDataPath()) / kFileName;
}

bool GameAnalyticsStandIn::IsValidDesignEventId(const std::string& eventId) {
    return std::regex_match(eventId, DesignIdPattern());
}

bool GameAnalyticsStandIn::IsValidIdPart(const std::string& part) { return std::regex_match(part, PartPattern()); }

void GameAnalyticsStandIn::AddDesignEvent(const std::string& eventId) {
    if (!IsValidDesignEventId(eventId)) {
        engine::Debug::LogWarning("the analytics kit refuses the design event id \"" + eventId + "\"");
        return;
    }
    Write(DesignEvent(eventId));
}

void GameAnalyticsStandIn::AddDesignEvent(const std::string& eventId, float value) {
    if (!IsValidDesignEventId(eventId)) {
        engine::Debug::LogWarning("the analytics kit refuses the design event id \"" + eventId + "\"");
        return;
    }
    engine::Value event = DesignEvent(eventId);
    event.Set("value", value);
    Write(event);
}

void GameAnalyticsStandIn::AddProgressionEvent(int status, const std::vector<std::string>& parts, int score) {
    engine::Value::Array written;
    // Parts are collected in a local array, so one bad part drops the whole event with nothing
    // written.
    for (const std::string& part : parts) {
        if (!IsValidIdPart(part)) {
            engine::Debug::LogWarning("the analytics kit refuses the progression part \"" + part + "\"");
            return;
        }
        written.emplace_back(part);
    }
    // The count is checked after the parts: an empty list passes the loop and is refused here,
    // while four parts with a bad one among them get the warning about that part.
    if (written.empty() || written.size() > 3) {
        engine::Debug::LogWarning("the analytics kit takes one to three progression parts");
        return;
    }
    engine::Value event;
    event.Set("category", "progression");
    event.Set("status", status);
    event.Set("progression", std::move(written));
    event.Set("score", score);
    Write(event);
}

}  // namespace game
