// The development inspector, played by the real player headless with the
// inspector open from the command line and a script that clicks in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Vector3.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "engine/platform/Screen.h"
#include "engine/player/Player.h"
#include "engine/player/PlayerOptions.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneFile.h"
#include "game/framework/PointerInputManager.h"
#include "game/metadata/InspectorPanel.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/splines/Spline.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

namespace inspectorpaneltest {
enum class Gait { Walk, Trot, Gallop, Amble };
}
// The trailing true belongs to Amble, the member kept for old files. A field may still hold it,
// but the panel's arrows pass over it, as the enum steps tested further down show.
ENGINE_ENUM(inspectorpaneltest::Gait, {"Walk", 0}, {"Trot", 1}, {"Gallop", 2}, {"Amble", 3, true})

namespace {

using namespace engine;
using inspectorpaneltest::Gait;

class PanelBaseProbe : public MonoBehaviour {
    ENGINE_OBJECT(PanelBaseProbe, MonoBehaviour)
};
// Lets the tests tell a requirement met by the exact type from one met by a subclass.
class PanelDerivedProbe : public PanelBaseProbe {
    ENGINE_OBJECT(PanelDerivedProbe, PanelBaseProbe)
};
class PanelNeedsBase : public MonoBehaviour {
    ENGINE_OBJECT(PanelNeedsBase, MonoBehaviour)
};
ENGINE_REGISTER(PanelBaseProbe) {}
ENGINE_REGISTER(PanelDerivedProbe) {}
// The requirement names the base type, so either of the two probes above can satisfy it.
ENGINE_REGISTER(PanelNeedsBase) { type.Require<PanelBaseProbe>(); }

// Has a field for each kind of control under test: an enum, a vector edited by part, a colour with
// sliders and a plain number.
class PanelEditProbe : public MonoBehaviour {
    ENGINE_OBJECT(PanelEditProbe, MonoBehaviour)
public:
    Gait gait = Gait::Walk;
    Vector3 offset{1, 2, 3};
    Color tint{0.5f, 0.5f, 0.5f, 1};
    float speed = 1;
};
ENGINE_REGISTER(PanelEditProbe) {
    // Range applies to the field named just before it, so only tint is limited to 0 to 1. Moving
    // the Range line would give another field the slider and take away the step buttons the test
    // clicks on speed.
    type.Field("gait", &PanelEditProbe::gait)
        .Field("offset", &PanelEditProbe::offset)
        .Field("tint", &PanelEditProbe::tint)
        .Range(0, 1)
        .Field("speed", &PanelEditProbe::speed);
}

class PanelProbe : public MonoBehaviour {
    ENGINE_OBJECT(PanelProbe, MonoBehaviour)
public:
    // Starts at 2, outside the range of 0 to 0.5 registered below, so that merely drawing the
    // slider could be caught clamping it.
    float slowFactor = 2;
    bool pokeButton = false;
    bool ghostButton = false;
    int pokes = 0;

    void Poke() { ++pokes; }
};

ENGINE_REGISTER(PanelProbe) {
    // Each Button belongs to the bool field before it and names a method by string. "Poke" is
    // registered at the end of the chain, while "Vanished" has no Method entry, which gives the
    // test a button that finds nothing to call.
    type.Field("slowFactor", &PanelProbe::slowFactor)
        .Range(0, 0.5f)
        .Field("pokeButton", &PanelProbe::pokeButton)
        .Button("Poke")
        .Field("ghostButton", &PanelProbe::ghostButton)
        .Button("Vanished", "Ghost")
        .Field("pokes", &PanelProbe::pokes)
        .Method("Poke", &PanelProbe::Poke);
}

// Runs the player for 1.5 seconds with the given input script and returns the scene it dumped at
// the end. The result is empty if the options are refused or the dump can't be read. A non-zero
// exit code is recorded as a failure, but the dump is still read. The dump goes into the caller's
// data folder, so each run should bring its own.
std::optional<Value> PlayWithInspector(const std::string& input, const testing_support::TempDataFolder& data) {
    const std::string content = Assets::contentRoot().string();
    const std::string dumpFile = data.Path("dump.json").string();
    PlayerOptions options;
    const auto error = PlayerOptions::Parse(
        {"--headless", "--no-render", "--inspector", "--scene", content + "/scenes/inspector-sample.scene.json",
         "--input", input, "--seconds", "1.5", "--data-dir", data.Path("").string(), "--dump-scene", dumpFile},
        options);
    EXPECT_FALSE(error) << *error;
    if (error) return std::nullopt;
    EXPECT_EQ(Player(options).Run(), 0);
    auto text = ReadTextFile(dumpFile);
    if (!text) return std::nullopt;
    return ParseJson(*text);
}

// The script selects the hill, then its flag, raises the flag's parameter
// by the field's "+" (0.1) and clicks "Update position from parameters".
TEST(InspectorPanelPlayed, AnEditAndAButtonClickedOnTheHillsFlagMoveIt) {
    const std::string content = Assets::contentRoot().string();
    const std::string full = content + "/input/inspector-sample.input.json";
    auto text = ReadTextFile(full);
    ASSERT_TRUE(text);
    auto events = ParseJson(*text);
    ASSERT_TRUE(events);
    // The same clicks without the last one, on the button.
    Value::Array& list = events->asMembers()[0].second.asArray();
    // The cut below relies on the last click being the final two of eight entries. If the sample
    // script changes length, the test stops here rather than cutting in the wrong place.
    ASSERT_EQ(list.size(), 8u);
    // The list is a reference into the parsed events, so shortening it changes what WriteJson puts
    // in the second script.
    list.resize(6);
    // Declared outside the loop because the second case reads its script from this folder.
    testing_support::TempDataFolder scripts;
    const std::string withoutButton = scripts.Path("no-button.input.json").string();
    scripts.Write("no-button.input.json", WriteJson(*events, false));
    struct Case {
        const char* name;
        std::string input;
        float x;  // of the flag, on the ridge
    } cases[] = {
        // Start puts the flag on the ridge where it is nearest, at 0.595 of
        // its length; the button moves it on to 0.695.
        {"edit, then the button", full, 2.79f},
        {"edit only", withoutButton, 1.40f},
    };
    // The ridge is about 9.49 long up to (2, 0) and 5.39 after it, 14.87 in all. At 0.595 the flag
    // is 8.85 along, still on the first stretch, at x = 1.40. At 0.695 it is 10.34 along, 0.85
    // past the bend, at x = 2.79.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDataFolder data;
        auto dump = PlayWithInspector(c.input, data);
        ASSERT_TRUE(dump);
        const Vector3 flag = testing_support::DumpedPosition(*dump, "Flag");
        EXPECT_NEAR(flag.x, c.x, 0.05f);
        // The ridge runs from (-7, -3) to (2, 0) and on to (7, -2).
        const float ridge = flag.x <= 2 ? -3 + (flag.x + 7) / 3 : -(flag.x - 2) * 0.4f;
        // At x = 1.40 the first stretch gives -3 + 8.4 / 3 = -0.2; at x = 2.79 the second gives
        // -0.79 * 0.4 = -0.316. The flag must lie on the line and not merely have the right x.
        EXPECT_NEAR(flag.y, ridge, 0.05f);
        const Value* flagObject = testing_support::FindDumped(dump->Find("objects")->asArray(), "Flag");
        // The same value in both cases: the "+" changes the field at once, while only the button
        // carries the change over to the position.
        EXPECT_NEAR(testing_support::DumpedFields(*flagObject, "SplineAttachedObject")->Find("parameter")->asDouble(),
                    0.6953, 1e-3);
        const Value* panel = testing_support::FindDumped(dump->Find("objects")->asArray(), "Inspector");
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(testing_support::DumpedFields(*panel, "InspectorPanel")->Find("open")->asBool());
    }
}

using InspectorPanelKeys = testing_support::WorldTest;

TEST_F(InspectorPanelKeys, TabOpensAndClosesTheOnePanel) {
    game::InspectorPanel& panel = game::InspectorPanel::Ensure();
    EXPECT_EQ(&game::InspectorPanel::Ensure(), &panel);
    EXPECT_FALSE(panel.open);
    InputDriver input(world);
    const bool expected[] = {true, false, true};
    for (bool open : expected) {
        // A frame passes with the key down and another after its release, so each round is one
        // separate press and toggles the panel once.
        input.KeyDown(KeyCode::Tab);
        input.Frames(1);
        input.KeyUp(KeyCode::Tab);
        input.Frames(1);
        EXPECT_EQ(panel.open, open);
    }
}

TEST_F(InspectorPanelKeys, DrawingKeepsAValueOutsideItsRangeAndButtonsCallTheirMethods) {
    Screen::SetResolution(1024, 768, false);
    GameObject* go = GameObject::Create("Probe");
    auto* probe = go->AddComponent<PanelProbe>();
    game::InspectorPanel& panel = game::InspectorPanel::Ensure();
    panel.open = true;
    panel.Select(go);
    InputDriver input(world);
    input.Frames(3);
    EXPECT_EQ(probe->slowFactor, 2.0f) << "the slider shows 0.5 but leaves the field alone";

    // Taps a button the way a pointer would, by the rectangle last drawn for that method name. A
    // width of 0 means it was not drawn.
    auto tap = [&](const char* method) {
        const Rect r = panel.ButtonOf(probe, method);
        ASSERT_GT(r.width, 0) << method << " was not drawn";
        // The panel measures y from the top and the pointer from the bottom, so y is flipped: on a
        // screen 768 high, a centre at 100 is tapped at 668.
        input.Tap(0, {r.center().x, float(Screen::height()) - r.center().y});
        input.Frames(2);
    };
    tap("Poke");
    EXPECT_EQ(probe->pokes, 1);
    // Taken after the first tap, so the dump already holds the one poke. The taps on the missing
    // method must not alter anything in it.
    const std::string before = WriteJson(SceneFile::Dump({go->scene()}), false);
    tap("Vanished");
    tap("Vanished");
    EXPECT_EQ(WriteJson(SceneFile::Dump({go->scene()}), false), before);
    // Two taps but one warning: a missing method is reported once, not on each click.
    EXPECT_EQ(CountLogs(LogType::Warning, "PanelProbe has no method 'Vanished'"), 1);
    EXPECT_EQ(probe->slowFactor, 2.0f);
}

// Clicks on what the open panel drew, as a player's pointer would.
class InspectorPanelClicks : public testing_support::WorldTest {
protected:
    // The members declared at the end of the class are set up before this body runs, so panel and
    // input can be used here. The frame lets the open panel draw before a test asks where
    // something is.
    InspectorPanelClicks() {
        Screen::SetResolution(1024, 768, false);
        panel.open = true;
        input.Frames(1);
    }

    void Click(const Rect& r) {
        // A failed assertion leaves only Click, not the test that called it, so later checks in
        // that test still run.
        ASSERT_GT(r.width, 0) << "nothing was drawn there";
        input.Tap(0, {r.center().x, float(Screen::height()) - r.center().y});
        input.Frames(2);
    }

    // Scrolls the inspector down until the menu entry is on screen.
    Rect ScrolledTo(const std::string& path) {
        // Starts again from the top each time, so entries can be looked for in any order. A frame
        // is run per step of 20 because rectangles come from what was last drawn. After 150 steps
        // without a match the result is an empty Rect, which tests also use to show that an entry
        // is not listed.
        for (panel.inspectorScroll = 0; panel.inspectorScroll < 3000; panel.inspectorScroll += 20) {
            input.Frames(1);
            if (panel.MenuItemOf(path).width > 0) return panel.MenuItemOf(path);
        }
        return Rect();
    }

    // Must stay above input in spirit only: neither depends on the other, but both need the world
    // that the base fixture sets up first.
    game::InspectorPanel& panel = game::InspectorPanel::Ensure();
    InputDriver input{world};
};

TEST_F(InspectorPanelClicks, TheAddComponentMenuAddsATypeWithWhatItRequires) {
    GameObject* go = GameObject::Create("Crossing");
    panel.Select(go);
    input.Frames(1);
    EXPECT_EQ(panel.MenuItemOf("SplineIntersector").width, 0) << "the menu is closed until asked for";
    Click(panel.AddComponentButton());
    Click(ScrolledTo("SplineIntersector"));

    auto* intersector = go->GetComponent<game::SplineIntersector>();
    ASSERT_NE(intersector, nullptr);
    auto* spline = go->GetComponent<game::Spline>();
    ASSERT_NE(spline, nullptr) << "the intersector requires its spline";
    EXPECT_EQ(go->GetComponents<game::Spline>().size(), 1u);
    // The requirement is added first.
    std::vector<const Component*> order;
    // The component list keeps the order of adding, so positions in it show which of the two came
    // first. Both pointers were checked for null above, so both are found.
    for (const auto& c : go->components()) order.push_back(c.get());
    EXPECT_LT(std::find(order.begin(), order.end(), spline), std::find(order.begin(), order.end(), intersector));
    input.Frames(1);
    EXPECT_EQ(panel.MenuItemOf("SplineIntersector").width, 0) << "choosing closes the menu";
}

TEST_F(InspectorPanelClicks, MenuPathsAreFoldersToOpenAndLeave) {
    GameObject* go = GameObject::Create("Ridge");
    panel.Select(go);
    input.Frames(1);
    Click(panel.AddComponentButton());
    EXPECT_EQ(panel.MenuItemOf("SuperSplines/Spline").width, 0) << "a folder's types wait inside it";
    EXPECT_EQ(ScrolledTo("Spline").width, 0) << "a type with a path is not listed under its name";
    // Opening a folder shows its direct entries only: "SuperSplines/Other" appears, while the
    // spline type inside that folder stays hidden until it is opened in turn. The ".." entry leads
    // back up one level.
    Click(ScrolledTo("SuperSplines"));
    EXPECT_GT(ScrolledTo("SuperSplines/Other").width, 0);
    EXPECT_EQ(ScrolledTo("SuperSplines/Other/Branching Spline").width, 0);
    Click(ScrolledTo(".."));
    EXPECT_GT(ScrolledTo("Deprecated").width, 0) << "back at the top";
    Click(ScrolledTo("SuperSplines"));
    Click(ScrolledTo("SuperSplines/Spline"));
    EXPECT_NE(go->GetComponent<game::Spline>(), nullptr);
    EXPECT_EQ(go->components().size(), 2u) << "a transform and the spline";
}

TEST_F(InspectorPanelClicks, ARequiredComponentStaysWhileWhatRequiresItIsPresent) {
    GameObject* go = GameObject::Create("Crossing");
    auto* intersector = go->AddComponent<game::SplineIntersector>();
    auto* spline = go->GetComponent<game::Spline>();
    ASSERT_NE(spline, nullptr);
    panel.Select(go);
    input.Frames(1);
    EXPECT_EQ(panel.RemoveButtonOf(go->transform()).width, 0) << "an object keeps its transform";
    // The removals run in a forced order. The spline is refused while the intersector needs it,
    // removing the intersector succeeds and clears the notice, and then the same click on the
    // spline works, leaving just the transform.
    Click(panel.RemoveButtonOf(spline));
    EXPECT_EQ(go->GetComponent<game::Spline>(), spline);
    EXPECT_EQ(panel.notice(), "Cannot remove Spline: SplineIntersector requires it.");
    Click(panel.RemoveButtonOf(intersector));
    EXPECT_EQ(go->GetComponent<game::SplineIntersector>(), nullptr);
    EXPECT_EQ(panel.notice(), "");
    Click(panel.RemoveButtonOf(spline));
    EXPECT_EQ(go->GetComponent<game::Spline>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u);
}

TEST_F(InspectorPanelKeys, AComponentMayGoUnlessWhatStaysRequiresItsType) {
    enum Kind { Base, Derived, Needs };
    struct Case {
        const char* name;
        std::vector<Kind> present;
        // An index into present, as leaving and blocker are; made holds the components in the same
        // order.
        size_t removed;
        int leaving;  // a component destroyed already, or -1
        int blocker;  // the component that keeps it, or -1
    } cases[] = {
        {"a subclass stands for the type required", {Derived, Needs}, 0, -1, 1},
        {"another of the type stays", {Base, Derived, Needs}, 1, -1, -1},
        {"nothing requires it", {Derived}, 0, -1, -1},
        {"what required it is on its way out", {Derived, Needs}, 0, 1, -1},
        {"what it requires itself may not go first", {Base, Needs}, 0, -1, 1},
        {"the one requiring may always go", {Base, Needs}, 1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        std::vector<Component*> made;
        for (Kind k : c.present) {
            if (k == Base) made.push_back(go->AddComponent<PanelBaseProbe>());
            if (k == Derived) made.push_back(go->AddComponent<PanelDerivedProbe>());
            if (k == Needs) made.push_back(go->AddComponent<PanelNeedsBase>());
        }
        // The extra one is the transform. Whatever is required is listed before Needs, so adding
        // Needs must find it in place; a further base probe added automatically would raise the
        // count and blur the case.
        ASSERT_EQ(go->components().size(), c.present.size() + 1) << "nothing was added beside them";
        if (c.leaving >= 0) Object::Destroy(made[size_t(c.leaving)]);
        const Component* expected = c.blocker >= 0 ? made[size_t(c.blocker)] : nullptr;
        // With Derived and Needs, taking Derived leaves nothing of the base type, so Needs is
        // returned. With Base present as well, Derived may go and the result is null. A requirer
        // that has already been destroyed no longer blocks anything.
        EXPECT_EQ(game::MetadataRegistry::RequiredBy(*made[c.removed]), expected);
    }
}

TEST_F(InspectorPanelClicks, EnumsCycleThroughTheirNamesAndVectorsStepByPart) {
    GameObject* go = GameObject::Create("Editable");
    auto* probe = go->AddComponent<PanelEditProbe>();
    panel.Select(go);
    input.Frames(1);
    struct Step {
        Gait from;
        const char* control;
        Gait to;
    } steps[] = {
        {Gait::Walk, ">", Gait::Trot},
        {Gait::Trot, ">", Gait::Gallop},
        // The member kept for old files is not offered.
        {Gait::Gallop, ">", Gait::Walk},
        {Gait::Walk, "<", Gait::Gallop},
        {Gait::Amble, ">", Gait::Walk},
        {Gait::Amble, "<", Gait::Gallop},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.from));
        probe->gait = s.from;
        // The value was set behind the panel's back, so a frame is drawn before the control is
        // looked up and clicked.
        input.Frames(1);
        Click(panel.FieldControlOf(probe, "gait", s.control));
        EXPECT_EQ(probe->gait, s.to) << s.control;
    }

    // One click moves one part by 0.1: y goes from 2 to 2.1 and z from 3 to 2.9, while x must stay
    // at 1. The tolerances allow for float rounding.
    Click(panel.FieldControlOf(probe, "offset", "y+"));
    Click(panel.FieldControlOf(probe, "offset", "z-"));
    EXPECT_NEAR(probe->offset.x, 1.0f, 1e-6f);
    EXPECT_NEAR(probe->offset.y, 2.1f, 1e-5f);
    EXPECT_NEAR(probe->offset.z, 2.9f, 1e-5f);
    Click(panel.FieldControlOf(probe, "speed", "+"));
    EXPECT_NEAR(probe->speed, 1.1f, 1e-5f);

    // A colour with a range has a slider per part, which leaves a value
    // outside the range as it is until it is moved.
    EXPECT_EQ(panel.FieldControlOf(probe, "tint", "g+").width, 0);
    probe->tint.g = 2;
    input.Frames(3);
    EXPECT_EQ(probe->tint.g, 2.0f);
    EXPECT_EQ(probe->tint.r, 0.5f);
}

TEST_F(InspectorPanelKeys, APressOnTheOpenPanelNeverReachesTheSceneBeneath) {
    Screen::SetResolution(1024, 768, false);
    // Makes the pointer manager read touches, which is what Tap produces.
    Input::set_touchBuild(true);
    auto* pointers = GameObject::Create("EventSystem")->AddComponent<game::PointerInputManager>();
    int downs = 0;
    pointers->PointerDown += game::PointerEventHandler([&](game::PointerRecord) { ++downs; });
    game::InspectorPanel& panel = game::InspectorPanel::Ensure();
    InputDriver input(world);
    const Vector2 onPanel(100, 400), besidePanel(900, 400);
    struct Case {
        const char* name;
        bool open;
        Vector2 at;
        int downs;
    };
    const Case cases[] = {
        {"on the open panel", true, onPanel, 0},
        {"beside the open panel", true, besidePanel, 1},
        {"where the panel was, once closed", false, onPanel, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel gets two frames to appear or vanish before the tap, and the counter is reset
        // after them so that only this tap is counted.
        panel.open = c.open;
        input.Frames(2);
        downs = 0;
        input.Tap(0, c.at);
        input.Frames(2);
        EXPECT_EQ(downs, c.downs);
    }
}

TEST(InspectorPanelNames, FieldNamesBecomeCaptions) {
    struct Case {
        const char* name;
        const char* caption;
    } cases[] = {
        {"slowFactor", "Slow Factor"}, {"m_Speed", "Speed"},       {"uvScale", "Uv Scale"},
        {"layer2", "Layer 2"},         {"max_value", "Max Value"}, {"x", "X"},
    };
    // A leading "m_" is dropped, an underscore becomes a space, and a capital or a digit starts a
    // new word: "max_value" gives "Max Value" and "layer2" gives "Layer 2". Each word begins with
    // a capital.
    for (const Case& c : cases) EXPECT_EQ(game::NicifyFieldName(c.name), c.caption) << c.name;
}

}  // namespace
