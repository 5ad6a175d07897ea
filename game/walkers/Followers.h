// Components that make one thing accompany or point at another: a body that
// follows a target with an offset (by position, or by force when it is
// dynamic), a steady pusher, a turn towards a target about the view axis, a
// child sprite mirrored to the walking direction, and an animation state that
// sets a creature's facing when it is entered.
#pragma once

#include <string>

#include "engine/physics/Rigidbody.h"
#include "game/animation/AnimatorStateBehaviour.h"
#include "game/animation/CreatureAnimator.h"
#include "game/framework/Common.h"
#include "game/framework/Mapping.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class RigidbodyFollower : public MonoBehaviour {
    ENGINE_OBJECT(RigidbodyFollower, MonoBehaviour)
public:
    // Added to the target's position.
    Vector3 offset{};
    // Without physics: copy the target's rotation too.
    bool matchRotation = false;
    // Force scale with a dynamic body.
    float force = 1.0f;
    // Force factor by the distance to the goal.
    Mapping forceMapping{0.0f, 3.0f, 0.0f, 1.0f};
    // SetTarget keeps the current offset to the new target.
    bool keepOffset = true;
    // SetTarget takes the current offset and lets it shrink to zero.
    bool blendOffset = false;
    float offsetBlendTime = 1.0f;
    // Lead the target by its velocity.
    bool usePrediction = false;
    float predictionTime = 1.0f;
    // The goal's x never decreases.
    bool forwardOnly = false;
    Ref<Rigidbody> body;
    Ref<Rigidbody> targetBody;
    // The target's velocity source (a component that is an IVelocitySource).
    Ref<Component> targetVelocitySource;
    float maxX = 0.0f;
    Vector3 startOffset{};
    float blendStart = 0.0f;
    float blendEnd = 0.0f;

    GameObject* target() const { return target_.get(); }
    void SetTarget(GameObject* value);
    // An own body that is not kinematic.
    bool IsPhysical() const;
    // The target's velocity source's velocity, else its body's, else zero.
    Vector3 GetTargetVelocity();
    Vector3 GetGoal();

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    friend struct RigidbodyFollowerRegistration;

    Ref<GameObject> target_;
};

class RigidbodyMover : public MonoBehaviour {
    ENGINE_OBJECT(RigidbodyMover, MonoBehaviour)
public:
    float speed = 1.0f;
    Vector3 direction = Vector3::right();
    Ref<Rigidbody> body;

    void Start() override;
    // Without a body or with a kinematic one: speed units to the right per
    // frame, whatever the frame's length.
    void Update() override;
    void FixedUpdate() override;
};

class FaceTarget : public MonoBehaviour {
    ENGINE_OBJECT(FaceTarget, MonoBehaviour)
public:
    Ref<Transform> target;
    Vector3 forwardAxis = Vector3::right();

    void Update() override;
};

class SpriteDirectionMirror : public MonoBehaviour {
    ENGINE_OBJECT(SpriteDirectionMirror, MonoBehaviour)
public:
    // The child names tried for the sprite, the second when the first is missing.
    static constexpr const char* kSpriteName = "Sprite";
    static constexpr const char* kFallbackName = "Visual";

    Ref<Transform> sprite;
    Ref<MoveOnSpline> walker;
    int lastDirection = 0;

    void Start() override;
    void Update() override;
};

class CreatureFacingState : public ComponentStateBehaviour {
    ENGINE_OBJECT(CreatureFacingState, ComponentStateBehaviour)
public:
    // 0 faces the walking direction.
    int facing = 0;
    Ref<CreatureAnimator> creature;

    void OnAnimatorChanged() override;
    void Execute() override;
};

}  // namespace game
