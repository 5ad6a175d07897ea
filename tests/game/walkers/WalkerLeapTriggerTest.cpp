/*
 * Checks that a behaviour on an animator layer turns a walker's switching state into one trigger
 * per leap. The test sets the state on the walker by hand, runs a frame and reads the trigger from
 * the animator on the same object. The trigger follows the change from not switching to switching,
 * so a leap lasting several frames sets it in the first one alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/walkers/WalkerLeapTrigger.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;

namespace {

class WalkerLeapTriggerTest : public testing_support::WorldTest {};

TEST_F(WalkerLeapTriggerTest, SetsTheTriggerOnceAtTheStartOfEachLeap) {
    auto* controller = World::current().Create<AnimatorController>();
    controller->AddParameter("jump", AnimatorControllerParameterType::Trigger);
    controller->AddState("Walk");
    auto watcher = std::make_shared<WalkerLeapTrigger>();
    watcher->triggerName = "jump";
    controller->layers[0].behaviours.push_back(watcher);

    GameObject* go = GameObject::Create("Walker");
    auto* walker = go->AddComponent<MoveOnSpline>();
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = Ref(controller);
    Frames(1);

    struct Step {
        const char* name;
        bool switching;
        bool triggered;
    };
    // Nothing consumes the trigger here: the test clears it after each frame.
    const Step steps[] = {
        {"walking", false, false},      {"a leap begins", true, true}, {"the leap goes on", true, false},
        {"still leaping", true, false}, {"landed", false, false},      {"the next leap", true, true},
    };
    // The rows run in order on one walker, because each result depends on the row before:
    // switching after walking sets the trigger, switching after switching does not. The landed row
    // makes the last leap count as a new one.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        walker->SetSwitching(s.switching);
        Frames(1);
        EXPECT_EQ(animator->GetBool("jump"), s.triggered);
        animator->ResetTrigger("jump");
    }
}

TEST_F(WalkerLeapTriggerTest, AnAnimatorWithoutAWalkerIsLeftAlone) {
    auto* controller = World::current().Create<AnimatorController>();
    controller->AddParameter("leap", AnimatorControllerParameterType::Trigger);
    controller->AddState("Idle");
    // The watcher keeps its default triggerName here, and its animator's object has no
    // MoveOnSpline, so the frames must pass without a trigger or a crash.
    controller->layers[0].behaviours.push_back(std::make_shared<WalkerLeapTrigger>());
    auto* animator = GameObject::Create("Prop")->AddComponent<Animator>();
    animator->runtimeAnimatorController = Ref(controller);
    Frames(3);
    EXPECT_FALSE(animator->GetBool("leap"));
}

}  // namespace
