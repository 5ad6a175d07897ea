/*
 * Checks that an object's tag is swapped for another on one event and put back on a second. The
 * switcher is bound to both events by target and member name, and it must run a frame before they
 * are raised.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/animation/TagSwitcher.h"
#include "support/TestWorld.h"

using namespace engine;
using game::TagSwitcher;

namespace {

class TagSignals : public MonoBehaviour {
    ENGINE_OBJECT(TagSignals, MonoBehaviour)
public:
    Event<> hide;
    Event<> show;
};

// These strings are what the subscriptions' member names refer to.
ENGINE_REGISTER(TagSignals) { type.Field("hide", &TagSignals::hide).Field("show", &TagSignals::show); }

class TagSwitcherTest : public testing_support::WorldTest {
protected:
    TagSwitcherTest() {
        GameObject* object = GameObject::Create("Sheep");
        // Set before the switcher is added, since this is the tag it has to remember.
        object->set_tag("Player");
        switcher = object->AddComponent<TagSwitcher>();
        switcher->alternativeTag = "Hidden";
        switcher->switchSubscription.target = Ref(signals);
        switcher->switchSubscription.memberName = "hide";
        switcher->restoreSubscription.target = Ref(signals);
        switcher->restoreSubscription.memberName = "show";
        Frames(1);
    }

    // Initialised before the constructor body runs, which already refers to it.
    TagSignals* signals = GameObject::Create("Signals")->AddComponent<TagSignals>();
    TagSwitcher* switcher = nullptr;
};

TEST_F(TagSwitcherTest, SwitchedTwiceAndRestoredOnceEndsWithTheStartTag) {
    EXPECT_EQ(switcher->originalTag, "Player");
    signals->hide.Invoke();
    EXPECT_EQ(switcher->gameObject()->tag(), "Hidden");
    // Reading the original tag again at this point would store Hidden, and the restore below would
    // then fail.
    signals->hide.Invoke();
    EXPECT_EQ(switcher->gameObject()->tag(), "Hidden");
    signals->show.Invoke();
    EXPECT_EQ(switcher->gameObject()->tag(), "Player");
}

}  // namespace
