/*
 * Plays scripted mouse movement frame by frame and checks when the cursor hides, fades, follows
 * and reacts to a press. Visibility depends on the mean movement of the last five frames: fast
 * movement shows the cursor, rest hides it, and speeds in between leave it as it was. The hidden
 * state changes at once while the image's colour follows later through a fade, so the tests check
 * the two separately.
 */
#include <gtest/gtest.h>

#include "engine/input/InputDriver.h"
#include "engine/ui/Image.h"
#include "game/app/screens/AutoHideCursor.h"
#include "game/tween/TweenGroup.h"
#include "support/TestWorld.h"

using namespace engine;
using game::AutoHideCursor;

namespace {

// The two colours differ in alpha alone, so a fade changes nothing but transparency.
const Color kShown(1, 1, 1, 1);
const Color kHidden(1, 1, 1, 0);

// A cursor whose image fades, moved by the scripted mouse at 60 frames a second.
class AutoHideCursorTest : public testing_support::WorldTest {
protected:
    // The cursor's fields are filled in before the closing MoveTo, so the first frame already runs
    // with them. That move also puts the mouse where `at` starts.
    AutoHideCursorTest() {
        GameObject* go = GameObject::Create("Cursor");
        image = go->AddComponent<Image>();
        cursor = go->AddComponent<AutoHideCursor>();
        cursor->fadeTarget = Ref<Object>(image);
        cursor->shownColor = kShown;
        cursor->hiddenColor = kHidden;
        cursor->offset = Vector3(2, -3, 0);
        input.MoveTo(0, {100, 100});
    }
    // The mouse moves `pixels` right every frame for `frames` frames.
    void Move(float pixels, int frames) {
        for (int i = 0; i < frames; ++i) {
            // `at` is kept equal to the mouse position, since the tests work out the expected
            // cursor position from it.
            at.x += pixels;
            input.MoveTo(0, at);
        }
    }

    InputDriver input{world};
    Vector2 at{100, 100};
    Image* image;
    AutoHideCursor* cursor;
};

TEST_F(AutoHideCursorTest, ShownWhileMovingFadesTwoSecondsAfterRestingAndAClickShowsIt) {
    Move(10, 30);
    EXPECT_FALSE(cursor->hidden());
    EXPECT_EQ(image->color, kShown);
    EXPECT_EQ(cursor->transform()->position(), Vector3(at.x + 2, at.y - 3, 0)) << "follows the mouse with its offset";
    // Resting: the five-frame mean drops to 5 pixels or less within five frames.
    input.Frames(5);
    // After three still frames the mean is (10 + 10 + 0 + 0 + 0) / 5 = 4 pixels, which is low
    // enough to hide.
    EXPECT_TRUE(cursor->hidden());
    // With the five frames before, this makes 115 frames or about 1.92 s of rest. The next 30
    // bring it to about 2.42 s, enough for the delay and the fade.
    input.Frames(110);
    EXPECT_EQ(image->color, kShown) << "still shown just under 2 s later";
    input.Frames(30);
    EXPECT_EQ(image->color, kHidden);
    EXPECT_FALSE(cursor->fadeSequence()) << "a completed fade is forgotten";
    input.Down(0, at);
    input.Frames(1);
    EXPECT_FALSE(cursor->hidden()) << "a click shows it";
    EXPECT_TRUE(cursor->pressed());
    input.Frames(30);
    EXPECT_EQ(cursor->transform()->localScale(), cursor->pressedScale);
    input.Up(0, at);
    input.Frames(30);
    EXPECT_EQ(cursor->transform()->localScale(), Vector3::one());
}

TEST_F(AutoHideCursorTest, SlowMovementKeepsItsStateAndANewFadeEndsTheRunningOne) {
    Move(10, 10);
    Move(6, 20);
    EXPECT_FALSE(cursor->hidden()) << "6 pixels a frame is between the thresholds";
    cursor->SetShown(false);
    // Holding the sequence here lets its status be read after the cursor has replaced it.
    auto running = cursor->fadeSequence();
    ASSERT_TRUE(running);
    cursor->SetShown(true);
    EXPECT_EQ(running->status(), game::TweenStatus::Destroyed);
    EXPECT_NE(cursor->fadeSequence(), running);
}

TEST_F(AutoHideCursorTest, WithoutAutoHideItOnlyFollowsTheMouse) {
    Move(10, 10);
    cursor->autoHide = false;
    // 200 frames are about 3.3 s, well past the delay after which a resting cursor would have
    // faded.
    input.Frames(200);
    EXPECT_FALSE(cursor->hidden()) << "resting does not hide it";
    EXPECT_EQ(image->color, kShown);
    Move(10, 3);
    EXPECT_EQ(cursor->transform()->position().x, at.x + 2);
}

TEST_F(AutoHideCursorTest, MenusTellTheirWorldAndDeactivateSwitchesTheCursorOff) {
    EXPECT_FALSE(AutoHideCursor::IsMenuOpen());
    AutoHideCursor::SetMenuOpen(true);
    EXPECT_TRUE(AutoHideCursor::IsMenuOpen());
    {
        // Creating a world makes it the current one, and leaving the block brings the first world
        // back, as the Instance check below relies on.
        World other;
        EXPECT_FALSE(AutoHideCursor::IsMenuOpen()) << "another world's menus are its own";
    }
    EXPECT_EQ(AutoHideCursor::Instance(), cursor);
    cursor->Deactivate();
    EXPECT_FALSE(cursor->gameObject()->activeSelf());
    EXPECT_EQ(AutoHideCursor::Instance(), nullptr);
}

}  // namespace
