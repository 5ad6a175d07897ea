/*
 * Injected events wait in a queue until the world's input phase, when Update turns them into the
 * state that the Input getters read for the rest of the frame. Update first clears what lasted one
 * frame, then applies the queue, then derives the mouse from a finger or a finger from the mouse
 * depending on the build, and finally rebuilds the touch list. A button, key or finger changes at
 * most once per update; later changes wait for the next one, so a quick press and release is still
 * seen as two frames. All of this is held per world, apart from cursor visibility.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

constexpr int kMouseButtons = 7;
constexpr int kFirstTouchFinger = 0;

// An authoring build has a mouse, even for the touch platform.
#if defined(TOUCH) && !defined(EDITOR)
constexpr bool kTouchBuildByDefault = true;
#else
constexpr bool kTouchBuildByDefault = false;
#endif

// The injector methods fill this by position in braces, so the order of the fields matters. Button
// and key codes are range-checked before they are queued, because they later index bitsets without
// a check.
struct PendingEvent {
    enum class Kind : uint8_t { MouseMove, MouseButton, Scroll, Key, Touch };
    Kind kind;
    int code = 0;  // button, key or finger id
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 value;  // position or scroll delta
};

// Lives from its begin until the update after its end, so the frame of the lift can still report
// it.
struct Finger {
    int id = 0;
    Vector2 position, lastFramePosition, beganPosition;
    double beganTime = 0, lastChangeTime = 0;
    int tapCount = 1;
    bool began = false;  // this frame
    bool ended = false;  // this frame; removed at the next update
    bool canceled = false;
};

// A world's input, updated by its Input hook, which the state adds when made.
struct InputState {
    bool hooked = false;
    bool touchBuild = kTouchBuildByDefault;
    bool multiTouchEnabled = true;

    // ApplyEvents moves what must wait from queue to deferred, then swaps the two, which puts the
    // waiting events ahead of anything fed later.
    std::vector<PendingEvent> queue, deferred;

    Vector2 mousePosition, mouseLastFrame;
    // Held lasts until the release; down and up mark a change made by the latest update and are
    // cleared by the next.
    std::bitset<kMouseButtons> mouseHeld, mouseDown, mouseUp;
    Vector2 scroll;
    std::bitset<kKeyCodeLimit> keyHeld, keyDown, keyUp;

    // Real fingers in touch builds, the mouse's simulated one in desktop builds;
    // in the order they began.
    std::vector<Finger> fingers;
    // An id stays here until its own end or cancel arrives, even if multi-touch is switched on
    // again meanwhile.
    std::vector<int> ignoredFingers;  // while multi-touch is off
    std::vector<Touch> touches;
    // The finger that drives the mouse in touch builds.
    int mouseFinger = -1;

    // Minus infinity means there is no tap to continue: the time since it is infinite, so the test
    // in BeginFinger fails.
    double lastTapEnd = -std::numeric_limits<double>::infinity();
    Vector2 lastTapPosition;
    int lastTapCount = 0;
};

void Update();

InputState& State() {
    if (!World::exists()) {
        // Nothing outlives a call without a world: what is read is at rest,
        // what is fed goes nowhere.
        static InputState detached;
        // Reset on every call, so a reference from an earlier call without a world shows fresh
        // defaults after the next one.
        detached = InputState{};
        return detached;
    }
    World& world = World::current();
    InputState& state = world.Module<InputState>();
    // One hook per world: a second would run Update again in the same frame and clear the down and
    // up marks before the game could read them.
    if (!state.hooked) {
        state.hooked = true;
        world.AddPhaseHook(FramePhase::Input, Input::kUpdateOrder, Update);
    }
    return state;
}

void Enqueue(const PendingEvent& e) { State().queue.push_back(e); }

Finger* FindFinger(InputState& s, int id) {
    for (Finger& f : s.fingers)
        if (f.id == id) return &f;
    return nullptr;
}

// In pixels. The floor of one pixel keeps taps possible when the screen reports a dpi of zero.
float TapSlop() { return std::max(Input::kTapSlopInches * Screen::dpi(), 1.0f); }

void BeginFinger(InputState& s, int id, Vector2 position, double now) {
    Finger f;
    f.id = id;
    f.position = f.lastFramePosition = f.beganPosition = position;
    f.beganTime = f.lastChangeTime = now;
    f.began = true;
    // A press soon after the last tap and close to it goes on counting: after a tap with count 1
    // the next finger starts at 2, and a slow or distant one starts again at 1. The count is fixed
    // here, at the press, not at the release.
    bool continues = now - s.lastTapEnd <= double(Input::kMultiTapTime) &&
                     Vector2::Distance(position, s.lastTapPosition) <= TapSlop();
    f.tapCount = continues ? s.lastTapCount + 1 : 1;
    // May reallocate the list, so Finger pointers taken before this call must not be used after
    // it.
    s.fingers.push_back(f);
}

void EndFinger(InputState& s, Finger& f, Vector2 position, bool canceled, double now) {
    f.position = position;
    f.ended = true;
    f.canceled = canceled;
    // A tap is a short press that ends near where it began; the path between is not looked at.
    // Anything else, a cancel included, breaks the chain, so the next press counts as 1.
    bool tap = !canceled && now - f.beganTime <= double(Input::kMultiTapTime) &&
               Vector2::Distance(position, f.beganPosition) <= TapSlop();
    if (tap) {
        s.lastTapEnd = now;
        s.lastTapPosition = position;
        s.lastTapCount = f.tapCount;
    } else {
        s.lastTapCount = 0;
        s.lastTapEnd = -std::numeric_limits<double>::infinity();
    }
}

bool AnyFingerDown(const InputState& s) {
    return std::any_of(s.fingers.begin(), s.fingers.end(), [](const Finger& f) { return !f.ended; });
}

bool IsIgnored(const InputState& s, int id) {
    return std::find(s.ignoredFingers.begin(), s.ignoredFingers.end(), id) != s.ignoredFingers.end();
}

void ApplyTouch(InputState& s, const PendingEvent& e, double now) {
    if (IsIgnored(s, e.code)) {
        // The lift frees the id, so its next begin is judged afresh.
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) std::erase(s.ignoredFingers, e.code);
        return;
    }
    Finger* f = FindFinger(s, e.code);
    switch (e.phase) {
        case TouchPhase::Began:
            // SecondChange has already held back a begin for a finger that began or ended this
            // frame, so a finger found here has been down since an earlier update.
            if (f) {
                f->position = e.value;  // a repeated begin is a move
            } else if (!s.multiTouchEnabled && AnyFingerDown(s)) {
                s.ignoredFingers.push_back(e.code);
            } else {
                BeginFinger(s, e.code, e.value, now);
            }
            break;
        case TouchPhase::Moved:
            // A move that comes after the end in the same update is dropped, which keeps the
            // position of the lift.
            if (f && !f->ended) f->position = e.value;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (f && !f->ended) EndFinger(s, *f, e.value, e.phase == TouchPhase::Canceled, now);
            break;
        case TouchPhase::Stationary:
            break;
    }
}

// True when the event would change its button, key or finger a second time
// this frame.
bool SecondChange(const InputState& s, const PendingEvent& e, const std::bitset<kMouseButtons>& changedButtons,
                  const std::bitset<kKeyCodeLimit>& changedKeys) {
    switch (e.kind) {
        case PendingEvent::Kind::MouseButton:
            return changedButtons[size_t(e.code)];
        case PendingEvent::Kind::Key:
            return changedKeys[size_t(e.code)];
        case PendingEvent::Kind::Touch: {
            // Moves may repeat freely within a frame; the last position wins.
            if (e.phase != TouchPhase::Began && e.phase != TouchPhase::Ended && e.phase != TouchPhase::Canceled)
                return false;
            // An ended finger stays in the list until the next update, so lifting and touching
            // again with the same id puts the new begin one frame later. Ignored fingers are not
            // in the list and so do not wait.
            for (const Finger& f : s.fingers)
                if (f.id == e.code && (f.began || f.ended)) return true;
            return false;
        }
        default:
            return false;
    }
}

// Events of a source wait, in order, once one of them has had to wait.
struct Blocked {
    // One flag for moves and all buttons, to keep their order. With press at (10,10), release and
    // move to (50,50) in one frame, the release waits and the move waits behind it, so the press
    // frame still ends with the mouse at (10,10).
    bool mouse = false;
    std::bitset<kKeyCodeLimit> keys;
    std::vector<int> fingers;

    bool Has(const PendingEvent& e) const {
        switch (e.kind) {
            case PendingEvent::Kind::MouseMove:
            case PendingEvent::Kind::MouseButton:
                return mouse;
            case PendingEvent::Kind::Key:
                return keys[size_t(e.code)];
            case PendingEvent::Kind::Touch:
                return std::find(fingers.begin(), fingers.end(), e.code) != fingers.end();
            // Scroll adds up and has no second change to hold back, so it passes mouse events that
            // wait.
            case PendingEvent::Kind::Scroll:
                return false;
        }
        return false;
    }
    void Add(const PendingEvent& e) {
        switch (e.kind) {
            case PendingEvent::Kind::MouseMove:
            case PendingEvent::Kind::MouseButton:
                mouse = true;
                break;
            case PendingEvent::Kind::Key:
                keys[size_t(e.code)] = true;
                break;
            case PendingEvent::Kind::Touch:
                fingers.push_back(e.code);
                break;
            case PendingEvent::Kind::Scroll:
                break;
        }
    }
};

void ApplyEvents(InputState& s, double now) {
    std::bitset<kMouseButtons> changedButtons;
    std::bitset<kKeyCodeLimit> changedKeys;
    Blocked blocked;
    for (const PendingEvent& e : s.queue) {
        // Blocked is asked first, since an event that would be harmless alone must still not
        // overtake an earlier one of its source.
        if (blocked.Has(e) || SecondChange(s, e, changedButtons, changedKeys)) {
            blocked.Add(e);
            s.deferred.push_back(e);
            continue;
        }
        switch (e.kind) {
            case PendingEvent::Kind::MouseMove:
                if (!s.touchBuild) s.mousePosition = e.value;
                break;
            case PendingEvent::Kind::MouseButton: {
                if (s.touchBuild) break;
                size_t b = size_t(e.code);
                // A repeated down, such as key or button auto-repeat, changes nothing: it sets no
                // mark and does not make later events wait.
                if (e.down != s.mouseHeld[b]) {
                    s.mouseHeld[b] = e.down;
                    (e.down ? s.mouseDown : s.mouseUp)[b] = true;
                    changedButtons[b] = true;
                }
                break;
            }
            case PendingEvent::Kind::Scroll:
                // Several scrolls in one frame sum: (0,1) and (0,2) give (0,3).
                s.scroll += e.value;
                break;
            case PendingEvent::Kind::Key: {
                size_t k = size_t(e.code);
                if (e.down != s.keyHeld[k]) {
                    s.keyHeld[k] = e.down;
                    (e.down ? s.keyDown : s.keyUp)[k] = true;
                    changedKeys[k] = true;
                }
                break;
            }
            case PendingEvent::Kind::Touch:
                if (s.touchBuild) ApplyTouch(s, e, now);
                break;
        }
    }
    // Swapping keeps the storage of both lists for the next frames.
    s.queue.swap(s.deferred);
    s.deferred.clear();
}

// Desktop builds: finger 0 follows the left button.
void SimulateTouchWithMouse(InputState& s, double now) {
    Finger* f = FindFinger(s, kFirstTouchFinger);
    // Finger 0 needs no release check in the frame it begins, because a button cannot go down and
    // up in one update.
    if (!f && s.mouseDown[0]) {
        BeginFinger(s, kFirstTouchFinger, s.mousePosition, now);
        return;
    }
    if (!f) return;
    if (s.mouseUp[0])
        EndFinger(s, *f, s.mousePosition, false, now);
    else
        f->position = s.mousePosition;
}

// Touch builds: mouse button 0 and the mouse position follow the finger that
// touched while no finger drove the mouse.
void SimulateMouseWithTouch(InputState& s) {
    // Taken before the position follows the finger, so the mouse axes get this frame's movement.
    s.mouseLastFrame = s.mousePosition;
    // A negative value means no driver, so this relies on finger ids of zero or more.
    if (s.mouseFinger < 0) {
        for (const Finger& f : s.fingers)
            if (f.began) {
                s.mouseFinger = f.id;
                s.mouseHeld[0] = true;
                s.mouseDown[0] = true;
                break;
            }
    }
    if (s.mouseFinger < 0) return;
    const Finger* f = FindFinger(s, s.mouseFinger);
    if (!f) {
        s.mouseFinger = -1;
        return;
    }
    s.mousePosition = f->position;
    if (f->ended) {
        s.mouseHeld[0] = false;
        s.mouseUp[0] = true;
        // Fingers still down do not take over, nor does one that began in this same frame; the
        // next driver must begin in a later update.
        s.mouseFinger = -1;
    }
}

void Report(InputState& s, double now) {
    s.touches.clear();
    for (Finger& f : s.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.rawPosition = f.beganPosition;
        t.tapCount = f.tapCount;
        // Compared exactly, without a tolerance, so the smallest difference counts as movement.
        bool moved = f.position.x != f.lastFramePosition.x || f.position.y != f.lastFramePosition.y;
        if (f.began) {
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = f.position - f.lastFramePosition;
            // Time since the last movement or the begin, not since the last frame: a finger that
            // lands at 1.00 s and first moves at 1.05 s reports 0.05.
            t.deltaTime = float(now - f.lastChangeTime);
            // An end outranks movement, but the delta still carries the last step.
            t.phase = f.ended ? (f.canceled ? TouchPhase::Canceled : TouchPhase::Ended)
                              : (moved ? TouchPhase::Moved : TouchPhase::Stationary);
            if (moved) f.lastChangeTime = now;
        }
        s.touches.push_back(t);
    }
}

void Update() {
    InputState& s = State();
    double now = Time::unscaledTimeAsDouble();
    s.mouseDown.reset();
    s.mouseUp.reset();
    s.keyDown.reset();
    s.keyUp.reset();
    s.scroll = Vector2::zero();
    // Must come before the queue is applied: a begin held back from the last frame would otherwise
    // find its old finger still in the list and wait again.
    std::erase_if(s.fingers, [](const Finger& f) { return f.ended; });
    // Clearing began lets this frame's end through, and copying the position makes the deltas
    // cover one update.
    for (Finger& f : s.fingers) {
        f.lastFramePosition = f.position;
        f.began = false;
    }
    if (!s.touchBuild) s.mouseLastFrame = s.mousePosition;

    // Events of the kind the build does not use, mouse moves and buttons in touch builds or
    // touches in desktop builds, are dropped here according to the flag at this moment, not when
    // they were fed.
    ApplyEvents(s, now);
    if (s.touchBuild)
        SimulateMouseWithTouch(s);
    else
        SimulateTouchWithMouse(s, now);
    Report(s, now);
}

void CheckButton(int button) {
    if (button < 0 || button >= kMouseButtons)
        throw std::out_of_range("mouse button " + std::to_string(button) + " does not exist");
}

// Keys out of range share slot 0, which the injector refuses to set, so they read as not pressed
// instead of indexing outside the bitset.
size_t KeyIndex(KeyCode key) {
    int k = int(key);
    return k >= 0 && k < kKeyCodeLimit ? size_t(k) : 0;
}

bool cursorVisible = true;

}  // namespace

bool KeyCodeFromName(std::string_view name, KeyCode& out) {
    int64_t value = 0;
    // Enum names win over the single-character forms below. On failure out is left as it was.
    if (EnumTraits<KeyCode>::Info().ValueOf(name, value)) {
        out = KeyCode(value);
        return true;
    }
    if (name.size() != 1) return false;
    // The character functions are undefined for negative values, which a plain char can hold.
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (std::isalpha(c)) {
        // Both cases give the lower-case code: "A" and "a" name the same key.
        out = KeyCode(std::tolower(c));
        return true;
    }
    if (std::isdigit(c)) {
        // "7" becomes Alpha0 + 7, the key in the digit row.
        out = KeyCode(int(KeyCode::Alpha0) + (c - '0'));
        return true;
    }
    return false;
}

bool Input::touchBuild() { return State().touchBuild; }

void Input::set_touchBuild(bool value) { State().touchBuild = value; }

int Input::touchCount() { return int(State().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= int(touches.size()))
        throw std::out_of_range("touch index " + std::to_string(index) + " out of bounds (touchCount " +
                                std::to_string(touches.size()) + ")");
    return touches[size_t(index)];
}

// A reference to the live list: the next Update clears and refills it, so copy what must outlast
// the frame.
const std::vector<Touch>& Input::touches() { return State().touches; }

bool Input::touchSupported() { return State().touchBuild; }

bool Input::multiTouchEnabled() { return State().multiTouchEnabled; }

void Input::set_multiTouchEnabled(bool value) { State().multiTouchEnabled = value; }

bool Input::GetMouseButton(int button) {
    CheckButton(button);
    return State().mouseHeld[size_t(button)];
}

bool Input::GetMouseButtonDown(int button) {
    CheckButton(button);
    return State().mouseDown[size_t(button)];
}

bool Input::GetMouseButtonUp(int button) {
    CheckButton(button);
    return State().mouseUp[size_t(button)];
}

Vector3 Input::mousePosition() { return State().mousePosition; }

Vector2 Input::mouseScrollDelta() { return State().scroll; }

bool Input::mousePresent() { return !State().touchBuild; }

// Gives the change made by the latest update, unsmoothed: 30 pixels to the right give 3.0 on
// "Mouse X". Names must match exactly, and an unknown one throws.
float Input::GetAxis(std::string_view axisName) {
    const InputState& s = State();
    constexpr float sensitivity = 0.1f;
    if (axisName == "Mouse ScrollWheel") return s.scroll.y * sensitivity;
    if (axisName == "Mouse X") return (s.mousePosition.x - s.mouseLastFrame.x) * sensitivity;
    if (axisName == "Mouse Y") return (s.mousePosition.y - s.mouseLastFrame.y) * sensitivity;
    throw std::invalid_argument("Input axis " + std::string(axisName) + " is not set up");
}

float Input::GetAxisRaw(std::string_view axisName) { return GetAxis(axisName); }

bool Input::GetKey(KeyCode key) { return State().keyHeld[KeyIndex(key)]; }

bool Input::GetKeyDown(KeyCode key) { return State().keyDown[KeyIndex(key)]; }

bool Input::GetKeyUp(KeyCode key) { return State().keyUp[KeyIndex(key)]; }

// Mouse buttons count as keys, so in touch builds the finger that drives the mouse counts too.
bool Input::anyKey() {
    const InputState& s = State();
    return s.keyHeld.any() || s.mouseHeld.any();
}

bool Input::anyKeyDown() {
    const InputState& s = State();
    return s.keyDown.any() || s.mouseDown.any();
}

bool Cursor::visible() { return cursorVisible; }

void Cursor::set_visible(bool value) { cursorVisible = value; }

void InputInjector::MouseMove(Vector2 position) {
    Enqueue({PendingEvent::Kind::MouseMove, 0, false, TouchPhase::Began, position});
}

void InputInjector::MouseButton(int button, bool down) {
    CheckButton(button);
    Enqueue({PendingEvent::Kind::MouseButton, button, down, TouchPhase::Began, {}});
}

void InputInjector::MouseScroll(Vector2 delta) {
    Enqueue({PendingEvent::Kind::Scroll, 0, false, TouchPhase::Began, delta});
}

void InputInjector::Key(KeyCode key, bool down) {
    // Keys without a slot of their own are ignored rather than marked in the shared slot 0.
    if (KeyIndex(key) == 0) return;
    Enqueue({PendingEvent::Kind::Key, int(key), down, TouchPhase::Began, {}});
}

void InputInjector::Touch(int fingerId, TouchPhase phase, Vector2 position) {
    // Report works out stationary from the lack of movement, so there is nothing to queue.
    if (phase == TouchPhase::Stationary) return;
    Enqueue({PendingEvent::Kind::Touch, fingerId, false, phase, position});
}

void InputInjector::Pointer(int pointer, PointerAction action, Vector2 position) {
    if (Input::touchBuild()) {
        // Indexed by the action, so this order must match the declaration of PointerAction.
        static constexpr TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended,
                                                TouchPhase::Canceled};
        Touch(pointer, phases[int(action)], position);
        return;
    }
    // Queued before the button so that the press or release happens at this position.
    MouseMove(position);
    // The pointer number is the button number here. A cancel is an ordinary release on the mouse,
    // so the simulated finger reports Ended and may count as a tap.
    if (action == PointerAction::Down)
        MouseButton(pointer, true);
    else if (action == PointerAction::Up || action == PointerAction::Cancel)
        MouseButton(pointer, false);
}

void InputInjector::Resize(int width, int height) { Screen::SetResolution(width, height, Screen::fullScreen()); }

}  // namespace engine
