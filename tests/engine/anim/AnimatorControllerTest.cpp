/*
 * Checks controllers put together in code through AddParameter, AddState and AddTransition instead
 * of being read from a file. The tests hand such a controller to one or more animators, step the
 * world with Frames, and then read the state info or the error log. Editing a controller in place
 * has no effect on a running animator until MarkChanged is called, while assigning another
 * controller shows in the next query, before a frame runs.
 */
#include <gtest/gtest.h>

#include "AnimationFixture.h"
#include "engine/anim/AnimatorController.h"

using namespace engine;
using anim_testing::AnimationTest;

namespace {

using AnimatorControllerTest = AnimationTest;

TEST_F(AnimatorControllerTest, ControllersBuiltInCodePlayLikeLoadedOnes) {
    auto* clip = world.Create<AnimationClip>();
    clip->set_length(2.0f);
    auto* c = world.Create<AnimatorController>();
    c->AddParameter("Go", AnimatorControllerParameterType::Trigger);
    c->AddState("Idle", clip);
    c->AddState("Walk", clip);
    c->AddTransition("Idle", "Walk").conditions.push_back({AnimatorConditionMode::If, "Go", 0});
    EXPECT_EQ(c->layers.at(0).name, "Base Layer");
    EXPECT_EQ(c->animationClips(), std::vector<AnimationClip*>{clip});

    auto* animator = GameObject::Create("Walker")->AddComponent<Animator>();
    animator->runtimeAnimatorController = Ref(c);
    animator->SetTrigger("Go");
    Frames(1, 0.25f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

TEST_F(AnimatorControllerTest, ProblemsOfAControllerBuiltInCodeAreLoggedOnceWithItsName) {
    auto* c = world.Create<AnimatorController>();
    c->set_name("Built");
    c->AddState("Idle");
    // AddTransition accepts a target that was not added as a state, so the bad name surfaces later
    // as a logged error.
    c->AddTransition("Idle", "Gone").hasExitTime = true;
    for (const char* name : {"A", "B"}) {
        auto* animator = GameObject::Create(name)->AddComponent<Animator>();
        animator->runtimeAnimatorController = Ref(c);
    }
    Frames(2, 0.25f);
    // Two animators over two frames share the broken controller, yet one message is expected, not
    // one per animator or frame.
    EXPECT_EQ(CountLogs(LogType::Error,
                        "controller 'Built': layer 'Base Layer': transition 'Idle' -> 'Gone': no state 'Gone'"),
              1);
}

TEST_F(AnimatorControllerTest, AnimatorsRestartOnAControllerThatChangedOrWasSwapped) {
    auto* c = world.Create<AnimatorController>();
    c->AddState("Idle");
    auto* animator = GameObject::Create("Walker")->AddComponent<Animator>();
    animator->runtimeAnimatorController = Ref(c);
    Frames(2, 0.25f);
    c->AddState("Run");
    c->layers[0].defaultState = "Run";
    Frames(1, 0.25f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "not told of the change";
    c->MarkChanged();
    Frames(1, 0.25f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Run"));
    // The restart and the frame's advance happen together: Run begins at 0 and the 0.25 s frame
    // takes it to 0.25, a state without a clip counting as one second long.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);

    auto* other = world.Create<AnimatorController>();
    other->AddState("Swim");
    animator->runtimeAnimatorController = Ref(other);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Swim"));
    animator->runtimeAnimatorController = nullptr;
    Frames(1, 0.25f);
    EXPECT_FALSE(animator->isInitialized());
}

}  // namespace
