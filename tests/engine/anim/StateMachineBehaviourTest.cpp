/*
 * Checks when an animator calls the behaviours attached to its layers and states, using small
 * controllers stepped frame by frame. Journaled and Controller build the controller as JSON text,
 * the fixture writes and loads it, and the test behaviours report back through the shared journal
 * or through public counters. Journal entries begin with the frame number, so a comparison covers
 * both the order of the callbacks and the frame each one falls in. The behaviour types have to be
 * registered, because the JSON refers to them by type name.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "AnimationFixture.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

using namespace engine;
using anim_testing::AnimationTest;
using testing_support::Journal;
using testing_support::Note;

namespace {

// Tries the two state names used by Controller, since the state info is asked about a name here
// rather than for one. A state that matches neither gives "?", which shows up in the journal and
// fails the comparison.
std::string StateName(const AnimatorStateInfo& info) {
    for (const char* n : {"A", "B"})
        if (info.IsName(n)) return n;
    return "?";
}

// Notes its callbacks as "<frame>:<label>.<callback>(<state>)".
class AnimJournalBehaviour : public StateMachineBehaviour {
    ENGINE_OBJECT(AnimJournalBehaviour, StateMachineBehaviour)
public:
    std::string label;
    int enters = 0;

    void OnEnable() override { Log("OnEnable"); }
    void OnStateMachineEnter(Animator*, int pathHash) override {
        // The hash passed in has to be that of the layer's name. Any other value is noted as
        // "MachineEnter(?)", so a wrong argument breaks the expected journal instead of passing
        // unseen.
        Log(pathHash == Animator::StringToHash("Base Layer") ? "MachineEnter" : "MachineEnter(?)");
    }
    void OnStateEnter(Animator*, const AnimatorStateInfo& info, int) override {
        // Counted per instance, which lets a test tell two copies of the same behaviour apart.
        ++enters;
        Log("Enter(" + StateName(info) + ")");
    }
    void OnStateUpdate(Animator*, const AnimatorStateInfo& info, int) override {
        Log("Update(" + StateName(info) + ")");
    }
    void OnStateExit(Animator*, const AnimatorStateInfo& info, int) override { Log("Exit(" + StateName(info) + ")"); }

private:
    void Log(const std::string& what) { Note(std::to_string(Time::frameCount()) + ":" + label + "." + what); }
};

class AnimMotionBehaviour : public StateMachineBehaviour {
    ENGINE_OBJECT(AnimMotionBehaviour, StateMachineBehaviour)
public:
    int moves = 0;
    int iks = 0;
    void OnStateMove(Animator*, const AnimatorStateInfo&, int) override { ++moves; }
    void OnStateIK(Animator*, const AnimatorStateInfo&, int) override { ++iks; }
};

class AnimThrowingBehaviour : public StateMachineBehaviour {
    ENGINE_OBJECT(AnimThrowingBehaviour, StateMachineBehaviour)
public:
    void OnStateEnter(Animator*, const AnimatorStateInfo&, int) override { throw std::runtime_error("enter failed"); }
};

class AnimVanishingBehaviour : public StateMachineBehaviour {
    ENGINE_OBJECT(AnimVanishingBehaviour, StateMachineBehaviour)
public:
    // Destroys the animator's own object at once, while the animator is still in the middle of
    // calling its behaviours.
    void OnStateEnter(Animator* animator, const AnimatorStateInfo&, int) override {
        Object::DestroyImmediate(animator->gameObject());
    }
};

// Registering label lets the "fields" part of the JSON fill it in. The enters counter is not
// registered, so it starts from its initialiser.
ENGINE_REGISTER(AnimJournalBehaviour) { type.Field("label", &AnimJournalBehaviour::label); }
ENGINE_REGISTER(AnimMotionBehaviour) {}
ENGINE_REGISTER(AnimThrowingBehaviour) {}
ENGINE_REGISTER(AnimVanishingBehaviour) {}

// The label is pasted into the JSON without escaping, so it must not contain quotes or
// backslashes.
std::string Journaled(const std::string& label) {
    return R"({"type": "AnimJournalBehaviour", "fields": {"label": ")" + label + R"("}})";
}

// States A and B with the given behaviours; a trigger "go" starts a 0.5 s
// transition from A to B.
std::string Controller(const std::string& layer, const std::string& a, const std::string& b, bool ik = false) {
    // Each behaviour argument lands between the brackets of a JSON list. An empty string therefore
    // means no behaviours, and several objects must be joined with commas by the caller.
    return R"({"parameters": [{"name": "go", "type": "Trigger"}], "layers": [{"name": "Base Layer", "iKPass": )" +
           std::string(ik ? "true" : "false") + R"(, "behaviours": [)" + layer + R"(],
        "states": [{"name": "A", "loop": true, "behaviours": [)" +
           a + R"(]},
                   {"name": "B", "loop": true, "behaviours": [)" +
           b + R"(]}],
        "transitions": [{"from": "A", "to": "B", "duration": 0.5, "conditions": [{"parameter": "go", "mode": "If"}]}]}]})";
}

using StateMachineBehaviourTest = AnimationTest;

TEST_F(StateMachineBehaviourTest, TheOldStateExitsBeforeTheNewOneEntersAndOnlyTheStateThatIsInUpdates) {
    Write("order.controller.json", Controller(Journaled("layer"), Journaled("a"), Journaled("b")));
    Animator* animator = Animated("order.controller.json");
    // Frame 1 enters A and frame 2 is its first update. The trigger is set after that, so frame 3
    // is the first that can act on it.
    Frames(2, 0.25f);
    animator->SetTrigger("go");
    Frames(3, 0.25f);  // the transition starts on frame 3 and ends on frame 5
    // A state gets no Update in the frame that enters it, nor in the frame that exits it. B is
    // updated from frame 4, while the transition is still running, and A is silent after its Exit.
    // For each event the state's own behaviour is called before the layer's.
    const std::vector<std::string> expected = {
        "1:layer.OnEnable", "1:a.OnEnable",      "1:b.OnEnable",  "1:layer.MachineEnter",
        "1:a.Enter(A)",     "1:layer.Enter(A)",  "2:a.Update(A)", "2:layer.Update(A)",
        "3:a.Exit(A)",      "3:layer.Exit(A)",   "3:b.Enter(B)",  "3:layer.Enter(B)",
        "4:b.Update(B)",    "4:layer.Update(B)", "5:b.Update(B)", "5:layer.Update(B)",
    };
    EXPECT_EQ(Journal(), expected);
    EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(StateMachineBehaviourTest, EachAnimatorPlaysItsOwnCopiesWithThePrototypesFields) {
    Write("copies.controller.json", Controller("", Journaled("a"), Journaled("b")));
    Animator* first = Animated("copies.controller.json", "First");
    Animator* second = Animated("copies.controller.json", "Second");
    // Set before the first frame, so that single frame both enters A and starts the transition to
    // B. Only the first animator gets the trigger; the second stays in A.
    first->SetTrigger("go");
    Frames(1, 0.25f);
    std::vector<AnimJournalBehaviour*> mine = first->GetBehaviours<AnimJournalBehaviour>();
    std::vector<AnimJournalBehaviour*> theirs = second->GetBehaviours<AnimJournalBehaviour>();
    // The layer has no behaviours here, so index 0 is the one on A and index 1 the one on B.
    ASSERT_EQ(mine.size(), 2u);
    ASSERT_EQ(theirs.size(), 2u);
    EXPECT_NE(mine[1], theirs[1]);
    EXPECT_EQ(mine[1]->label, "b");
    EXPECT_EQ(mine[1]->enters, 1);
    // Would be 1 as well if the two animators shared one instance.
    EXPECT_EQ(theirs[1]->enters, 0);
    EXPECT_EQ(first->GetBehaviour<AnimJournalBehaviour>(), mine[0]);
}

TEST_F(StateMachineBehaviourTest, MoveRunsEveryFrameAndIKOnlyOnLayersWithAnIKPass) {
    const char* motion = R"({"type": "AnimMotionBehaviour"})";
    Write("plain.controller.json", Controller("", motion, ""));
    Write("ik.controller.json", Controller("", motion, "", true));
    Animator* plain = Animated("plain.controller.json", "Plain");
    Animator* ik = Animated("ik.controller.json", "IK");
    Frames(3, 0.25f);
    // Three frames give three moves, so the frame that enters the state counts too, unlike with
    // OnStateUpdate.
    EXPECT_EQ(plain->GetBehaviour<AnimMotionBehaviour>()->moves, 3);
    EXPECT_EQ(plain->GetBehaviour<AnimMotionBehaviour>()->iks, 0);
    EXPECT_EQ(ik->GetBehaviour<AnimMotionBehaviour>()->iks, 3);
}

TEST_F(StateMachineBehaviourTest, AThrowingBehaviourIsLoggedAndTheOthersStillRun) {
    // The throwing behaviour is listed first, so the journal entry of the second one proves that
    // the loop went on after the exception. The comma inside the raw string separates the two list
    // entries.
    Write("throws.controller.json", Controller("", R"({"type": "AnimThrowingBehaviour"},)" + Journaled("a"), ""));
    Animated("throws.controller.json");
    Frames(1, 0.25f);
    EXPECT_EQ(CountLogs(LogType::Exception, "enter failed"), 1);
    EXPECT_EQ(Journal().back(), "1:a.Enter(A)");
}

TEST_F(StateMachineBehaviourTest, ABehaviourMayDestroyItsAnimator) {
    Write("vanish.controller.json", Controller("", R"({"type": "AnimVanishingBehaviour"},)" + Journaled("a"), ""));
    Animated("vanish.controller.json");
    // The object goes away in frame 1; the two further frames check that the world keeps running
    // without it.
    Frames(3, 0.25f);
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);
    // OnEnable had already run for the second behaviour before A was entered. Its Enter is missing
    // because the calls stop once the animator is gone.
    EXPECT_EQ(Journal(), std::vector<std::string>{"1:a.OnEnable"});
}

}  // namespace
