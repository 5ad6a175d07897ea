/*
 * Checks that a JSON list of timed input events is parsed, validated and played back frame by
 * frame, both in a bare world and through the headless player. Parse turns text into a script,
 * Play hands it to the current world, and each Step then delivers the events whose time or frame
 * has come. Helpers gather what Input reports after each step as short strings, so a test compares
 * one list of lines. Probe behaviours write to the shared Journal instead, for what reaches
 * components. Play has to come before the steps it is meant to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

// Sixty steps make one second, so an event's time becomes its frame when multiplied by 60: 0.50 s
// is frame 30 and 1.20 s is frame 72.
constexpr float kDt = 1.0f / 60.0f;

InputScript ParseOrFail(const std::string& text) {
    std::string error;
    auto script = InputScript::Parse(text, "test.input.json", error);
    // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns void. A
    // refused text marks the test as failed and the caller goes on with an empty script instead of
    // dereferencing a missing result.
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

// What happened to pointer 0 in the frame just run, as "frame:what".
void Record(std::vector<std::string>& out) {
    // Read after the step, so the prefix names the frame whose input is being looked at.
    std::string f = std::to_string(Time::frameCount()) + ":";
    if (Input::GetMouseButtonDown(0)) out.push_back(f + "down");
    if (Input::GetMouseButtonUp(0)) out.push_back(f + "up");
    // GetTouch(0) throws when there are no touches, so the count is checked first.
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        // A finger that is held still or lifted adds no line here; its lift shows through the
        // mouse button above. Deltas are cut to whole pixels.
        if (t.phase == TouchPhase::Moved)
            out.push_back(f + "moved " + std::to_string(int(t.deltaPosition.x)) + "," +
                          std::to_string(int(t.deltaPosition.y)));
        if (t.phase == TouchPhase::Began) out.push_back(f + "tap " + std::to_string(t.tapCount));
    }
    if (Input::GetKeyDown(KeyCode::R)) out.push_back(f + "R down");
    if (Input::GetKeyUp(KeyCode::R)) out.push_back(f + "R up");
    if (Input::mouseScrollDelta().y != 0) out.push_back(f + "scroll");
}

// Plays the script in the current world for `frames` frames.
std::vector<std::string> Play(const std::string& text, int frames) {
    // The parsed script is a temporary that is gone after this statement, while its events arrive
    // during the steps below, so playback cannot depend on that object staying alive.
    ParseOrFail(text).Play();
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        World::current().Step(kDt);
        Record(seen);
    }
    return seen;
}

using InputScriptTest = testing_support::WorldTest;

// Covers pointer, key and scroll events in one text and checks the parsed fields without playing
// them. The cancel for pointer 2 parses although that pointer was not pressed before, unlike an
// up, which is refused in that state.
TEST_F(InputScriptTest, ReadsTheDocumentedForm) {
    InputScript s = ParseOrFail(R"({"events": [
        {"t": 0.50, "pointer": 0, "phase": "down", "x": 400, "y": 300},
        {"t": 0.60, "pointer": 0, "phase": "move", "x": 400, "y": 360},
        {"t": 0.90, "pointer": 0, "phase": "up",   "x": 400, "y": 360},
        {"t": 1.20, "key": "R", "phase": "down"},
        {"frame": 80, "pointer": 2, "phase": "cancel", "x": 1, "y": 2},
        {"frame": 81, "scroll": [0, -1]}
    ]})");
    // Fatal, because the lines below index up to events[5].
    ASSERT_EQ(6u, s.events.size());
    EXPECT_EQ(0.5, s.events[0].t);
    EXPECT_EQ(PointerAction::Down, s.events[0].action);
    EXPECT_EQ(Vector2(400, 300), s.events[0].position);
    EXPECT_EQ(PointerAction::Move, s.events[1].action);
    EXPECT_EQ(PointerAction::Up, s.events[2].action);
    EXPECT_EQ(InputScript::Event::Kind::Key, s.events[3].kind);
    EXPECT_EQ(KeyCode::R, s.events[3].key);
    EXPECT_TRUE(s.events[3].keyDown);
    EXPECT_EQ(80, s.events[4].frame);
    // An event is timed by `frame` or by `t`, and the one not given stays unset.
    EXPECT_FALSE(s.events[4].t);
    EXPECT_EQ(2, s.events[4].pointer);
    EXPECT_EQ(PointerAction::Cancel, s.events[4].action);
    EXPECT_EQ(InputScript::Event::Kind::Scroll, s.events[5].kind);
    EXPECT_EQ(Vector2(0, -1), s.events[5].scroll);
}

TEST_F(InputScriptTest, EventsLandInTheFrameOfTheirTime) {
    const std::string script = R"({"events": [
        {"t": 0.50, "pointer": 0, "phase": "down", "x": 400, "y": 300},
        {"t": 0.60, "pointer": 0, "phase": "move", "x": 400, "y": 360},
        {"t": 0.90, "pointer": 0, "phase": "up"},
        {"t": 1.00, "pointer": 0, "phase": "down", "x": 402, "y": 360},
        {"frame": 61, "pointer": 0, "phase": "up"},
        {"t": 1.20, "key": "R", "phase": "down"},
        {"frame": 73, "key": "R", "phase": "up"},
        {"frame": 74, "scroll": [0, 1]}
    ]})";
    // The move from y 300 to 360 gives the delta 0,60. The second press comes six frames after the
    // release and 2 pixels away, yet it counts as tap 1, because the first press was dragged 60
    // pixels and so was no tap. The jump from x 400 to 402 arrives together with the press and
    // makes no move line.
    const std::vector<std::string> expected = {
        "30:down",  "30:tap 1", "36:moved 0,60", "54:up",   "60:down",
        "60:tap 1", "61:up",    "72:R down",     "73:R up", "74:scroll",
    };
    for (bool touchBuild : {false, true}) {
        // The new world becomes the current one with its own frame count and input, so both passes
        // can share the expected list. It has to exist before the build is chosen, because a new
        // world starts out as a desktop build.
        World fresh;
        Input::set_touchBuild(touchBuild);
        EXPECT_EQ(expected, Play(script, 80)) << (touchBuild ? "touch build" : "desktop build");
    }
}

// The second press comes three frames after the release, which is 0.05 s, and 2 pixels to the
// side. That is soon and near enough to count as tap 2.
TEST_F(InputScriptTest, QuickTapsFromAScriptCountUp) {
    Input::set_touchBuild(true);
    auto seen = Play(R"({"events": [
        {"frame": 2, "pointer": 0, "phase": "down", "x": 10, "y": 10}, {"frame": 3, "pointer": 0, "phase": "up"},
        {"frame": 6, "pointer": 0, "phase": "down", "x": 12, "y": 10}, {"frame": 7, "pointer": 0, "phase": "up"}
    ]})",
                     8);
    EXPECT_EQ((std::vector<std::string>{"2:down", "2:tap 1", "3:up", "6:down", "6:tap 2", "7:up"}), seen);
}

// The key event has time 0 but stands third, so it is held back until frame 5 behind the two
// pointer events. List order wins when `t` and `frame` are mixed; two events timed the same way
// must already be in order, or Parse refuses them.
TEST_F(InputScriptTest, EventsKeepTheirOrderAndEarlyOnesPlayAtOnce) {
    auto seen = Play(R"({"events": [
        {"frame": 5, "pointer": 0, "phase": "down", "x": 1, "y": 1},
        {"frame": 5, "pointer": 0, "phase": "up", "x": 1, "y": 1},
        {"t": 0, "key": "R", "phase": "down"}
    ]})",
                     7);
    EXPECT_EQ((std::vector<std::string>{"5:down", "5:tap 1", "5:R down", "6:up"}), seen)
        << "an event waits for the one ahead of it; a release in the press frame waits a frame, a key need not";
}

// Each finger of a touch script as "frame:id phase x,y".
std::vector<std::string> PlayTouches(const std::string& text, int frames) {
    ParseOrFail(text).Play();
    // Indexed by the number of the TouchPhase, so the order here has to match the enumeration.
    static const char* const names[] = {"began", "moved", "stationary", "ended", "canceled"};
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
        World::current().Step(kDt);
        // Fingers that ended or were canceled are still listed in the frame of their lift, which
        // is how those two phases get a line.
        for (const Touch& t : Input::touches())
            seen.push_back(std::to_string(Time::frameCount()) + ":" + std::to_string(t.fingerId) + " " +
                           names[int(t.phase)] + " " + std::to_string(int(t.position.x)) + "," +
                           std::to_string(int(t.position.y)));
    }
    return seen;
}

TEST_F(InputScriptTest, TouchesPlayAsFingersOfATouchScreen) {
    // Starting from a desktop build lets the check after playback show that the script itself made
    // the switch.
    Input::set_touchBuild(false);
    auto seen = PlayTouches(R"({"events": [
        {"frame": 2, "touch": 4, "phase": "began", "x": 10, "y": 20},
        {"frame": 3, "touch": 7, "phase": "began", "x": 500, "y": 300},
        {"frame": 3, "touch": 4, "phase": "moved", "x": 15, "y": 20},
        {"frame": 4, "touch": 4, "phase": "stationary"},
        {"frame": 4, "touch": 7, "phase": "moved", "x": 500, "y": 310},
        {"frame": 5, "touch": 4, "phase": "canceled"},
        {"frame": 5, "touch": 7, "phase": "ended"}
    ]})",
                            6);
    EXPECT_TRUE(Input::touchBuild()) << "a script with touches plays on a touch screen";
    // In frame 3 the script presses finger 7 before it moves finger 4, yet finger 4 comes first,
    // as touches are listed in the order they began. Events without x and y keep the finger's last
    // place, so finger 4 is canceled at 15,20 and finger 7 ends at 500,310.
    EXPECT_EQ(
        (std::vector<std::string>{"2:4 began 10,20", "3:4 moved 15,20", "3:7 began 500,300", "4:4 stationary 15,20",
                                  "4:7 moved 500,310", "5:4 canceled 15,20", "5:7 ended 500,310"}),
        seen);
}

// Finger 2 lands while finger 1 is down, so it presses no mouse button and leaves the mouse at x
// 10 rather than 90. Its landing makes no line either, since Record reads touch 0, which is still
// finger 1.
TEST_F(InputScriptTest, TheFirstTouchDrivesTheMouse) {
    ParseOrFail(R"({"events": [
        {"frame": 2, "touch": 1, "phase": "began", "x": 10, "y": 20},
        {"frame": 3, "touch": 2, "phase": "began", "x": 90, "y": 20},
        {"frame": 4, "touch": 1, "phase": "ended"}
    ]})")
        .Play();
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        World::current().Step(kDt);
        Record(seen);
    }
    EXPECT_EQ((std::vector<std::string>{"2:down", "2:tap 1", "4:up"}), seen);
    EXPECT_EQ(10, int(Input::mousePosition().x));
}
// If the first script were still waiting, R down would show in frame 3. Releasing a key that is
// not held shows nothing, so an empty list means that the second script took over.
TEST_F(InputScriptTest, PlayingAgainReplacesTheScript) {
    ParseOrFail(R"({"events": [{"frame": 3, "key": "R", "phase": "down"}]})").Play();
    auto seen = Play(R"({"events": [{"frame": 2, "key": "R", "phase": "up"}]})", 4);
    // gtest evaluates the streamed text on failure alone, and then `seen` has an element, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(seen.empty()) << seen.front();
}

TEST_F(InputScriptTest, FilesThatCannotBeReadAreRefused) {
    testing_support::TempContent content;
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* expected;
    };
    // The last two are valid JSON of the wrong shape, a list at the top and an object without
    // `events`, and share one message. Broken JSON is reported by its line instead.
    const Case cases[] = {
        {"missing.input.json", nullptr, "missing.input.json"},
        {"broken.input.json", "{\"events\": [", "line 1"},
        {"list.input.json", "[1, 2]", "needs an \"events\" list"},
        {"noevents.input.json", "{\"frames\": []}", "needs an \"events\" list"},
    };
    for (const Case& c : cases) {
        // Built even when no file is written, which is how the missing file is tried.
        auto path = content.root() / c.name;
        if (c.text) content.Write(c.name, c.text);
        std::string error;
        EXPECT_FALSE(InputScript::Load(path.string(), error)) << c.name;
        EXPECT_NE(std::string::npos, error.find(c.name)) << error;
        EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
    }
}

// Events are checked by themselves and against those before them: times may not go back, and a
// pointer or finger has to be down before it can be released.
TEST_F(InputScriptTest, AScriptWithABadEventIsRefusedNamingTheEvent) {
    struct Case {
        const char* events;  // after a first, good event
        const char* expected;
        // Place of the bad event in the whole list. It is 1 when that event directly follows the
        // good one; a case with setup events of its own gives a larger number, such as 3 for down,
        // up, up.
        int index = 1;
    };
    const Case cases[] = {
        {R"({"pointer": 0, "phase": "down", "x": 1, "y": 1})", "needs \"t\" or \"frame\""},
        {R"({"t": 1, "frame": 2, "key": "R", "phase": "down"})", "both"},
        {R"({"t": -1, "key": "R", "phase": "down"})", "zero or more"},
        {R"({"frame": 1.5, "key": "R", "phase": "down"})", "integer"},
        {R"({"t": 1, "pointer": 0, "phase": "press", "x": 1, "y": 1})", "'press'"},
        {R"({"t": 1, "pointer": 0, "phase": "down", "y": 1})", "x"},
        {R"({"t": 1, "pointer": 0, "phase": "down", "x": 1})", "y"},
        {R"({"t": 1, "pointer": 0, "phase": "down", "x": "left", "y": 1})", "x: "},
        {R"({"t": 1, "pointer": -4, "phase": "down", "x": 1, "y": 1})", "pointer"},
        {R"({"t": 1, "pointer": 0, "phase": "up", "x": 1, "y": 1})", "pointer 0 is not down"},
        {R"({"t": 1, "pointer": 0, "phase": "down", "x": 1, "y": 1}, {"t": 2, "pointer": 0, "phase": "up"},
            {"t": 3, "pointer": 0, "phase": "up"})",
         "pointer 0 is not down", 3},
        {R"({"t": 1, "key": "Enter", "phase": "down"})", "unknown key 'Enter'"},
        {R"({"t": 1, "key": "R", "phase": "move"})", "key phase"},
        {R"({"t": 1, "scroll": [1]})", "[x, y]"},
        {R"({"t": 1, "application": "sleep"})", "application event must be pause, resume, focus or unfocus"},
        {R"({"t": 1, "phase": "down"})", "needs \"pointer\", \"touch\", \"key\", \"scroll\" or \"application\""},
        {R"(7)", "expected an object"},
        {R"({"t": 2, "key": "R", "phase": "down"}, {"t": 1.5, "key": "R", "phase": "up"})", "before", 2},
        {R"({"frame": 9, "key": "R", "phase": "down"}, {"frame": 8, "key": "R", "phase": "up"})", "before", 2},
        {R"({"t": 1, "touch": 0, "phase": "down", "x": 1, "y": 1})", "touch phase"},
        {R"({"t": 1, "touch": 0, "phase": "began", "y": 1})", "x"},
        {R"({"t": 1, "touch": 0, "phase": "moved", "x": 1, "y": 1})", "touch 0 is not down"},
        {R"({"t": 1, "touch": 3, "phase": "ended", "x": 1, "y": 1})", "touch 3 is not down"},
        {R"({"t": 1, "touch": 3, "phase": "stationary"})", "touch 3 is not down"},
        {R"({"t": 1, "touch": 2, "phase": "began", "x": 1, "y": 1},
            {"t": 2, "touch": 2, "phase": "began", "x": 1, "y": 1})",
         "touch 2 has already begun", 2},
        {R"({"t": 1, "pointer": 2, "phase": "down", "x": 1, "y": 1},
            {"t": 2, "touch": 2, "phase": "began", "x": 1, "y": 1})",
         "also a pointer", 2},
    };
    for (const Case& c : cases) {
        // The good event sits at time zero, so a case with a valid time cannot fail for coming
        // before it.
        std::string text = std::string(R"({"events": [{"t": 0, "key": "A", "phase": "down"}, )") + c.events + "]}";
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, "test.input.json", error)) << c.events;
        // A find result of 0 means that the message begins with this prefix and does not merely
        // contain it.
        EXPECT_EQ(0u, error.find("test.input.json: events[" + std::to_string(c.index) + "]: ")) << error;
        EXPECT_NE(std::string::npos, error.find(c.expected)) << error;
    }
}

// Counts what the player's world sees, from a scene file.
class InputProbe : public MonoBehaviour {
    ENGINE_OBJECT(InputProbe, MonoBehaviour)
public:
    // Noting the size in Awake shows that the screen was already set when the scene's objects came
    // up.
    void Awake() override {
        Note("screen " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
    }
    void Update() override {
        // True in the frame of the press alone, so a press gives one line however long it is held.
        if (Input::GetMouseButtonDown(0))
            Note("down " + std::to_string(Time::frameCount()) + " at " + std::to_string(int(Input::mousePosition().x)));
    }
};
// The headless test names this type in its scene JSON instead of adding the component in code, so
// the engine has to find it by name.
ENGINE_REGISTER(InputProbe) {}

// Notes the app's pauses and focus changes with their frame.
class AppProbe : public MonoBehaviour {
    ENGINE_OBJECT(AppProbe, MonoBehaviour)
public:
    void OnApplicationPause(bool paused) override {
        Note(std::to_string(Time::frameCount()) + (paused ? ":paused" : ":resumed"));
    }
    void OnApplicationFocus(bool focused) override {
        Note(std::to_string(Time::frameCount()) + (focused ? ":focused" : ":unfocused"));
    }
};
ENGINE_REGISTER(AppProbe) {}

// Both events at 0.5 s fall in frame 30 and arrive in script order, unfocus before pause. The list
// returned by Play is ignored, because Record does not look at application events.
TEST_F(InputScriptTest, ApplicationEventsReachEveryBehaviourInTheFrameOfTheirTime) {
    GameObject::Create("Probe")->AddComponent<AppProbe>();
    Play(R"({"events": [
        {"t": 0.5, "application": "unfocus"}, {"t": 0.5, "application": "pause"},
        {"frame": 40, "application": "resume"}, {"frame": 41, "application": "focus"}]})",
         45);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"30:unfocused", "30:paused", "40:resumed", "41:focused"}));
}

// Goes from command line to component. The press at 0.25 s lands in frame 15, which shows that a
// headless run steps 1/60 s too, and 30 frames leave room for the release at 0.3 s, frame 18.
TEST(PlayerInput, HeadlessRunsPlayTheScriptOnTheGivenScreen) {
    testing_support::TempContent content;
    auto scene = content.Write("scenes/probe.scene.json",
                               R"({"objects": [{"name": "Probe", "components": [{"type": "InputProbe"}]}]})");
    auto script = content.Write("taps.input.json", R"({"events": [
        {"frame": 3, "pointer": 0, "phase": "down", "x": 40, "y": 30}, {"frame": 4, "pointer": 0, "phase": "up"},
        {"t": 0.25, "pointer": 0, "phase": "down", "x": 600, "y": 30}, {"t": 0.3, "pointer": 0, "phase": "up"}]})");
    PlayerOptions options;
    // A result that tests false means the options were accepted.
    ASSERT_FALSE(PlayerOptions::Parse({"--headless", "--scene", scene.string(), "--input", script.string(),
                                       "--resolution", "640x960", "--dpi", "326", "--frames", "30"},
                                      options));
    // Without the WorldTest fixture the test empties the shared journal itself, so notes left by
    // earlier tests cannot mix in.
    Journal().clear();
    Player player(options);
    EXPECT_EQ(0, player.Run());
    EXPECT_EQ((std::vector<std::string>{"screen 640x960", "down 3 at 40", "down 15 at 600"}), Journal());
    EXPECT_FLOAT_EQ(326.0f, Screen::dpi());
}

TEST(PlayerInput, AScriptThatCannotBeReadOrPlayedExitsWithOne) {
    testing_support::TempContent content;
    auto broken = content.Write("broken.input.json", "{ nope");
    // Valid JSON whose second event, at 0.2 s, comes before the first, at 0.5 s, so it fails on
    // order and not on syntax.
    auto unplayable = content.Write("unplayable.input.json", R"({"events": [
        {"t": 0.5, "pointer": 0, "phase": "down", "x": 1, "y": 1}, {"t": 0.2, "pointer": 0, "phase": "up"}]})");
    for (std::string file : {broken.string(), unplayable.string(), (content.root() / "absent.input.json").string()}) {
        PlayerOptions options;
        // Option parsing accepts each path, even the one with no file behind it, so the failure
        // has to come from the player.
        ASSERT_FALSE(PlayerOptions::Parse({"--headless", "--input", file, "--frames", "1"}, options));
        Player player(options);
        EXPECT_EQ(1, player.Run()) << file;
    }
}

}  // namespace
