/*
 * Checks who gets a tap when a button lies over a clickable object in the world, and how the
 * button's state and a group's alpha show on screen. Build sets up the scene; a test then sends
 * pointer input through an InputDriver, runs a frame and compares the journal, where both click
 * handlers leave a line, or reads pixels. The journal is shared, so the click tests clear it
 * before the input they judge.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputDriver.h"
#include "engine/input/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using testing_support::Journal;
using testing_support::Note;

namespace {

// A world object that notes the clicks it gets.
class WorldTapTarget : public MonoBehaviour, public IPointerClickHandler {
    ENGINE_OBJECT(WorldTapTarget, MonoBehaviour)
public:
    void OnPointerClick(PointerEventData&) override { Note("world.Click"); }
};
ENGINE_REGISTER(WorldTapTarget) {}

const Color kWorld(0, 0, 1, 1);
// White, so that a tint shows unchanged: the pixel read is the state's colour itself.
const Color kButton(1, 1, 1, 1);

// A camera with a physics ray caster looking at a collider-backed quad that
// fills the view, and an overlay canvas with a button in the middle of the
// screen (20 x 16 pixels around the centre).
class ButtonTest : public ui_testing::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // A skip in the base SetUp only returns to here, so it is checked before anything is
        // built.
        if (IsSkipped()) return;
        Build(world);
    }

    // Creates the objects through static calls and uses the given world for the closing step
    // alone, so that world must be the current one. The three pointers are overwritten and then
    // refer to the latest build.
    void Build(World& into) {
        Screen::SetResolution(kWidth, kHeight, false);
        camera = MakeCamera();
        camera->gameObject()->AddComponent<PhysicsRaycaster>();
        MeshRenderer* quad = MakeQuadObject(MakeMaterial("Unlit/Color", kWorld), {0, 0, 0}, {20, 20, 1});
        quad->gameObject()->AddComponent<BoxCollider>();
        quad->gameObject()->AddComponent<WorldTapTarget>();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas();
        Image* image = MakeImage(canvas, {0, 0}, {20, 16}, kButton);
        button = image->gameObject()->AddComponent<Button>();
        // Without a fade a state's colour is there in full after one frame, which the tint test
        // relies on.
        button->colors.fadeDuration = 0.0f;
        button->onClick.AddListener(Action<>([] { Note("button.Click"); }));
        // The tint test reads a pixel before running a frame of its own, so this step has to draw
        // the scene.
        into.Step(1.0f / 60.0f);
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
};

TEST_F(ButtonTest, ATapReachesTheButtonInFrontAndTheWorldOnlyBesideIt) {
    // Around the centre (32, 24) the button covers x from 22 to 42 and y from 16 to 32, so (23,
    // 17) is just inside its corner and (32, 33) just above it.
    struct Case {
        const char* name;
        Vector2 tap;
        std::vector<std::string> expected;
    } cases[] = {
        {"on the button", {32, 24}, {"button.Click"}},
        {"on the button's edge", {23, 17}, {"button.Click"}},
        {"beside the button", {6, 6}, {"world.Click"}},
        {"just above the button", {32, 33}, {"world.Click"}},
    };
    InputDriver input(world);
    for (const Case& c : cases) {
        Journal().clear();
        input.Tap(0, c.tap);
        input.Frames(1);
        EXPECT_EQ(Journal(), c.expected) << c.name;
    }
    // The button is drawn over the world behind it.
    EXPECT_TRUE(Near(Pixel(32, 24), kButton));
    EXPECT_TRUE(Near(Pixel(6, 6), kWorld));
}

TEST_F(ButtonTest, WhatSwitchesTheButtonOffLetsTheTapThroughOrSwallowsIt) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas cannot capture and get the objects of the case's
        // own world as arguments.
        void (*change)(Button*, Canvas*);
        // An empty list means the tap was swallowed: the button gave no click but still kept it
        // from the world.
        std::vector<std::string> expected;
    } cases[] = {
        {"not interactable: the button still covers the world",
         [](Button* b, Canvas*) { b->interactable = false; },
         {}},
        {"group not interactable: covered, no click",
         [](Button* b, Canvas*) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         {}},
        {"group lets ray casts through: the world gets it",
         [](Button* b, Canvas*) { b->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {"world.Click"}},
        {"graphic no ray cast target: the world gets it",
         [](Button* b, Canvas*) { b->GetComponent<Image>()->raycastTarget = false; },
         {"world.Click"}},
        {"canvas disabled: the world gets it", [](Button*, Canvas* c) { c->set_enabled(false); }, {"world.Click"}},
        {"button object inactive: the world gets it",
         [](Button* b, Canvas*) { b->gameObject()->SetActive(false); },
         {"world.Click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Build(fresh);
        c.change(button, canvas);
        Journal().clear();
        InputDriver input(fresh);
        input.Tap(0, {32, 24});
        input.Frames(1);
        EXPECT_EQ(Journal(), c.expected);
    }
}

TEST_F(ButtonTest, TheTargetGraphicIsTintedByState) {
    InputDriver input(world);
    EXPECT_TRUE(Near(Pixel(32, 24), button->colors.normalColor));
    input.Down(0, {32, 24});
    input.Frames(1);
    EXPECT_TRUE(Near(Pixel(32, 24), button->colors.pressedColor));
    // The pointer is still over the button after the release, which leaves it highlighted rather
    // than normal.
    input.Up(0, {32, 24});
    input.Frames(1);
    EXPECT_TRUE(Near(Pixel(32, 24), button->colors.highlightedColor));
    button->interactable = false;
    Frames(2);
    Color disabled = button->colors.disabledColor;
    // Blended over the blue world at its alpha.
    Color expected =
        Color(disabled.r * disabled.a, disabled.g * disabled.a, disabled.b * disabled.a + (1 - disabled.a));
    EXPECT_TRUE(Near(Pixel(32, 24), expected, 3));
}

TEST_F(ButtonTest, AGroupFadesWhatIsBelowIt) {
    // White at half alpha over blue gives 0.5 in red and green, and 0.5 + 0.5 = 1 in blue.
    button->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(32, 24), Color(0.5f, 0.5f, 1.0f), 3));
    canvas->set_enabled(false);
    Frames(1);
    EXPECT_TRUE(Near(Pixel(32, 24), kWorld));
}

}  // namespace
