/*
 * Polls the walker each frame and copies its state into animator parameters, while two callbacks
 * hooked up in Start bring in the can't-reach and obstacle reactions. Awake settles the animator
 * before Start plays the initial state and looks up the owner, on which Walker() and the later
 * calls depend. Facing has no field of its own: it is read back from the sprite's flip or from the
 * scale's sign. Update reports that a turn is due but does not make it; FaceWalkingDirection does
 * that when called.
 */
#include "game/animation/CreatureAnimator.h"

#include <cmath>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"

namespace game {

namespace {

// Hashes of the parameter names, worked out together so that Update passes integers instead of
// hashing strings each frame.
struct ParameterIds {
    int walking = Animator::StringToHash(CreatureAnimator::kWalking);
    int leap = Animator::StringToHash(CreatureAnimator::kLeap);
    int switching = Animator::StringToHash(CreatureAnimator::kSwitching);
    int leapDirection = Animator::StringToHash(CreatureAnimator::kLeapDirection);
    int leapSize = Animator::StringToHash(CreatureAnimator::kLeapSize);
    int action = Animator::StringToHash(CreatureAnimator::kAction);
    int acting = Animator::StringToHash(CreatureAnimator::kActing);
    int actionValue = Animator::StringToHash(CreatureAnimator::kActionValue);
    int turn = Animator::StringToHash(CreatureAnimator::kTurn);
    int slope = Animator::StringToHash(CreatureAnimator::kSlope);
    int cantReach = Animator::StringToHash(CreatureAnimator::kCantReach);
    int obstacle = Animator::StringToHash(CreatureAnimator::kObstacle);
    int obstacleSide = Animator::StringToHash(CreatureAnimator::kObstacleSide);
};

const ParameterIds& Ids() {
    // Built on the first call and shared by all creatures; later calls return the same object.
    static const ParameterIds ids;
    return ids;
}

}  // namespace

void CreatureAnimator::Awake() {
    if (!animator) animator = Ref(GetComponent<engine::Animator>());
}

void CreatureAnimator::Start() {
    if (animator && !initialState.empty()) animator->Play(initialState);
    owner_ = Ref(dynamic_cast<Component*>(GetComponent<IAnimationOwner>()));
    // An owner that is not a walker still gets the cue from NotifyOwner, but Update then leaves
    // the parameters alone.
    if (IAnimatedWalker* walker = Walker()) {
        walker->AddCantReachListener(Action<>(this, &CreatureAnimator::OnCantReach));
        // The walker keeps the callback; bound to this component it goes quiet
        // once the creature animator is gone.
        walker->SetObstacleCallback(Action<Collider*>(this, &CreatureAnimator::OnObstacle));
    }
    // Without this fallback GetFacing would report 1 forever and SetFacing would change nothing.
    if (useSpriteFlip && !spriteRenderer) {
        Debug::LogWarning("CreatureAnimator on " + gameObject()->name() +
                              ": sprite flipping without a sprite renderer, facing by scale instead",
                          this);
        useSpriteFlip = false;
    }
    // Taken before this class mirrors the scale, so a creature placed with a negative x scale
    // still starts out facing +1.
    initialScaleSign = Mathf::Sign(transform()->localScale().x);
}

IAnimationOwner* CreatureAnimator::Owner() const { return dynamic_cast<IAnimationOwner*>(owner_.get()); }

IAnimatedWalker* CreatureAnimator::Walker() const { return dynamic_cast<IAnimatedWalker*>(owner_.get()); }

void CreatureAnimator::NotifyOwner() {
    if (IAnimationOwner* owner = Owner()) owner->SmoothSwitch();
}

int CreatureAnimator::GetFacing() const {
    if (useSpriteFlip) return spriteRenderer && spriteRenderer->flipX ? -1 : 1;
    // A creature that started at x scale -2 gives -2 * -1 = 2, so +1; once mirrored to 2 it gives
    // -1.
    return int(Mathf::Sign(transform()->localScale().x * initialScaleSign));
}

void CreatureAnimator::SetFacing(int direction) {
    if (direction == 0) return;
    if (useSpriteFlip) {
        if (spriteRenderer) spriteRenderer->flipX = direction < 0;
        return;
    }
    Vector3 scale = transform()->localScale();
    // The magnitude is kept and the sign rebuilt from scratch, so repeating a direction changes
    // nothing. With a starting sign of -1 and a scale of 2, direction 1 gives 1 * -1 * 2 = -2.
    scale.x = Mathf::Sign(float(direction)) * initialScaleSign * std::fabs(scale.x);
    transform()->set_localScale(scale);
}

int CreatureAnimator::FaceWalkingDirection() {
    IAnimatedWalker* walker = Walker();
    // Without a walker the direction is 0, which SetFacing ignores, so the creature keeps its
    // facing.
    const int direction = walker ? walker->GetDirection() : 0;
    SetFacing(direction);
    return direction;
}

void CreatureAnimator::OnCantReach() {
    // The listener is registered whatever the flag says, so useCantReach can be switched while the
    // game runs.
    if (useCantReach && animator) animator->SetTrigger(Ids().cantReach);
}

void CreatureAnimator::OnObstacle(Collider* other) {
    IAnimatedWalker* walker = Walker();
    if (!animator || !walker || !other) return;
    // World positions decide the side; an obstacle at the same x counts as being on the right.
    const float side = other->transform()->position().x < transform()->position().x ? -1.0f : 1.0f;
    // Multiplying by the direction turns left or right into ahead or behind: an obstacle on the
    // left (-1) of a creature walking left (-1) gives 1.
    animator->SetFloat(Ids().obstacleSide, side * float(walker->GetDirection()));
    // Set after the side, so the side is already in place when the bool turns true.
    animator->SetBool(Ids().obstacle, true);
}

void CreatureAnimator::Update() {
    IAnimatedWalker* walker = Walker();
    if (!walker || !animator) return;
    const ParameterIds& ids = Ids();
    const bool acting = walker->IsActing();
    const bool switching = walker->IsSwitching();
    // Both edges must be read before the SetBool calls below overwrite the previous frame's bools;
    // after them no start would ever be seen.
    const bool actionStarts = acting && !animator->GetBool(ids.acting);
    const bool leapStarts = switching && !animator->GetBool(ids.switching);
    // The bool is worked out afresh each frame, so it drops once the facing matches the direction
    // or the walker may no longer turn.
    animator->SetBool(ids.turn, walker->CanTurn() && walker->GetDirection() != GetFacing());
    animator->SetBool(ids.switching, switching);
    animator->SetBool(ids.walking, walker->IsWalking());
    animator->SetBool(ids.acting, acting);
    if (actionStarts) {
        animator->SetTrigger(ids.action);
        // Written at the start alone, so the value holds for the whole action even if the walker's
        // own changes midway.
        animator->SetFloat(ids.actionValue, walker->GetActionValue());
    }
    if (leapStarts) {
        animator->SetTrigger(ids.leap);
        animator->SetFloat(ids.leapDirection, walker->GetSwitchDirection());
        // The size becomes a choice of two: with the default threshold 0.3 sends 0, while 0.5 and
        // above send 1.
        animator->SetFloat(ids.leapSize, walker->GetSwitchSize() < leapThreshold ? 0.0f : 1.0f);
    }
    if (useSlope) {
        const float angle = walker->GetFacingAngle();
        // With the default limits, -30 sends -1, 10 sends 0 and 30 sends 1.
        animator->SetFloat(ids.slope, angle <= slopeRange.x ? -1.0f : angle >= slopeRange.y ? 1.0f : 0.0f);
    }
}

ENGINE_REGISTER(CreatureAnimator) {
    type.Field("animator", &CreatureAnimator::animator)
        .Field("initialState", &CreatureAnimator::initialState)
        .Field("spriteRenderer", &CreatureAnimator::spriteRenderer)
        .Field("useSpriteFlip", &CreatureAnimator::useSpriteFlip)
        .Field("leapThreshold", &CreatureAnimator::leapThreshold)
        .Field("useSlope", &CreatureAnimator::useSlope)
        .Field("slopeRange", &CreatureAnimator::slopeRange)
        .Field("relayEvent1", &CreatureAnimator::relayEvent1)
        .Field("relayEvent2", &CreatureAnimator::relayEvent2)
        .Field("relayEvent3", &CreatureAnimator::relayEvent3)
        .Field("relayEvent4", &CreatureAnimator::relayEvent4)
        .Field("useCantReach", &CreatureAnimator::useCantReach)
        .Field("initialScaleSign", &CreatureAnimator::initialScaleSign)
        .RuntimeState()
        .Method("NotifyOwner", &CreatureAnimator::NotifyOwner)
        .Method("FaceWalkingDirection", &CreatureAnimator::FaceWalkingDirection)
        .Method("OnCantReach", &CreatureAnimator::OnCantReach)
        .Method("RaiseEvent1", &CreatureAnimator::RaiseEvent1)
        .Method("RaiseEvent2", &CreatureAnimator::RaiseEvent2)
        .Method("RaiseEvent3", &CreatureAnimator::RaiseEvent3)
        .Method("RaiseEvent4", &CreatureAnimator::RaiseEvent4);
}

}  // namespace game
