#include "engine/input/InputScript.h"

#include <limits>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/Json.h"

namespace engine {

static_assert(InputScript::kPlayOrder < Input::kUpdateOrder, "a script's events must reach this frame's update");

namespace {

// Unscaled time accumulates frame steps in double precision; the slack keeps
// an event at t = 0.5 in frame 30 of 1/60 s steps.
constexpr double kTimeSlack = 1e-6;

// The script a world plays; its hook is added with the first.
struct Playback {
    bool hooked = false;
    std::vector<InputScript::Event> events;
    size_t next = 0;
};

Playback& Current() { return World::current().Module<Playback>(); }

bool Due(const InputScript::Event& e) {
    if (e.frame) return Time::frameCount() >= *e.frame;
    return Time::unscaledTimeAsDouble() + kTimeSlack >= e.t.value_or(0.0);
}

void Feed(const InputScript::Event& e) {
    switch (e.kind) {
        case InputScript::Event::Kind::Pointer:
            InputInjector::Pointer(e.pointer, e.action, e.position);
            break;
        case InputScript::Event::Kind::Key:
            InputInjector::Key(e.key, e.keyDown);
            break;
        case InputScript::Event::Kind::Scroll:
            InputInjector::MouseScroll(e.scroll);
            break;
    }
}

void PlayDue() {
    Playback& p = Current();
    while (p.next < p.events.size() && Due(p.events[p.next])) Feed(p.events[p.next++]);
}

const Value& Require(const Value& event, std::string_view key) {
    const Value* v = event.Find(key);
    if (!v) throw ValueError("needs \"" + std::string(key) + "\"");
    return *v;
}

float Coordinate(const Value& event, std::string_view key) {
    try {
        return Require(event, key).asFloat();
    } catch (const ValueError& e) {
        throw ValueError(std::string(key) + ": " + e.what());
    }
}

InputScript::Event ReadEvent(const Value& v, std::map<int, Vector2>& lastPositions) {
    if (v.kind() != Value::Kind::Members) throw ValueError(std::string("expected an object, found ") + v.kindName());
    InputScript::Event e;
    const Value* t = v.Find("t");
    const Value* frame = v.Find("frame");
    if (t && frame) throw ValueError("has both \"t\" and \"frame\"");
    if (!t && !frame) throw ValueError("needs \"t\" or \"frame\"");
    if (t) {
        e.t = t->asDouble();
        if (!(*e.t >= 0)) throw ValueError("t must be zero or more");
    } else {
        int64_t n = frame->asInt();
        if (n < 0 || n > int64_t(std::numeric_limits<int>::max())) throw ValueError("frame must be zero or more");
        e.frame = int(n);
    }
    const Value* phase = v.Find("phase");
    std::string phaseName = phase ? phase->asString() : "";
    if (const Value* pointer = v.Find("pointer")) {
        e.kind = InputScript::Event::Kind::Pointer;
        int64_t id = pointer->asInt();
        if (id < 0 || id > 1000) throw ValueError("pointer must be a finger id or mouse button from 0");
        e.pointer = int(id);
        if (phaseName == "down")
            e.action = PointerAction::Down;
        else if (phaseName == "move")
            e.action = PointerAction::Move;
        else if (phaseName == "up")
            e.action = PointerAction::Up;
        else if (phaseName == "cancel")
            e.action = PointerAction::Cancel;
        else
            throw ValueError("pointer phase must be down, move, up or cancel, not '" + phaseName + "'");
        bool hasX = v.Find("x") != nullptr, hasY = v.Find("y") != nullptr;
        auto last = lastPositions.find(e.pointer);
        if (!hasX && !hasY && last != lastPositions.end()) {
            e.position = last->second;
        } else {
            e.position = {Coordinate(v, "x"), Coordinate(v, "y")};
        }
        lastPositions[e.pointer] = e.position;
    } else if (const Value* key = v.Find("key")) {
        e.kind = InputScript::Event::Kind::Key;
        if (!KeyCodeFromName(key->asString(), e.key) || e.key == KeyCode::None)
            throw ValueError("unknown key '" + key->asString() + "'");
        if (phaseName == "down")
            e.keyDown = true;
        else if (phaseName == "up")
            e.keyDown = false;
        else
            throw ValueError("key phase must be down or up, not '" + phaseName + "'");
    } else if (const Value* scroll = v.Find("scroll")) {
        e.kind = InputScript::Event::Kind::Scroll;
        const auto& xy = scroll->asArray();
        if (xy.size() != 2) throw ValueError("scroll must be [x, y]");
        e.scroll = {xy[0].asFloat(), xy[1].asFloat()};
    } else {
        throw ValueError("needs \"pointer\", \"key\" or \"scroll\"");
    }
    return e;
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::string why;
    auto text = ReadTextFile(path, &why);
    if (!text) {
        error = path + ": " + why;
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& fileName, std::string& error) {
    JsonError jsonError;
    auto root = ParseJson(text, &jsonError);
    if (!root) {
        error = fileName + ": " + jsonError.message;
        return std::nullopt;
    }
    const Value* list = root->kind() == Value::Kind::Members ? root->Find("events") : nullptr;
    if (!list || list->kind() != Value::Kind::Array) {
        error = fileName + ": an input script needs an \"events\" list";
        return std::nullopt;
    }
    InputScript script;
    std::map<int, Vector2> lastPositions;
    const auto& events = list->asArray();
    for (size_t i = 0; i < events.size(); ++i) {
        try {
            script.events.push_back(ReadEvent(events[i], lastPositions));
        } catch (const ValueError& e) {
            Debug::LogError(fileName + ": events[" + std::to_string(i) + "]: " + e.what());
        }
    }
    return script;
}

void InputScript::Play() const {
    Playback& p = Current();
    if (!p.hooked) {
        p.hooked = true;
        World::current().AddPhaseHook(FramePhase::Input, kPlayOrder, PlayDue);
    }
    p.events = events;
    p.next = 0;
}

}  // namespace engine
