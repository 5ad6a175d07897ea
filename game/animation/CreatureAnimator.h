// Sits beside a creature's Animator and turns the state of the walker on the
// same object into the controller's parameters every frame: walking, leaps up
// or down, a second action, turning, slopes, a can't-reach reaction and
// bumping into obstacles. It owns the creature's facing (a mirrored sprite or
// the sign of the scale's x) and relays four events that the controller's
// state behaviours raise, and the animation's cue back to the walker.
//
// A trigger fires on the first frame the walker reports its state while the
// matching bool of the animator is still false: the animator's bools are the
// memory of the edge, so a long leap fires its trigger once.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/framework/Common.h"
#include "game/framework/IAnimatedWalker.h"
#include "game/framework/IAnimationOwner.h"

namespace game {

class CreatureAnimator : public MonoBehaviour {
    ENGINE_OBJECT(CreatureAnimator, MonoBehaviour)
public:
    // The controller parameters every creature controller offers.
    static constexpr const char* kWalking = "walking";
    static constexpr const char* kLeap = "leap";
    static constexpr const char* kSwitching = "switching";
    static constexpr const char* kLeapDirection = "leapDirection";
    static constexpr const char* kLeapSize = "leapSize";
    static constexpr const char* kAction = "action";
    static constexpr const char* kActing = "acting";
    static constexpr const char* kActionValue = "actionValue";
    static constexpr const char* kTurn = "turn";
    static constexpr const char* kSlope = "slope";
    static constexpr const char* kCantReach = "cantReach";
    static constexpr const char* kObstacle = "obstacle";
    static constexpr const char* kObstacleSide = "obstacleSide";

    // The object's animator, found on Awake when none is set.
    Ref<engine::Animator> animator;
    // Played at Start when not empty.
    std::string initialState;
    Ref<SpriteRenderer> spriteRenderer;
    // Face by mirroring the sprite; otherwise by the sign of the scale's x.
    bool useSpriteFlip = true;
    // A leap whose normalised size is below this counts as small.
    float leapThreshold = 0.5f;
    bool useSlope = true;
    // Slope angles at or beyond these limits count as downhill or uphill.
    Vector2 slopeRange{-30.0f, 30.0f};
    Event<> relayEvent1;
    Event<> relayEvent2;
    Event<> relayEvent3;
    Event<> relayEvent4;
    bool useCantReach = false;
    // The sign of the scale's x at Start: the facing it shows is +1.
    float initialScaleSign = 1.0f;

    // The owner found on Start, or null (also once its component is gone).
    IAnimationOwner* Owner() const;
    // The owner as a walker, or null when it reports no motion.
    IAnimatedWalker* Walker() const;
    // Hands the owner the animation's cue; nothing without an owner.
    void NotifyOwner();

    // +1 or -1.
    int GetFacing() const;
    // 0 changes nothing.
    void SetFacing(int direction);
    // Faces the walker's direction and returns it (0 without a walker).
    int FaceWalkingDirection();
    void OnCantReach();
    // +1 when the obstacle lies ahead in the walking direction, -1 behind.
    void OnObstacle(Collider* other);

    void RaiseEvent1() { relayEvent1.Invoke(); }
    void RaiseEvent2() { relayEvent2.Invoke(); }
    void RaiseEvent3() { relayEvent3.Invoke(); }
    void RaiseEvent4() { relayEvent4.Invoke(); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Held as a component so that a destroyed owner reads as missing.
    Ref<Component> owner_;
};

}  // namespace game
