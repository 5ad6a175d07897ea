// The look swapped once the animator reaches the swap state, and the other
// object triggered or woken.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/camera/AnimatorTriggerSwap.h"
#include "game/splines/SplinePosition.h"
#include "tests/game/animation/AnimatorFixture.h"
#include "tests/game/walkers/WalkerNetFixture.h"

using namespace engine;
using game::AnimatorTriggerSwap;

namespace {

// Both transitions leave Idle, each on its own trigger, and none leads back, so the state reached
// tells which trigger was set. The three states share one clip and differ in name alone. A
// duration of 0 avoids a blend, during which the current state would still be Idle.
constexpr const char* kController = R"({
  "parameters": [{"name": "Swap", "type": "Trigger"}, {"name": "Activate", "type": "Trigger"}],
  "layers": [{"states": [{"name": "Idle", "clip": "./idle.anim.json"}, {"name": "Swapped", "clip": "./idle.anim.json"},
                         {"name": "Active", "clip": "./idle.anim.json"}],
              "transitions": [{"from": "Idle", "to": "Swapped", "duration": 0,
                               "conditions": [{"parameter": "Swap", "mode": "If"}]},
                              {"from": "Idle", "to": "Active", "duration": 0,
                               "conditions": [{"parameter": "Activate", "mode": "If"}]}]}]})";

class AnimatorTriggerSwapTest : public anim_fixture::AnimatorTest {
protected:
    AnimatorTriggerSwapTest() {
        // The controller refers to the clip by a relative path, so both files are written side by
        // side before a test loads the controller.
        Write("idle.anim.json", R"({"length": 1, "loop": true})");
        Write("swap.controller.json", kController);
    }

    MeshRenderer* Look(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go->AddComponent<MeshRenderer>();
    }

    // States are compared by the hash of their short name, on layer 0, the one layer the
    // controller has.
    static bool InState(Animator* animator, const char* state) {
        return animator->GetCurrentAnimatorStateInfo(0).shortNameHash == Animator::StringToHash(state);
    }
};

TEST_F(AnimatorTriggerSwapTest, TheLookSwapsOnceTheSwapStatePlays) {
    Animator* animator = Animated("swap.controller.json", "Door");
    GameObject* door = animator->gameObject();
    MeshRenderer* open = Look(door, "Open");
    MeshRenderer* shut = Look(door, "Shut");
    auto* swap = door->AddComponent<AnimatorTriggerSwap>();
    // The names tell the look after the swap: shownRenderer is hidden at first and appears with
    // the swap, while hiddenRenderer is visible until then.
    swap->shownRenderer = Ref<Renderer>(open);
    swap->hiddenRenderer = Ref<Renderer>(shut);
    Frames(2);
    EXPECT_FALSE(open->enabled()) << "hidden until the swap";
    EXPECT_TRUE(shut->enabled());
    // The call just asks for the state change. The renderers follow in a later frame, once the
    // animator has reached the swap state, so nothing may have changed right after it.
    swap->PlayAndSwap();
    EXPECT_TRUE(shut->enabled()) << "not before the state plays";
    Frames(3);
    EXPECT_TRUE(InState(animator, "Swapped"));
    EXPECT_TRUE(open->enabled());
    EXPECT_FALSE(shut->enabled());
}

TEST_F(AnimatorTriggerSwapTest, TheOtherObjectIsWokenOrTriggered) {
    // This object has no animator and no renderers of its own, so ActivateOther has to work
    // without them.
    auto* swap = GameObject::Create("Switch")->AddComponent<AnimatorTriggerSwap>();
    Animator* other = Animated("swap.controller.json", "Lamp");
    other->gameObject()->SetActive(false);
    swap->otherObject = Ref(other->gameObject());
    Frames(1);
    swap->ActivateOther();
    EXPECT_TRUE(other->gameObject()->activeSelf()) << "an inactive object is woken";
    // The same number of frames is enough for the transition further down, so a trigger set along
    // with the waking would show here.
    Frames(2);
    EXPECT_TRUE(InState(other, "Idle")) << "and not triggered";
    // The object is active by now, so the same call takes the other branch and sets its trigger
    // instead.
    swap->ActivateOther();
    Frames(2);
    EXPECT_TRUE(InState(other, "Active")) << "an active one is triggered";
}

}  // namespace

namespace walkers_test {
namespace {

class AnimatorTriggerSwapWalkerTest : public WalkerNetTest {};

// The walker starts at 0.1 and heads for 0.5, while the place is at 0.8. A walker found at 0.8 was
// therefore put there by the snap and did not walk there.
TEST_F(AnimatorTriggerSwapWalkerTest, StopAndSnapLeavesTheWalkerStandingAtThePlace) {
    Intersector* path = Flat("Path", 0.0f, 0.0f);
    MoveOnSpline* walker = Walker(path, 0.1f);
    auto* swap = walker->gameObject()->AddComponent<game::AnimatorTriggerSwap>();
    GameObject* place = GameObject::Create("Snap Place");
    auto* snap = place->AddComponent<game::SplineAttachedObject>();
    // Without the offset the place lies on the path itself.
    snap->halfHeightOffset = false;
    snap->SetSplineAndParameter(SplineOf(path), 0.8f);
    swap->snapPosition = Ref(snap);
    Frames(1);
    game::SplinePosition end(SplineOf(path), 0.5f);
    ASSERT_TRUE(walker->MoveTo(end, false));
    Frames(10);
    // Makes sure that there is a walk to interrupt; if it had ended by now, the stop would prove
    // nothing.
    ASSERT_TRUE(walker->IsWalking());
    swap->StopAndSnap();
    EXPECT_FALSE(walker->IsWalking());
    EXPECT_NEAR(walker->Parameter(), 0.8f, 1e-4f);
    // Had the walk merely been paused, these frames would take the walker back towards 0.5.
    Frames(10);
    EXPECT_NEAR(walker->Parameter(), 0.8f, 1e-4f) << "it stays";
}

}  // namespace
}  // namespace walkers_test
