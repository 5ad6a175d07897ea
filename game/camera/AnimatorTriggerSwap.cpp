/*
 * PlayAndSwap fires the trigger and leaves a coroutine to watch the animator until the swap state
 * is current, then flips the two renderers. Stopping the walker and waking the other object are
 * separate handlers that share no progress with the swap.
 */
#include "game/camera/AnimatorTriggerSwap.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void AnimatorTriggerSwap::Awake() {
    animator = engine::Ref(GetComponent<engine::Animator>());
    walker = engine::Ref(GetComponent<MoveOnSpline>());
}

void AnimatorTriggerSwap::Start() {
    if (shownRenderer) shownRenderer->set_enabled(false);
}

void AnimatorTriggerSwap::PlayAndSwap() {
    if (!animator) return;
    animator->SetTrigger(std::string(kPlayTrigger));
    StartCoroutine(SwapWhenStatePlays());
}

// Checks layer 0 once per frame, so the state must last long enough to be seen. If the animator
// disappears the loop ends and the renderers are still swapped.
engine::IEnumerator AnimatorTriggerSwap::SwapWhenStatePlays() {
    const int swapState = engine::Animator::StringToHash(kSwapState);
    while (animator && animator->GetCurrentAnimatorStateInfo(0).shortNameHash != swapState) co_yield nullptr;
    if (hiddenRenderer) hiddenRenderer->set_enabled(false);
    if (shownRenderer) shownRenderer->set_enabled(true);
}

void AnimatorTriggerSwap::StopAndSnap() {
    if (!walker) return;
    walker->Stop();
    // Without a snap position the walker simply stays where it stopped.
    if (snapPosition) walker->SnapTo(*snapPosition);
}

void AnimatorTriggerSwap::ActivateOther() {
    if (!otherObject) return;
    // An inactive object is only switched on and gets no trigger.
    if (otherObject->activeInHierarchy()) {
        if (auto* other = otherObject->GetComponent<engine::Animator>()) other->SetTrigger(std::string(kOtherTrigger));
    } else {
        otherObject->SetActive(true);
    }
}

ENGINE_REGISTER(AnimatorTriggerSwap) {
    type.Require<engine::Animator>()
        .Field("shownRenderer", &AnimatorTriggerSwap::shownRenderer)
        .Field("hiddenRenderer", &AnimatorTriggerSwap::hiddenRenderer)
        .Field("snapPosition", &AnimatorTriggerSwap::snapPosition)
        .Field("otherObject", &AnimatorTriggerSwap::otherObject)
        .Field("animator", &AnimatorTriggerSwap::animator)
        .RuntimeState()
        .Field("walker", &AnimatorTriggerSwap::walker)
        .RuntimeState()
        .Method("PlayAndSwap", &AnimatorTriggerSwap::PlayAndSwap)
        .Method("StopAndSnap", &AnimatorTriggerSwap::StopAndSnap)
        .Method("ActivateOther", &AnimatorTriggerSwap::ActivateOther);
}

}  // namespace game
