/*
 * Moves, turns or mirrors one object according to another in the engine's update calls. The
 * follower works out a goal from the target's position, an offset, an optional lead and an
 * optional floor for x, then either places its transform there in Update or pushes its dynamic
 * body towards it in FixedUpdate. SetTarget has to run before either, since it measures the offset
 * and looks up where the target's velocity comes from; OnEnable does this for a preset target. The
 * turning and mirroring components read their target or walker afresh each frame.
 */
#include "game/walkers/Followers.h"

#include <algorithm>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/IVelocitySource.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

// A null target leaves the offset, body and velocity source as they were. Both updates test
// target_ first, so these leftovers go unused until the next real target.
void RigidbodyFollower::SetTarget(GameObject* value) {
    target_ = Ref(value);
    if (!value) return;
    if (keepOffset || blendOffset) {
        // Own position minus target position: a follower at x 5 with a target at x 3 gets offset
        // 2, so the first goal is where it already stands and it does not jump. With both flags
        // off the configured offset stays.
        offset = startOffset = transform()->position() - value->transform()->position();
        blendStart = Time::time();
        blendEnd = Time::time() + offsetBlendTime;
    }
    targetBody = Ref(value->GetComponent<Rigidbody>());
    // Cleared before the search, or a new target without a source would be led by the old target's
    // velocity. The first component that fits wins.
    targetVelocitySource = nullptr;
    for (Component* c : value->GetComponents<Component>())
        if (dynamic_cast<IVelocitySource*>(c)) {
            targetVelocitySource = Ref(c);
            break;
        }
}

bool RigidbodyFollower::IsPhysical() const { return body && !body->isKinematic(); }

Vector3 RigidbodyFollower::GetTargetVelocity() {
    // The reference is held as a plain Component, so the interface has to be cast for again on
    // each call.
    if (auto* source = dynamic_cast<IVelocitySource*>(targetVelocitySource.get())) return source->Velocity();
    return targetBody ? targetBody->velocity() : Vector3::zero();
}

Vector3 RigidbodyFollower::GetGoal() {
    Vector3 goal = target_->transform()->position() + offset;
    // A target moving at 2 units per second with a predictionTime of 0.5 puts the goal 1 unit
    // ahead of it.
    if (usePrediction) goal += GetTargetVelocity() * predictionTime;
    if (forwardOnly) {
        // The floor applies after offset and lead. With maxX 4, a goal at x 3 becomes 4, and a
        // goal at x 6 stays and raises maxX to 6. The call therefore changes state.
        goal.x = std::max(goal.x, maxX);
        maxX = goal.x;
    }
    return goal;
}

void RigidbodyFollower::OnEnable() {
    // Runs on every enable, so the offset is measured again and a blend starts over from the
    // present distance.
    SetTarget(target_.get());
    body = Ref(GetComponent<Rigidbody>());
    // The own x is the first floor, so forwardOnly does not pull the follower back when it is
    // enabled ahead of its target.
    maxX = transform()->position().x;
}

void RigidbodyFollower::Update() {
    if (!target_ || IsPhysical()) return;
    if (blendOffset) {
        // From the blend's end on the offset is gone for good, also when the
        // blend takes no time.
        const float now = Time::time();
        // A blend from time 10 to 12 is a quarter done at 10.5, which leaves three quarters of
        // startOffset.
        offset =
            now < blendEnd ? startOffset * (1.0f - Mathf::InverseLerp(blendStart, blendEnd, now)) : Vector3::zero();
    }
    transform()->set_position(GetGoal());
    if (matchRotation) transform()->set_rotation(target_->transform()->rotation());
}

void RigidbodyFollower::FixedUpdate() {
    // The opposite test to the one in Update, so a given body state is moved by one of the two
    // methods and not by both.
    if (!target_ || !IsPhysical()) return;
    const Vector3 v = GetGoal() - transform()->position();
    body->AddForce(v.normalized() * force * forceMapping.Map(v.magnitude()) * Time::deltaTime());
}

void RigidbodyMover::Start() { body = Ref(GetComponent<Rigidbody>()); }

void RigidbodyMover::Update() {
    if (!body) {
        Vector3 p = transform()->position();
        p.x += speed;
        transform()->set_position(p);
    } else if (body->isKinematic()) {
        body->MovePosition(transform()->position() + Vector3(speed, 0.0f, 0.0f));
    }
}

void RigidbodyMover::FixedUpdate() {
    // A dynamic body is pushed here with the physics steps; the other two cases are moved in
    // Update.
    if (body && !body->isKinematic()) body->AddForce(direction * speed);
}

void FaceTarget::Update() {
    if (!target) return;
    const Vector3 to = target->position() - transform()->position();
    const float a = Vector3::Angle(to, forwardAxis);
    const bool lower = target->position().y < transform()->position().y;
    const bool higher = target->position().y > transform()->position().y;
    // Angle has no sign, so the side is taken from the heights. Facing right, a target one unit
    // right and one below gives 45 and is turned by -45. Facing left, the sign flips for a target
    // above instead. Other axes keep the positive angle.
    const bool negative = (forwardAxis == Vector3::right() && lower) || (forwardAxis == Vector3::left() && higher);
    transform()->set_rotation(Quaternion::Euler(0.0f, 0.0f, negative ? -a : a));
}

void SpriteDirectionMirror::Start() {
    Transform* child = transform()->Find(kSpriteName);
    if (!child) child = transform()->Find(kFallbackName);
    sprite = Ref(child);
    // Without a sprite the walker is not looked up either, and Update returns at once.
    if (!child) return;
    walker = Ref(GetComponent<MoveOnSpline>());
    if (walker) lastDirection = walker->GetRouteDirection();
}

void SpriteDirectionMirror::Update() {
    if (!sprite || !walker) return;
    lastDirection = walker->GetRouteDirection();
    Vector3 scale = sprite->localScale();
    // Flips only when sign and direction disagree, so the size of the scale is kept. Direction 0,
    // a walker without a route, leaves the last mirroring in place.
    if ((lastDirection > 0 && scale.x < 0.0f) || (lastDirection < 0 && scale.x > 0.0f)) {
        scale.x = -scale.x;
        sprite->set_localScale(scale);
    }
}

void CreatureFacingState::OnAnimatorChanged() {
    // Looked up again whenever the animator changes; Execute does nothing while the lookup finds
    // no creature.
    creature = Ref(animator ? animator->GetComponent<CreatureAnimator>() : nullptr);
    DebugLogger::AssertNotNull(creature, "the CreatureAnimator a CreatureFacingState faces", animator.get());
}

void CreatureFacingState::Execute() {
    if (!creature) return;
    if (facing != 0)
        creature->SetFacing(facing);
    else
        creature->FaceWalkingDirection();
}

struct RigidbodyFollowerRegistration {
    // A struct of its own because target_ is private and the class names this struct as a friend.
    static void Describe(TypeBuilder<RigidbodyFollower>& type) {
        type.Field("target", &RigidbodyFollower::target_)
            .Field("offset", &RigidbodyFollower::offset)
            .Field("matchRotation", &RigidbodyFollower::matchRotation)
            .Field("force", &RigidbodyFollower::force)
            .Field("forceMapping", &RigidbodyFollower::forceMapping)
            .Field("keepOffset", &RigidbodyFollower::keepOffset)
            .Field("blendOffset", &RigidbodyFollower::blendOffset)
            .Field("offsetBlendTime", &RigidbodyFollower::offsetBlendTime)
            .Field("usePrediction", &RigidbodyFollower::usePrediction)
            .Field("predictionTime", &RigidbodyFollower::predictionTime)
            .Field("forwardOnly", &RigidbodyFollower::forwardOnly)
            .Field("body", &RigidbodyFollower::body)
            .RuntimeState()
            .Field("targetBody", &RigidbodyFollower::targetBody)
            .RuntimeState()
            .Field("targetVelocitySource", &RigidbodyFollower::targetVelocitySource)
            .RuntimeState()
            .Field("maxX", &RigidbodyFollower::maxX)
            .RuntimeState()
            .Field("startOffset", &RigidbodyFollower::startOffset)
            .RuntimeState()
            .Field("blendStart", &RigidbodyFollower::blendStart)
            .RuntimeState()
            .Field("blendEnd", &RigidbodyFollower::blendEnd)
            .RuntimeState()
            .Method("SetTarget", &RigidbodyFollower::SetTarget);
    }
};

ENGINE_REGISTER(RigidbodyFollower) { RigidbodyFollowerRegistration::Describe(type); }

ENGINE_REGISTER(RigidbodyMover) {
    type.Field("speed", &RigidbodyMover::speed)
        .Field("direction", &RigidbodyMover::direction)
        .Field("body", &RigidbodyMover::body)
        .RuntimeState();
}

ENGINE_REGISTER(FaceTarget) {
    type.Field("target", &FaceTarget::target).Field("forwardAxis", &FaceTarget::forwardAxis);
}

ENGINE_REGISTER(SpriteDirectionMirror) {
    type.Field("sprite", &SpriteDirectionMirror::sprite)
        .RuntimeState()
        .Field("walker", &SpriteDirectionMirror::walker)
        .RuntimeState()
        .Field("lastDirection", &SpriteDirectionMirror::lastDirection)
        .RuntimeState();
}

ENGINE_REGISTER(CreatureFacingState) {
    type.Field("facing", &CreatureFacingState::facing).Field("creature", &CreatureFacingState::creature).RuntimeState();
}

}  // namespace game
