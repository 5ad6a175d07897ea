// Ties a floating platform to a horizontal track. A hidden anchor body
// slides along x within the track and the platform hangs on it by its own
// joint; once the platform comes to rest (and the camera has stopped) a
// drive holds the anchor where it is, inside the camera's view. Dragging
// the platform frees it again and stops the player. While the player
// walks on the platform's deck, a weight inside it sits under the player,
// so the platform tips towards the player's side. Scene events can detach
// the platform (it falls, pushed towards the camera) and attach it again,
// to another track.
#pragma once

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/CameraController.h"
#include "game/framework/Common.h"
#include "game/splines/LineSegment.h"
#include "game/splines/Spline.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/world/Draggable.h"
#include "game/world/OutOfViewPush.h"

namespace game {

class JointAttachment : public MonoBehaviour {
    ENGINE_OBJECT(JointAttachment, MonoBehaviour)
public:
    // Scene conventions.
    static constexpr const char* kWeightName = "Weight";
    static constexpr const char* kAnchorName = "Track Anchor";
    static constexpr float kHoldSpeedSquared = 0.0025f;

    float detachMass = 2;
    float detachImpulse = 2;

    LineSegment* track() const { return track_.get(); }
    void SetTrack(LineSegment* value);
    void Attach();
    void Detach();

    // Run-time state.
    Ref<Rigidbody> body;
    Ref<Joint> bodyJoint;
    Ref<ConfigurableJoint> anchorJoint;
    Ref<Rigidbody> weightBody;
    Ref<Joint> weightJoint;
    Ref<Spline> deckSpline;
    Ref<Draggable> draggable;
    Ref<OutOfViewPush> viewPush;
    Ref<MoveOnSpline> playerWalker;
    Ref<CameraController> cameraController;
    float holdSpring = 0;
    float savedWeightMass = 0;
    float savedMass = 0;
    float savedDrag = 0;
    float savedSpeedLimit = 0;
    bool wasDragging = false;
    bool playerAboard = false;
    bool detached = false;
    bool holdReady = false;

    bool IsHeld() const;

    void Start() override;
    void FixedUpdate() override;

private:
    void CreateAnchor();
    void SetHeld(bool hold);
    void SetDrive(float spring, float targetX);

protected:
    Ref<LineSegment> track_;
};

// Attaches a detached platform that touches this trigger to `track`, and
// then goes away.
class AttachOnContact : public MonoBehaviour {
    ENGINE_OBJECT(AttachOnContact, MonoBehaviour)
public:
    Ref<LineSegment> track;

    void OnTriggerEnter(Collider* other) override;
};

}  // namespace game
