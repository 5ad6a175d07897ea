// Sits beside a creature's Animator: four events that its controller's state
// behaviours raise, and the owner of the animation (the walker on the same
// object), told of every new frame of the playing clip.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "game/framework/Common.h"
#include "game/framework/IAnimationOwner.h"

namespace game {

class CreatureAnimator : public MonoBehaviour {
    ENGINE_OBJECT(CreatureAnimator, MonoBehaviour)
public:
    // The object's animator, found on Awake when none is set.
    Ref<engine::Animator> animator;
    Event<> relayEvent1;
    Event<> relayEvent2;
    Event<> relayEvent3;
    Event<> relayEvent4;

    // The owner found on Start, or null (also once its component is gone).
    IAnimationOwner* Owner() const;
    // Hands the owner the animation's cue; nothing without an owner.
    void NotifyOwner();

    void RaiseEvent1() { relayEvent1.Invoke(); }
    void RaiseEvent2() { relayEvent2.Invoke(); }
    void RaiseEvent3() { relayEvent3.Invoke(); }
    void RaiseEvent4() { relayEvent4.Invoke(); }

    void Awake() override;
    void Start() override;

private:
    // Held as a component so that a destroyed owner reads as missing.
    Ref<Component> owner_;
};

}  // namespace game
