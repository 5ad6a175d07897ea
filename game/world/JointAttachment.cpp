/*
 * Runs a platform that hangs on an anchor body it creates itself. Start collects the parts, makes
 * the anchor, applies the track and takes a first hold; FixedUpdate then moves the weight and
 * switches the hold by drag, speed and camera. Whether the platform is held is read from the
 * spring of the anchor joint's drive. Detach saves the body's settings and destroys the anchor,
 * Attach gives them back and makes a new one, and AttachOnContact calls Attach and then SetTrack.
 */
#include "game/world/JointAttachment.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/framework/GameUtil.h"
#include "game/pathnet/Intersector.h"
#include "game/world/VelocityLimiter.h"

namespace game {

namespace {

constexpr const char* kPlayerTag = "Player";
constexpr float kAnchorHoldSpring = 100;
constexpr float kDetachedSpeedLimit = 5;

Transform* DirectChild(Transform* parent, const char* name) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->gameObject()->name() == name) return parent->GetChild(i);
    return nullptr;
}

// The deck is the first direct child that has both a Spline and an Intersector with ignoreTaps
// off; a child with only one of them is passed over.
Spline* FindDeck(Transform* parent) {
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        auto* intersector = child->GetComponent<Intersector>();
        if (intersector && !intersector->ignoreTaps)
            if (auto* spline = child->GetComponent<Spline>()) return spline;
    }
    return nullptr;
}

void SetColliderEnabled(GameObject* go, bool value) {
    if (auto* collider = go->GetComponent<Collider>()) collider->set_enabled(value);
}

// Gives the registration below a way to name the protected track_; the member pointer it yields
// still belongs to JointAttachment.
struct Access : JointAttachment {
    using JointAttachment::track_;
};

}  // namespace

void JointAttachment::Start() {
    body = Ref(GetComponent<Rigidbody>());
    bodyJoint = Ref(GetComponent<Joint>());
    if (!body) return;
    CreateAnchor();
    if (Transform* weight = DirectChild(transform(), kWeightName)) {
        weightBody = Ref(weight->GetComponent<Rigidbody>());
        weightJoint = Ref(weight->GetComponent<Joint>());
        if (weightBody) {
            // The mass is kept before it is set to 0, so the weight counts only while the player
            // is aboard.
            savedWeightMass = weightBody->mass();
            weightBody->set_mass(0);
        }
    }
    deckSpline = Ref(FindDeck(transform()));
    draggable = Ref(GetComponent<Draggable>());
    viewPush = Ref(GetComponent<OutOfViewPush>());
    if (GameObject* player = GameObject::FindWithTag(kPlayerTag))
        playerWalker = Ref(player->GetComponent<MoveOnSpline>());
    if (Camera* camera = Camera::main()) cameraController = Ref(camera->GetComponent<CameraController>());
    // Needs the joint from CreateAnchor, since SetTrack without one only stores the track.
    if (track_) SetTrack(track_.get());
    // Taken while holdReady is still false, so this first hold keeps the anchor's present x; later
    // holds are corrected for the camera's view.
    SetHeld(true);
    holdReady = true;
}

// Makes a child body at the platform's origin that can move along x only, and connects the
// platform's joint to it. Start and Attach call it; a track set earlier is not applied here.
void JointAttachment::CreateAnchor() {
    GameObject* anchor = GameObject::Create(kAnchorName);
    anchor->transform()->SetParent(transform(), false);
    anchor->transform()->set_localPosition(Vector3::zero());
    auto* anchorBody = anchor->AddComponent<Rigidbody>();
    anchorBody->set_useGravity(false);
    anchorBody->set_constraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ |
                                RigidbodyConstraints::FreezeRotation);
    auto* joint = anchor->AddComponent<ConfigurableJoint>();
    // Must be off, or the engine would work out the connected anchor itself and replace the one
    // set next.
    joint->set_autoConfigureConnectedAnchor(false);
    // Without a track the anchor stays where it was made.
    joint->set_connectedAnchor(anchor->transform()->position());
    joint->set_xMotion(ConfigurableJointMotion::Limited);
    joint->set_yMotion(ConfigurableJointMotion::Locked);
    joint->set_zMotion(ConfigurableJointMotion::Locked);
    joint->set_angularXMotion(ConfigurableJointMotion::Locked);
    joint->set_angularYMotion(ConfigurableJointMotion::Locked);
    joint->set_angularZMotion(ConfigurableJointMotion::Locked);
    anchorJoint = Ref(joint);
    if (bodyJoint) bodyJoint->set_connectedBody(anchorBody);
    holdSpring = kAnchorHoldSpring;
    SetDrive(0, 0);
}

// Drive and target are copied, changed and set again, so the drive's other values and the target's
// y and z stay. anchorJoint must be set: CreateAnchor assigns it before the call and SetHeld
// checks it.
void JointAttachment::SetDrive(float spring, float targetX) {
    JointDrive drive = anchorJoint->xDrive();
    drive.positionSpring = spring;
    anchorJoint->set_xDrive(drive);
    Vector3 target = anchorJoint->targetPosition();
    target.x = targetX;
    anchorJoint->set_targetPosition(target);
}

// The joint is limited to half the track's width on either side of its centre: ends at x 2 and 8
// give centre 5 and limit 3. The fabs lets the ends come in either order. The platform itself is
// moved to the track's height.
void JointAttachment::SetTrack(LineSegment* value) {
    track_ = Ref(value);
    if (!value || !anchorJoint) return;
    const Vector3 start = value->StartPoint();
    const Vector3 end = value->EndPoint();
    const Vector3 centre = (start + end) * 0.5f;
    GameUtil::SetPositionY(transform(), centre.y);
    anchorJoint->set_connectedAnchor(centre);
    SoftJointLimit limit = anchorJoint->linearLimit();
    limit.limit = std::fabs(end.x - start.x) * 0.5f;
    anchorJoint->set_linearLimit(limit);
}

bool JointAttachment::IsHeld() const { return anchorJoint && anchorJoint->xDrive().positionSpring > 0; }

void JointAttachment::SetHeld(bool hold) {
    // Also ends calls that would change nothing, so a hold already taken keeps its target.
    if (!anchorJoint || hold == IsHeld()) return;
    // The view push works only while the anchor is free; otherwise it would work against the
    // drive.
    if (viewPush) viewPush->set_enabled(!hold);
    if (!hold) {
        SetDrive(0, anchorJoint->targetPosition().x);
        return;
    }
    // An anchor at x 7 with its connected anchor at 5 gets a drive target of 2, before any camera
    // correction.
    float x = anchorJoint->transform()->position().x;
    Camera* camera = Camera::main();
    if (holdReady && camera && viewPush)
        x -= GameUtil::ClampToCameraView(camera, anchorJoint->transform()->position(), viewPush->margins).x;
    // This engine's drive target is the anchor's offset from the connected
    // anchor along the joint's axis.
    SetDrive(holdSpring, x - anchorJoint->connectedAnchor().x);
}

void JointAttachment::FixedUpdate() {
    if (detached || !body) return;
    const float speedSquared = body->velocity().sqrMagnitude();
    const bool aboard = deckSpline && playerWalker && playerWalker->Spline() == deckSpline.get();
    if (weightBody) {
        if (aboard) {
            // The weight's joint is remade with it where the player stands.
            if (weightJoint) weightJoint->set_connectedBody(nullptr);
            // Parameter 0.5 puts the weight at the middle, 0.75 at local x 0.25.
            weightBody->transform()->set_localPosition({playerWalker->Parameter() - 0.5f, 0, 0});
            if (weightJoint) weightJoint->set_connectedBody(body.get());
            weightBody->set_mass(savedWeightMass);
        } else if (playerAboard) {
            // Runs once, on the first step without the player, as playerAboard still holds the
            // last step's answer.
            weightBody->set_mass(0);
        }
    }
    playerAboard = aboard;
    const bool dragging = draggable && draggable->IsDragging();
    if (dragging) {
        if (!wasDragging) {
            if (playerWalker) playerWalker->Stop();
            SetHeld(false);
        }
    } else if (speedSquared <= kHoldSpeedSquared && !IsHeld() && !(cameraController && cameraController->IsMoving())) {
        // Reached only when not dragging, at a speed of at most 0.05 (0.05 squared is 0.0025) and
        // with the camera still.
        SetHeld(true);
    }
    wasDragging = dragging;
}

void JointAttachment::Detach() {
    if (detached || !body) return;
    if (draggable && draggable->IsDragging()) draggable->EndDrag(PointerPoint(draggable->pointerId, Vector3::zero()));
    detached = true;
    savedMass = body->mass();
    body->set_mass(detachMass);
    savedDrag = body->drag();
    body->set_drag(0);
    body->set_useGravity(true);
    // The new mass counts here: with the defaults, impulse 2 on mass 2 adds a speed of 1.
    body->AddForce(Vector3::back() * detachImpulse, ForceMode::Impulse);
    // The platform's joint stays on the destroyed anchor, where it holds
    // nothing, until Attach connects it to a new one.
    if (anchorJoint) {
        GameObject* anchor = anchorJoint->gameObject();
        anchor->transform()->SetParent(nullptr, true);
        Object::Destroy(anchor);
        // An empty reference makes SetHeld and SetTrack leave the drive and limits alone until
        // Attach.
        anchorJoint = Ref<ConfigurableJoint>();
    }
    if (auto* limiter = GetComponent<VelocityLimiter>()) {
        savedSpeedLimit = limiter->speedThreshold;
        limiter->horizontalOnly = true;
        limiter->speedThreshold = kDetachedSpeedLimit;
        limiter->sqrSpeedThreshold = kDetachedSpeedLimit * kDetachedSpeedLimit;
    }
    if (viewPush) viewPush->set_enabled(false);
    SetColliderEnabled(gameObject(), false);
}

void JointAttachment::Attach() {
    // Only a detached platform has saved values to give back.
    if (!detached || !body) return;
    detached = false;
    body->set_mass(savedMass);
    body->set_drag(savedDrag);
    body->set_useGravity(false);
    // Set upright before CreateAnchor, which places the anchor by the platform's transform.
    transform()->set_rotation(Quaternion::identity());
    CreateAnchor();
    SetColliderEnabled(gameObject(), true);
    if (auto* limiter = GetComponent<VelocityLimiter>()) {
        limiter->horizontalOnly = false;
        limiter->speedThreshold = savedSpeedLimit;
        limiter->sqrSpeedThreshold = savedSpeedLimit * savedSpeedLimit;
    }
    // Matches the new anchor, which starts free; the hold follows in FixedUpdate when the platform
    // is slow enough.
    if (viewPush) viewPush->set_enabled(true);
}

void AttachOnContact::OnTriggerEnter(Collider* other) {
    if (!track || !other) return;
    auto* platform = other->GetComponent<JointAttachment>();
    // The platform's own collider is off while detached, so the contact may come from a child's
    // collider; the parent is tried for that.
    if (!platform && other->transform()->parent())
        platform = other->transform()->parent()->GetComponent<JointAttachment>();
    if (!platform || !platform->detached) return;
    // Attach comes first, because SetTrack can place only an anchor that exists.
    platform->Attach();
    platform->SetTrack(track.get());
    gameObject()->SetActive(false);
}

ENGINE_REGISTER(JointAttachment) {
    type.Require<Rigidbody>()
        .Field("track", &Access::track_)
        .Field("detachMass", &JointAttachment::detachMass)
        .Field("detachImpulse", &JointAttachment::detachImpulse)
        .Method("SetTrack", &JointAttachment::SetTrack)
        .Method("Attach", &JointAttachment::Attach)
        .Method("Detach", &JointAttachment::Detach)
        .Field("body", &JointAttachment::body)
        .RuntimeState()
        .Field("bodyJoint", &JointAttachment::bodyJoint)
        .RuntimeState()
        .Field("anchorJoint", &JointAttachment::anchorJoint)
        .RuntimeState()
        .Field("weightBody", &JointAttachment::weightBody)
        .RuntimeState()
        .Field("weightJoint", &JointAttachment::weightJoint)
        .RuntimeState()
        .Field("deckSpline", &JointAttachment::deckSpline)
        .RuntimeState()
        .Field("draggable", &JointAttachment::draggable)
        .RuntimeState()
        .Field("viewPush", &JointAttachment::viewPush)
        .RuntimeState()
        .Field("playerWalker", &JointAttachment::playerWalker)
        .RuntimeState()
        .Field("cameraController", &JointAttachment::cameraController)
        .RuntimeState()
        .Field("holdSpring", &JointAttachment::holdSpring)
        .RuntimeState()
        .Field("savedWeightMass", &JointAttachment::savedWeightMass)
        .RuntimeState()
        .Field("savedMass", &JointAttachment::savedMass)
        .RuntimeState()
        .Field("savedDrag", &JointAttachment::savedDrag)
        .RuntimeState()
        .Field("savedSpeedLimit", &JointAttachment::savedSpeedLimit)
        .RuntimeState()
        .Field("wasDragging", &JointAttachment::wasDragging)
        .RuntimeState()
        .Field("playerAboard", &JointAttachment::playerAboard)
        .RuntimeState()
        .Field("detached", &JointAttachment::detached)
        .RuntimeState()
        .Field("holdReady", &JointAttachment::holdReady)
        .RuntimeState();
}

ENGINE_REGISTER(AttachOnContact) { type.Field("track", &AttachOnContact::track); }

}  // namespace game
