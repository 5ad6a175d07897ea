/*
 * Clicks a resolution picker's two buttons and checks the index and the text it shows. The picker
 * joins the current resolution with the screen's available ones into one list, and the clicks walk
 * along it between a lowest index and the last entry. It needs one frame after its objects are
 * assigned before the buttons work. Picking changes the index and the text but leaves the screen
 * as it is.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/app/screens/ResolutionPicker.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ResolutionPicker;

namespace {

// Three modes besides the current 1024 x 768; buttons and texts of its own.
class ResolutionPickerTest : public testing_support::WorldTest {
protected:
    ResolutionPickerTest() {
        Screen::SetAvailableResolutions({{640, 480, 60}, {800, 600, 60}, {1280, 720, 60}});
        picker = GameObject::Create("Picker")->AddComponent<ResolutionPicker>();
        title = GameObject::Create("Title")->AddComponent<Text>();
        value = GameObject::Create("Value")->AddComponent<Text>();
        previous = GameObject::Create("Previous")->AddComponent<Button>();
        next = GameObject::Create("Next")->AddComponent<Button>();
        // The picker is handed game objects, not components. They are assigned before the first
        // frame, since that is when the title gets its text.
        picker->titleObject = Ref(title->gameObject());
        picker->valueObject = Ref(value->gameObject());
        picker->previousButton = Ref(previous->gameObject());
        picker->nextButton = Ref(next->gameObject());
    }

    ResolutionPicker* picker;
    Text* title;
    Text* value;
    Button* previous;
    Button* next;
};

TEST_F(ResolutionPickerTest, TheButtonsStepThroughTheScreensResolutionsAndStopAtTheEnds) {
    // Raises the lower end of the walk, so 640 x 480 at index 0 cannot be reached by stepping
    // back.
    picker->minIndex = 1;
    Frames(1);
    EXPECT_EQ(title->text, ResolutionPicker::kTitle);
    EXPECT_EQ(picker->count, 4);
    EXPECT_EQ(value->text, "") << "nothing is shown before the first click";
    // The list runs from small to large, with the current 1024 x 768 at index 2. A click at either
    // end leaves the index alone: the fourth step stays at 3 and the last stays at 1.
    struct Step {
        Button* button;
        int index;
        const char* shown;
    } steps[] = {{next, 1, "800 x 600"},    {next, 2, "1024 x 768"},     {next, 3, "1280 x 720"},
                 {next, 3, "1280 x 720"},   {previous, 2, "1024 x 768"}, {previous, 1, "800 x 600"},
                 {previous, 1, "800 x 600"}};
    for (const Step& s : steps) {
        s.button->onClick.Invoke();
        EXPECT_EQ(picker->index, s.index);
        EXPECT_EQ(value->text, s.shown);
    }
    EXPECT_EQ(Screen::width(), 1024) << "the picker never changes the screen";
}

TEST_F(ResolutionPickerTest, AnEmptyListOrAnotherKindShowsNothing) {
    // Lets the picker start and fill its list first. The case below empties that list afterwards,
    // which would have no effect if it were done earlier.
    Frames(1);
    struct Case {
        const char* name;
        int kind;
        bool empty;
    } cases[] = {{"no resolutions", ResolutionPicker::kScreenResolutions, true}, {"another kind", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker->pickerKind = c.kind;
        picker->index = 0;
        value->text.clear();
        if (c.empty) {
            picker->resolutions.clear();
            picker->count = 0;
        }
        // Clicks in both directions, since with an empty list a step either way would lead to an
        // entry that does not exist.
        for (Button* b : {next, next, previous, next}) b->onClick.Invoke();
        if (c.empty) {
            // The index is checked for the empty list alone. For another kind the test requires
            // just that no text appears.
            EXPECT_EQ(picker->index, 0);
        }
        EXPECT_EQ(value->text, "");
    }
}

}  // namespace
