// Swaps an object's look once its animator has reached a state: a trigger
// starts the animation, and when the swap state plays the hidden renderer
// goes off and the shown one on. Scene events also stop its walker at a
// place on a path and wake another object.
#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/render/Renderer.h"
#include "game/framework/Common.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class AnimatorTriggerSwap : public MonoBehaviour {
    ENGINE_OBJECT(AnimatorTriggerSwap, MonoBehaviour)
public:
    // The trigger that starts the animation, the state it swaps in, and the
    // trigger an already active other object gets.
    static constexpr std::string_view kPlayTrigger = "Swap";
    static constexpr std::string_view kSwapState = "Swapped";
    static constexpr std::string_view kOtherTrigger = "Activate";

    Ref<engine::Renderer> shownRenderer;
    Ref<engine::Renderer> hiddenRenderer;
    Ref<SplineAttachedObject> snapPosition;
    Ref<GameObject> otherObject;
    Ref<engine::Animator> animator;
    Ref<MoveOnSpline> walker;

    void Awake() override;
    void Start() override;
    void PlayAndSwap();
    // The walker stops and stands at the snap position.
    void StopAndSnap();
    // Triggers the other object's animator, or wakes the object.
    void ActivateOther();

private:
    engine::IEnumerator SwapWhenStatePlays();
};

}  // namespace game
