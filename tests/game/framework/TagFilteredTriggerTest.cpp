/*
 * Checks a trigger that reports enter and exit for colliders whose object carries a given tag.
 * Balls from the shared fixture are moved in and out of a trigger box, and the trigger's two
 * events write lines to a journal that the tests compare as a whole. An exit can have three causes
 * here: the ball moves out, the trigger is disabled, or the character announces that its collider
 * is off. The tests check that overlapping causes still give a single exit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/framework/TagFilteredTrigger.h"
#include "tests/game/framework/TriggerFixture.h"

namespace trigger_test {

ENGINE_REGISTER(TriggerLeaper) { type.Field("colliderOff", &TriggerLeaper::colliderOff); }
ENGINE_REGISTER(TriggerArriver) { type.Field("reached", &TriggerArriver::reached); }

namespace {

using game::TagFilteredTrigger;
using testing_support::Journal;
using testing_support::Note;

class TagFilteredTriggerTest : public TriggerTest {
protected:
    // Both events note the name of the object that caused them, so the journal shows the order as
    // well as the number of calls.
    TagFilteredTrigger* Trigger(const std::string& tag) {
        auto* trigger = Zone("Zone")->AddComponent<TagFilteredTrigger>();
        trigger->filterTag = tag;
        trigger->onEnter.AddListener(
            Action<Ref<Collider>>([](Ref<Collider> c) { Note("enter " + c->gameObject()->name()); }));
        trigger->onExit.AddListener(
            Action<Ref<Collider>>([](Ref<Collider> c) { Note("exit " + c->gameObject()->name()); }));
        return trigger;
    }
    // A ball that passes the "Player" filter and also offers the collider-off event the trigger
    // subscribes to.
    static GameObject* Character(const std::string& name) {
        GameObject* go = Ball(name, "Player");
        go->AddComponent<TriggerLeaper>();
        return go;
    }
    static std::vector<std::string> Heard() { return Journal(); }
};

TEST_F(TagFilteredTriggerTest, CountsOnlyTaggedObjectsAndTheirExitOnDisable) {
    TagFilteredTrigger* trigger = Trigger("Player");
    GameObject* a = Character("A");
    // Keeps the default tag "Untagged", so its way in and out leaves no trace in the journal.
    GameObject* b = Ball("B");
    MoveIn(a);
    MoveIn(b);
    MoveOut(b);
    EXPECT_EQ(Heard(), std::vector<std::string>{"enter A"});
    EXPECT_EQ(trigger->current.get(), a->GetComponent<Collider>());
    // A is still inside the box, so this exit comes from the disabling and not from any movement.
    trigger->set_enabled(false);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"enter A", "exit A"}));
    EXPECT_FALSE(trigger->current);
    EXPECT_FALSE(trigger->currentController);
}

TEST_F(TagFilteredTriggerTest, AnEmptyTagCountsEveryObject) {
    Trigger("");
    GameObject* b = Ball("B");
    MoveIn(b);
    MoveOut(b);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"enter B", "exit B"}));
}

TEST_F(TagFilteredTriggerTest, ACharacterSwitchingItsColliderOffLeavesOnce) {
    // In the first case the collider is switched off and the event is raised, so the exit could be
    // reported twice. In the second the event comes alone and the ball stays in the box, so the
    // event must be enough. Both expect exactly one exit.
    struct Case {
        const char* name;
        bool physicsReportsTheExit;
    } cases[] = {{"collider switched off", true}, {"event alone", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal outlasts one pass of the loop, so lines from the previous case would
        // otherwise be compared too.
        Journal().clear();
        TagFilteredTrigger* trigger = Trigger("Player");
        GameObject* a = Character(std::string("A ") + c.name);
        MoveIn(a);
        a->GetComponent<TriggerLeaper>()->Leap(c.physicsReportsTheExit);
        Steps(2);
        EXPECT_EQ(Heard(), (std::vector<std::string>{"enter " + a->name(), "exit " + a->name()}));
        EXPECT_FALSE(trigger->current);
        // The trigger must drop its listener once the character has left.
        EXPECT_EQ(a->GetComponent<TriggerLeaper>()->colliderOff.listenerCount(), 0u);
        // Removed at once, so the next case starts without an old zone or ball at the origin.
        Object::DestroyImmediate(trigger->gameObject());
        Object::DestroyImmediate(a);
    }
}

TEST_F(TagFilteredTriggerTest, ANewcomerTakesTheListenerAndAnOtherExitKeepsCurrent) {
    TagFilteredTrigger* trigger = Trigger("Player");
    GameObject* a = Character("A");
    GameObject* b = Character("B");
    MoveIn(a);
    MoveIn(b);
    // The trigger listens to one character at a time: B's entry moves the listener from A to B
    // although A is still inside.
    EXPECT_EQ(a->GetComponent<TriggerLeaper>()->colliderOff.listenerCount(), 0u);
    EXPECT_EQ(b->GetComponent<TriggerLeaper>()->colliderOff.listenerCount(), 1u);
    // A's leap no longer reaches the trigger; its physics exit still reports it.
    a->GetComponent<TriggerLeaper>()->Leap(false);
    EXPECT_EQ(trigger->current.get(), b->GetComponent<Collider>());
    // A is no longer current, so its exit is reported but must leave current and currentController
    // pointing at B.
    MoveOut(a);
    EXPECT_EQ(trigger->current.get(), b->GetComponent<Collider>());
    EXPECT_EQ(trigger->currentController.get(), b->GetComponent<TriggerLeaper>());
    b->GetComponent<TriggerLeaper>()->Leap();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"enter A", "enter B", "exit A", "exit B"}));
}

}  // namespace
}  // namespace trigger_test
