/*
 * Drives an animator through states that carry state behaviours and checks what reaches the owner,
 * the creature animator's event or the animator's own parameters. Controller writes those states
 * into one file, Creature builds the object that plays it, and Play switches state and runs a
 * frame so that the change has taken effect. Creature must come before Play, as it sets the
 * animator the other helpers use. Tests leave a state by playing A, which has no behaviours of its
 * own. The last test builds its controllers in code instead, to count callbacks.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/animation/AnimatorParameterStateBehaviour.h"
#include "game/animation/AnimatorStateBehaviour.h"
#include "game/animation/AnimatorUtil.h"
#include "game/animation/CreatureAnimator.h"
#include "game/framework/Exceptions.h"
#include "tests/game/animation/AnimatorFixture.h"

using namespace engine;
using namespace game;
using anim_fixture::RecordingOwner;

namespace {

// The hash as decimal digits, ready to be joined into the JSON as a number. It comes from the
// animator's own hash function, so the behaviours and the animator agree on it.
std::string Hash(const char* name) { return std::to_string(Animator::StringToHash(name)); }

// Every state plays a looping 1 s clip of 10 frames a second; the layer
// reports frames, and the other behaviours sit on states of their own that
// the tests Play.
std::string Controller() {
    // The raw string is broken wherever a hash has to be inserted. Delay ranges have equal ends,
    // which makes a random delay a fixed one: 0.5 s for Later, and 10 s, longer than any test
    // stays, for Never and OnExit. Those two differ only in applyOnExit.
    return R"({
  "parameters": [
    {"name": "Flag", "type": "Bool"}, {"name": "Count", "type": "Int"},
    {"name": "Holding", "type": "Bool"}, {"name": "Go", "type": "Trigger"}
  ],
  "layers": [{
    "defaultState": "A",
    "behaviours": [{"type": "AnimationFrameStateBehaviour"}],
    "states": [
      {"name": "A", "clip": "./a.anim.json"},
      {"name": "B", "clip": "./b.anim.json"},
      {"name": "Halt", "clip": "./a.anim.json", "behaviours": [
        {"type": "TagCheckStateBehaviour", "fields": {"ignoredTags": ["Finish"]}}]},
      {"name": "Event", "clip": "./a.anim.json", "behaviours": [{"type": "StateEventBehaviour"}]},
      {"name": "Hold", "clip": "./a.anim.json", "behaviours": [
        {"type": "AnimatorBoolSetter", "fields": {"parameterName": "Holding"}}]},
      {"name": "Now", "clip": "./a.anim.json", "behaviours": [
        {"type": "AnimatorBoolStateBehaviour", "fields": {"toggle": true, "parameterName": "Flag",
         "parameterHash": )" +
           Hash("Flag") + R"(}}]},
      {"name": "Later", "clip": "./a.anim.json", "behaviours": [
        {"type": "AnimatorBoolStateBehaviour", "fields": {"toggle": true, "delayRange": [0.5, 0.5],
         "parameterHash": )" +
           Hash("Flag") + R"(}}]},
      {"name": "Never", "clip": "./a.anim.json", "behaviours": [
        {"type": "AnimatorBoolStateBehaviour", "fields": {"toggle": true, "delayRange": [10, 10],
         "parameterHash": )" +
           Hash("Flag") + R"(}}]},
      {"name": "OnExit", "clip": "./a.anim.json", "behaviours": [
        {"type": "AnimatorBoolStateBehaviour", "fields": {"toggle": true, "delayRange": [10, 10],
         "applyOnExit": true, "parameterHash": )" +
           Hash("Flag") + R"(}}]},
      {"name": "Roll", "clip": "./a.anim.json", "behaviours": [
        {"type": "AnimatorRandomIntStateBehaviour", "fields": {"range": [2.7, 5.2], "parameterHash": )" +
           Hash("Count") + R"(}}]},
      {"name": "Three", "clip": "./a.anim.json", "behaviours": [
        {"type": "AnimatorRandomIntStateBehaviour", "fields": {"range": [3, 3], "parameterHash": )" +
           Hash("Count") + R"(}}]},
      {"name": "Fire", "clip": "./a.anim.json", "behaviours": [
        {"type": "AnimatorTriggerStateBehaviour", "fields": {"parameterHash": )" +
           Hash("Go") + R"(}}]},
      {"name": "Unfire", "clip": "./a.anim.json", "behaviours": [
        {"type": "AnimatorTriggerStateBehaviour", "fields": {"reset": true, "parameterHash": )" +
           Hash("Go") + R"(}}]}
    ]
  }]
})";
}

class AnimatorStateBehaviourTest : public anim_fixture::AnimatorTest {
protected:
    // The clips lie beside the controller because it names them with "./". They have the same
    // length and frame rate, so a switch from one to the other can land on an equal frame number.
    AnimatorStateBehaviourTest() {
        Write("creature/a.anim.json", R"({"length": 1, "frameRate": 10, "loop": true})");
        Write("creature/b.anim.json", R"({"length": 1, "frameRate": 10, "loop": true})");
        Write("creature/creature.controller.json", Controller());
    }

    // A creature: its owner, its creature animator and its animator.
    Animator* Creature(bool withOwner = true) {
        // Without an owner the owner pointer stays null, so such a test must not read it.
        animator = Animated("creature/creature.controller.json");
        if (withOwner) owner = animator->gameObject()->AddComponent<RecordingOwner>();
        creature = animator->gameObject()->AddComponent<CreatureAnimator>();
        return animator;
    }

    // The extra frame lets the animator enter the new state and leave the old one, so callers can
    // check the results at once.
    void Play(const char* state) {
        animator->Play(state);
        Frames(1);
    }

    Animator* animator = nullptr;
    RecordingOwner* owner = nullptr;
    CreatureAnimator* creature = nullptr;
};

TEST_F(AnimatorStateBehaviourTest, TheOwnerHearsEachNewFrameAndEachNewClip) {
    Creature();
    Frames(1);
    // Starts at 1 because entering the state already counts as a new frame.
    int frames = 1;
    int last = AnimatorUtil::GetFrameIndex(AnimatorUtil::GetDominantClipInfo(animator, 0).clip,
                                           animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
    ASSERT_GE(last, 0);
    EXPECT_EQ(owner->cues, 1) << "the first frame of the state";
    // At 60 updates a second, 90 updates are 1.5 s, or about 15 frames of a clip at 10 a second.
    // One pass has only 10, so the 14 demanded below needs the loop to be counted, with a little
    // room at the ends.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        const int now = AnimatorUtil::GetFrameIndex(AnimatorUtil::GetDominantClipInfo(animator, 0).clip,
                                                    animator->GetCurrentAnimatorStateInfo(0).normalizedTime);
        // An independent count of frame changes, taken from the clip and its time. Comparing for a
        // difference, not an increase, also counts a fall back to the first frame.
        if (now != last) ++frames;
        last = now;
    }
    EXPECT_GE(frames, 14) << "a looping state keeps counting past its first pass";
    EXPECT_EQ(owner->cues, frames) << "six updates a frame of the clip, one cue each";

    const int before = owner->cues;
    Play("B");
    EXPECT_EQ(owner->cues, before + 1) << "another clip is news even at an old frame number";
}

TEST_F(AnimatorStateBehaviourTest, TheOwnerIsHaltedWhileATaggedStatePlays) {
    Creature();
    Frames(1);
    Play("Halt");
    // Staying longer in the state must not halt the owner again: the list below allows one call on
    // entering and one on leaving.
    Frames(3);
    Play("A");
    EXPECT_EQ(owner->haltCalls, (std::vector<bool>{true, false}));

    // The state ignores this tag, but the tags were already read on the first visit, so the second
    // one still halts and releases the owner: two more calls make four.
    animator->gameObject()->set_tag("Finish");
    Play("Halt");
    Play("A");
    EXPECT_EQ(owner->haltCalls.size(), 4u) << "only a change of animator reads the tags again";
}

TEST_F(AnimatorStateBehaviourTest, AnIgnoredTagKeepsTheOwnerWalking) {
    Creature();
    // Set before the state is first played, so the first reading of the tags already sees it.
    animator->gameObject()->set_tag("Finish");
    Frames(1);
    Play("Halt");
    Play("A");
    EXPECT_TRUE(owner->haltCalls.empty());
}

TEST_F(AnimatorStateBehaviourTest, AHaltingStateWithoutAnOwnerIsReported) {
    Creature(false);
    Frames(1);
    Play("Halt");
    // The count is cumulative: entering reports once here, and leaving reports again below, which
    // makes two.
    EXPECT_EQ(CountLogs(LogType::Exception, "has no animation owner"), 1);
    Play("A");
    EXPECT_EQ(CountLogs(LogType::Exception, "has no animation owner"), 2);
}

TEST_F(AnimatorStateBehaviourTest, StateEventsAndBoolSettersFollowTheirStates) {
    Creature();
    int raised = 0;
    // The Event state gives its behaviour no fields, so this is the event it raises by default.
    // The five further frames check that updates do not raise it again.
    creature->relayEvent2.AddListener(Action<>([&raised] { ++raised; }));
    Frames(1);
    Play("Event");
    Frames(5);
    EXPECT_EQ(raised, 1) << "raised on enter only";

    // The setter holds its parameter true for as long as the state plays, so leaving for A must
    // turn it off.
    Play("Hold");
    EXPECT_TRUE(animator->GetBool("Holding"));
    Play("A");
    EXPECT_FALSE(animator->GetBool("Holding"));
}

TEST_F(AnimatorStateBehaviourTest, ParametersAreSetAfterTheirDelay) {
    // Later waits 0.5 s. For 0.25 s the test runs 15 frames after the one in Play, too few to
    // apply it; for 0.6 s it runs 36, which is enough. OnExit never reaches its 10 s and applies
    // when the state is left, while Never, with the same delay, does not.
    struct Case {
        const char* state;
        float secondsInState;
        bool setWhileIn;
        bool setAfterLeaving;
    } cases[] = {
        {"Now", 0.0f, true, true},     {"Later", 0.25f, false, false}, {"Later", 0.6f, true, true},
        {"Never", 0.5f, false, false}, {"OnExit", 0.5f, false, true},
    };
    Creature();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " for " + std::to_string(c.secondsInState) + " s");
        // Each application flips the flag, so every row has to start from false.
        animator->SetBool("Flag", false);
        Play(c.state);
        Frames(static_cast<int>(c.secondsInState * 60.0f));
        // The behaviours toggle: true means exactly one application so far.
        EXPECT_EQ(animator->GetBool("Flag"), c.setWhileIn);
        // Leaving after the delay has run out must not apply again, since a second flip would
        // bring the flag back to false.
        Play("A");
        EXPECT_EQ(animator->GetBool("Flag"), c.setAfterLeaving);
    }
}

TEST_F(AnimatorStateBehaviourTest, RandomIntsLeaveOutTheUpperBound) {
    Creature();
    Frames(1);
    std::set<int> seen;
    // With three equally likely values, the chance that 60 draws miss one is about one in ten
    // billion, so the exact set can be expected.
    for (int i = 0; i < 60; ++i) {
        Play("Roll");
        seen.insert(animator->GetInteger("Count"));
        // Going back to A makes the next Play enter the state anew, and with that draw a new
        // number.
        Play("A");
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4})) << "a range of (2.7, 5.2) is made (2, 5)";
    // Both ends are 3, so leaving out the upper bound would leave nothing to draw; the lower bound
    // is the result.
    Play("Three");
    EXPECT_EQ(animator->GetInteger("Count"), 3);
}

TEST_F(AnimatorStateBehaviourTest, TriggersAreSetOrReset) {
    Creature();
    Frames(1);
    Play("Fire");
    // The controller has no transitions that could use the trigger up, so it stays set until the
    // Unfire state resets it.
    EXPECT_TRUE(animator->GetBool("Go"));
    Play("Unfire");
    EXPECT_FALSE(animator->GetBool("Go"));
}

TEST_F(AnimatorStateBehaviourTest, SyncWritesTheHashOfTheName) {
    // Made directly, outside any controller, so it has a name to hash but no animator.
    AnimatorTriggerStateBehaviour behaviour;
    behaviour.parameterName = "Go";
    behaviour.Sync();
    EXPECT_EQ(behaviour.ParameterHash(), Animator::StringToHash("Go"));
    EXPECT_THROW(behaviour.Animator(), NullReferenceError) << "no state callback has run";
}

// Counts its runs; on which callbacks is the test's choice.
class CountingStateBehaviour : public ComponentStateBehaviour {
    ENGINE_OBJECT(CountingStateBehaviour, ComponentStateBehaviour)
public:
    int runs = 0;
    int animatorChanges = 0;
    void Execute() override { ++runs; }
    void OnAnimatorChanged() override { ++animatorChanges; }
};

ENGINE_REGISTER(CountingStateBehaviour) {}

TEST_F(AnimatorStateBehaviourTest, ComponentBehavioursRunOnTheCallbacksTheirFlagsName) {
    // With 4 updates the stay is one entering frame, four more in the state and one that leaves
    // it. The entering and leaving frames run no update, so OnUpdate alone gives 4 and all three
    // flags give 1 + 4 + 1 = 6.
    struct Case {
        StateCallbackFlags flags;
        int updates;  // frames in the state after the one that enters it
        int runs;
    } cases[] = {
        {StateCallbackFlags::OnEnter, 4, 1},   {StateCallbackFlags::OnUpdate, 4, 4}, {StateCallbackFlags::OnExit, 4, 1},
        {StateCallbackFlags(1 | 2 | 4), 4, 6}, {StateCallbackFlags::None, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        // Each row gets a controller and an object of its own, so its counts start at zero.
        auto* controller = World::current().Create<AnimatorController>();
        controller->AddState("Idle");
        controller->AddState("Busy");
        auto prototype = std::make_shared<CountingStateBehaviour>();
        prototype->callbackFlags = c.flags;
        // States are kept in the order they were added, so index 1 is Busy.
        controller->layers[0].states[1].behaviours.push_back(prototype);
        auto* a = GameObject::Create("Worker")->AddComponent<Animator>();
        a->runtimeAnimatorController = Ref(controller);
        Frames(1);
        a->Play("Busy");
        Frames(1 + c.updates);
        a->Play("Idle");
        Frames(1);
        // The animator runs its own copy of the behaviour, so the counts are read from there and
        // not from the prototype.
        auto* copy = a->GetBehaviour<CountingStateBehaviour>();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->runs, c.runs);
        // Holds for every row, None included: noticing the animator does not depend on the flags.
        EXPECT_EQ(copy->animatorChanges, 1) << "the same animator on enter and exit";
    }
}

}  // namespace
