/*
 * Reads a JSON list of timed input events into a checked script, then plays it into the current
 * world. Load passes the file's text to Parse, which reads the events in order while a ReadState
 * carries positions, held pointers and the last times from one event to the next. The readers
 * report trouble by throwing ValueError, which Parse turns into an error text and an empty result.
 * Play copies the events into a Playback kept by the world, and a hook in the input phase feeds
 * those that have come due.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/scene/Json.h"

namespace engine {

static_assert(InputScript::kPlayOrder < Input::kUpdateOrder, "a script's events must reach this frame's update");

namespace {

// Unscaled time accumulates frame steps in double precision; the slack keeps
// an event at t = 0.5 in frame 30 of 1/60 s steps.
constexpr double kTimeSlack = 1e-6;

// The script a world plays; its hook is added with the first.
struct Playback {
    // Stays set when another script replaces this one, so the world never gets a second PlayDue
    // hook.
    bool hooked = false;
    std::vector<InputScript::Event> events;
    size_t next = 0;
};

Playback& Current() { return World::current().Module<Playback>(); }

// A frame number is compared exactly and takes precedence over a time. An event with neither
// counts as t = 0 and is due at once.
bool Due(const InputScript::Event& e) {
    if (e.frame) return Time::frameCount() >= *e.frame;
    return Time::unscaledTimeAsDouble() + kTimeSlack >= e.t.value_or(0.0);
}

// Input events go to the injector and queue there until the input update later in the same phase.
// Application events skip that queue: they are sent straight away, from inside the hook.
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
        case InputScript::Event::Kind::Touch:
            InputInjector::Touch(e.pointer, e.touchPhase, e.position);
            break;
        case InputScript::Event::Kind::Application:
            switch (e.app) {
                case InputScript::Event::AppEvent::Pause:
                    Application::SendPause(true);
                    break;
                case InputScript::Event::AppEvent::Resume:
                    Application::SendPause(false);
                    break;
                case InputScript::Event::AppEvent::Focus:
                    Application::SendFocus(true);
                    break;
                case InputScript::Event::AppEvent::Unfocus:
                    Application::SendFocus(false);
                    break;
            }
            break;
    }
}

// Stops at the first event that is not due, even if later ones are. With t = 2 followed by frame
// 5, the second waits until two seconds have passed, which keeps the file's order where times and
// frames are mixed.
void PlayDue() {
    Playback& p = Current();
    while (p.next < p.events.size() && Due(p.events[p.next])) Feed(p.events[p.next++]);
}

const Value& Require(const Value& event, std::string_view key) {
    const Value* v = event.Find(key);
    if (!v) throw ValueError("needs \"" + std::string(key) + "\"");
    return *v;
}

// Puts the key in front of the message, so a value of the wrong type can be told apart as x or y
// in the error Parse reports.
float Coordinate(const Value& event, std::string_view key) {
    try {
        return Require(event, key).asFloat();
    } catch (const ValueError& e) {
        throw ValueError(std::string(key) + ": " + e.what());
    }
}

// What the events ahead of this one have left: the last time and frame, and
// each pointer's and touch's position and whether it is down.
struct ReadState {
    std::optional<double> lastT;
    std::optional<int> lastFrame;
    std::map<int, Vector2> pointerPositions, touchPositions;
    std::set<int> pointersDown, touchesDown;
};

// The last position is reused only when both x and y are left out: a down at (400, 300) followed
// by a bare up gives (400, 300). With just one of them, or neither on an id's first event, the
// missing coordinate throws. The result is stored for the id's next event.
Vector2 Position(const Value& v, std::map<int, Vector2>& positions, int id) {
    bool hasX = v.Find("x") != nullptr, hasY = v.Find("y") != nullptr;
    auto last = positions.find(id);
    Vector2 position =
        !hasX && !hasY && last != positions.end() ? last->second : Vector2(Coordinate(v, "x"), Coordinate(v, "y"));
    positions[id] = position;
    return position;
}

// Accepts 0 to 1000. The check is made on the 64-bit value, before the cast to int could cut it
// down to a different id.
int Id(const Value& v, const char* what) {
    int64_t id = v.asInt();
    if (id < 0 || id > 1000) throw ValueError(std::string(what) + " must be a finger id or mouse button from 0");
    return int(id);
}

// Sets exactly one of t and frame, which Due relies on. Each is compared only with the last of its
// own kind, so t = 3 may be followed by frame 10. Equal values pass, which lets several events
// share a time or a frame.
void ReadWhen(const Value& v, InputScript::Event& e, ReadState& r) {
    const Value* t = v.Find("t");
    const Value* frame = v.Find("frame");
    if (t && frame) throw ValueError("has both \"t\" and \"frame\"");
    if (!t && !frame) throw ValueError("needs \"t\" or \"frame\"");
    if (t) {
        e.t = t->asDouble();
        // Written as a negated comparison so that NaN, for which every ordering test is false, is
        // refused along with negative numbers.
        if (!(*e.t >= 0)) throw ValueError("t must be zero or more");
        if (r.lastT && *e.t < *r.lastT)
            throw ValueError("t " + std::to_string(*e.t) + " is before the t of an event ahead of it");
        r.lastT = e.t;
    } else {
        int64_t n = frame->asInt();
        if (n < 0 || n > int64_t(std::numeric_limits<int>::max())) throw ValueError("frame must be zero or more");
        e.frame = int(n);
        if (r.lastFrame && *e.frame < *r.lastFrame)
            throw ValueError("frame " + std::to_string(n) + " is before the frame of an event ahead of it");
        r.lastFrame = e.frame;
    }
}

void ReadPointer(const Value& v, const Value& pointer, const std::string& phaseName, InputScript::Event& e,
                 ReadState& r) {
    e.kind = InputScript::Event::Kind::Pointer;
    e.pointer = Id(pointer, "pointer");
    // Positions stay recorded after a finger lifts, so an id used once as a touch is closed to
    // pointers for the rest of the script. ReadTouch makes the same check the other way round.
    if (r.touchPositions.contains(e.pointer))
        throw ValueError("pointer " + std::to_string(e.pointer) + " is also a touch of this script");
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
    // Recorded for every phase, moves included. A move does not need the pointer to be down, as a
    // mouse can move with no button held.
    e.position = Position(v, r.pointerPositions, e.pointer);
    // A cancel may come for a pointer that is not down, as a window losing
    // focus sends one; an up then is a script that lost track of its pointer.
    if (e.action == PointerAction::Down)
        r.pointersDown.insert(e.pointer);
    else if (e.action == PointerAction::Cancel)
        r.pointersDown.erase(e.pointer);
    else if (e.action == PointerAction::Up && !r.pointersDown.erase(e.pointer))
        throw ValueError("pointer " + std::to_string(e.pointer) + " is not down");
}

// Follows each finger through its life: began needs it up, and every other phase needs it down.
// After an ended, another moved is refused, but a new began with the same id is accepted.
void ReadTouch(const Value& v, const Value& touch, const std::string& phaseName, InputScript::Event& e, ReadState& r) {
    e.kind = InputScript::Event::Kind::Touch;
    e.pointer = Id(touch, "touch");
    if (r.pointerPositions.contains(e.pointer))
        throw ValueError("touch " + std::to_string(e.pointer) + " is also a pointer of this script");
    static constexpr std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                                    {"moved", TouchPhase::Moved},
                                                                    {"stationary", TouchPhase::Stationary},
                                                                    {"ended", TouchPhase::Ended},
                                                                    {"canceled", TouchPhase::Canceled}};
    auto found =
        std::find_if(std::begin(phases), std::end(phases), [&](const auto& p) { return phaseName == p.first; });
    if (found == std::end(phases))
        throw ValueError("touch phase must be began, moved, stationary, ended or canceled, not '" + phaseName + "'");
    e.touchPhase = found->second;
    const std::string name = "touch " + std::to_string(e.pointer);
    bool down = r.touchesDown.contains(e.pointer);
    if (e.touchPhase == TouchPhase::Began && down) throw ValueError(name + " has already begun");
    if (e.touchPhase != TouchPhase::Began && !down) throw ValueError(name + " is not down");
    // A resting finger takes its stored position, and any x or y given here is not read. The entry
    // exists because the finger is down, and its began went through Position.
    if (e.touchPhase == TouchPhase::Stationary) {
        e.position = r.touchPositions[e.pointer];
        return;
    }
    e.position = Position(v, r.touchPositions, e.pointer);
    if (e.touchPhase == TouchPhase::Began)
        r.touchesDown.insert(e.pointer);
    else if (e.touchPhase != TouchPhase::Moved)
        r.touchesDown.erase(e.pointer);
}

// The first of pointer, touch, key, scroll and application that is present decides the kind, so an
// event with both pointer and key is read as a pointer.
InputScript::Event ReadEvent(const Value& v, ReadState& r) {
    if (v.kind() != Value::Kind::Members) throw ValueError(std::string("expected an object, found ") + v.kindName());
    InputScript::Event e;
    ReadWhen(v, e, r);
    const Value* phase = v.Find("phase");
    std::string phaseName = phase ? phase->asString() : "";
    if (const Value* pointer = v.Find("pointer")) {
        ReadPointer(v, *pointer, phaseName, e, r);
    } else if (const Value* touch = v.Find("touch")) {
        ReadTouch(v, *touch, phaseName, e, r);
    } else if (const Value* key = v.Find("key")) {
        e.kind = InputScript::Event::Kind::Key;
        // None is a member of KeyCode and so has a name that can be looked up, but it stands for
        // no key and is refused separately.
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
        // Must come before the indexing below, which needs both elements to exist.
        if (xy.size() != 2) throw ValueError("scroll must be [x, y]");
        e.scroll = {xy[0].asFloat(), xy[1].asFloat()};
    } else if (const Value* app = v.Find("application")) {
        e.kind = InputScript::Event::Kind::Application;
        using App = InputScript::Event::AppEvent;
        static const std::pair<const char*, App> events[] = {
            {"pause", App::Pause}, {"resume", App::Resume}, {"focus", App::Focus}, {"unfocus", App::Unfocus}};
        const std::string name = app->asString();
        auto found = std::find_if(std::begin(events), std::end(events), [&](const auto& p) { return name == p.first; });
        if (found == std::end(events))
            throw ValueError("application event must be pause, resume, focus or unfocus, not '" + name + "'");
        e.app = found->second;
    } else {
        throw ValueError("needs \"pointer\", \"touch\", \"key\", \"scroll\" or \"application\"");
    }
    return e;
}

}  // namespace

// The path doubles as the source name in Parse's messages. In both functions error is written only
// on failure, so test the returned optional, not the text.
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
    // Find is called only on an object. A file whose top level is an array or a number ends up
    // with the same message as one without events.
    const Value* list = root->kind() == Value::Kind::Members ? root->Find("events") : nullptr;
    if (!list || list->kind() != Value::Kind::Array) {
        error = fileName + ": an input script needs an \"events\" list";
        return std::nullopt;
    }
    InputScript script;
    // Shared by the whole list, so an event is checked against all those before it. Declaring it
    // inside the loop would lose the positions and the order checks.
    ReadState state;
    const auto& events = list->asArray();
    for (size_t i = 0; i < events.size(); ++i) {
        try {
            script.events.push_back(ReadEvent(events[i], state));
        } catch (const ValueError& e) {
            // The index counts from 0, so events[2] is the third event. Events already read are
            // dropped with the local script.
            error = fileName + ": events[" + std::to_string(i) + "]: " + e.what();
            return std::nullopt;
        }
    }
    return script;
}

bool InputScript::hasTouches() const {
    return std::any_of(events.begin(), events.end(), [](const Event& e) { return e.kind == Event::Kind::Touch; });
}

// Times count from the start of the world, not from this call. If the world is at 10 s, events at
// t = 2 and t = 5 are both fed the next time the hook runs.
void InputScript::Play() const {
    Playback& p = Current();
    if (!p.hooked) {
        p.hooked = true;
        World::current().AddPhaseHook(FramePhase::Input, kPlayOrder, PlayDue);
    }
    // A copy, so the script object need not outlive the call. Whatever was left of a previous
    // script is discarded, though input it already fed, such as a held key, is not released.
    p.events = events;
    p.next = 0;
    // Only ever switches to the touch build; a script without touches leaves the world's setting
    // as it is.
    if (hasTouches()) Input::set_touchBuild(true);
}

}  // namespace engine
