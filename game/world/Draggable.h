// A body the player pulls around with a finger. In the physical mode a
// hidden kinematic anchor follows the pointer and a spring joint on it pulls
// the body, so the body swings, collides and can be torn loose; otherwise the
// body glides towards the pointer by a factor that falls over the drag. A drag
// starts from the event system's begin-drag, from a press on a Tappable or
// from a pointer entering a Hoverable, may hold the walking lock while it
// runs, and ends on release, on one of its end tests (distance, hover lift,
// duration), on a break of the drag joint or when the component is disabled.
#pragma once

#include <limits>

#include "engine/core/Event.h"
#include "engine/input/EventInterfaces.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "game/framework/Common.h"
#include "game/framework/IDraggable.h"
#include "game/framework/Mapping.h"
#include "game/framework/PointerPoint.h"

namespace game {

class GameController;

// Tells listeners that a joint on its object broke; the draggable puts one
// beside the drag joint on its anchor, where the engine sends the break.
class JointBreakNotifier : public MonoBehaviour {
    ENGINE_OBJECT(JointBreakNotifier, MonoBehaviour)
public:
    using JointBreakHandler = engine::Delegate<>;
    JointBreakHandler JointBreak;

    void OnJointBreak(float breakForce) override;
};

class Draggable : public MonoBehaviour,
                  public IDraggable,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
    ENGINE_OBJECT(Draggable, MonoBehaviour)
public:
    using DragEventHandler = engine::Delegate<>;

    // The optional child whose position is the grab point.
    static constexpr const char* kDragPointName = "DragPoint";
    // Appended to the object's name for the drag's anchor object.
    static constexpr const char* kAnchorSuffix = " Drag Anchor";

    bool startOnBeginDrag = true;
    bool startOnPointerDown = false;
    bool startOnPointerEnter = false;
    bool lockWalking = false;
    float dragDrag = 5;
    float springStrength = 10;
    Mapping springMapping{0, 0, 10, 10};
    float damper = 0;
    bool anchorAtPivot = false;
    float depthOffset = 0;
    float breakForce = Mathf::Infinity;
    bool physical = true;
    Mapping followMapping{0, 1, 1, 0.1f};
    Ref<Transform> cornerA;
    Ref<Transform> cornerB;
    float endDragDistance = 0;
    bool moveCenterWithObject = true;
    float maxDragDuration = 0;
    bool requireWalkingEnabled = false;
    Event<> onDragStarted;
    Event<> onDragEnded;

    DragEventHandler BodySettledEvent;
    DragEventHandler DragEnded;

    // Run-time state.
    Ref<Transform> dragAnchor;
    Ref<SpringJoint> springJoint;
    Ref<JointBreakNotifier> anchorNotifier;
    Ref<Transform> dragPoint;
    Vector3 grabOffset;
    Vector3 dragCenter;
    float dragStartTime = 0;
    int pointerId = 0;
    Vector2 pointerScreenPosition;
    // The pointer's last horizontal movement that was not zero, so that a
    // release in a frame without movement still throws the way it went.
    float pointerDeltaX = 0;
    float savedDrag = -1;
    bool settledRaised = false;
    Ref<GameController> gameController;

    Rigidbody* Body() const { return body_.get(); }
    void set_Body(Rigidbody* value) { body_ = Ref(value); }
    bool IsDragging() const override { return static_cast<bool>(dragAnchor); }
    DragEventHandler& BodySettled() override { return BodySettledEvent; }

    void BeginDrag(PointerPoint point);
    void EndDrag(PointerPoint point);
    // Tears the drag down without giving the walking lock back.
    void Release();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // The screen point kept inside the main camera and converted to world at
    // the body's depth less depthOffset.
    Vector3 PointerToWorld(Vector2 screenPoint) const;

private:
    void MoveDragTarget(Vector3 worldPoint);
    void EndDragNow() { EndDrag(PointerPoint(pointerId, Vector3::zero())); }
    void OnAnchorJointBreak();
    // Release and the lock, for the paths that raise no DragEnded.
    void Abort();
    void UpdatePointerDelta(Vector2 position);

    Ref<Rigidbody> body_;
};

}  // namespace game
