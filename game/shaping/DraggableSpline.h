// The base of every hill a finger can reshape. It owns the drag life cycle
// that all hills share: the shaping flag, the walking lock (taken and
// released through the spline's events), the grab cool-down after a
// release, the throttled mesh rebuilds while a drag runs and the final
// refresh of the spline, its crossings and its meshes on release. It moves
// no node itself: the subclasses do that in the virtual operations.
//
// Every BeginDrag that sets `dragging` is balanced by exactly one
// shaping-finished, also when the hill is disabled or destroyed mid-drag,
// so no walking lock outlives the drag that took it.
#pragma once

#include <vector>

#include "game/framework/Common.h"
#include "game/framework/RegisteredBehaviour.h"

namespace game {

class BoundsLimits;
class Intersector;
class Spline;
class SplineAttachedObject;
class SplineEvents;
class SplineMeshHill;

class DraggableSpline : public RegisteredBehaviour<DraggableSpline> {
    ENGINE_OBJECT(DraggableSpline, RegisteredBehaviour<DraggableSpline>)
public:
    // Scene literals shared by the hills and their followers.
    static constexpr const char* kHandleTag = "SplineHandle";
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kOutlineChildName = "Outline";

    DraggableSpline() { handles.reserve(3); }

    // World units per normalised screen unit (a whole screen width or height).
    float dragFactor = 70.0f;
    Ref<SplineAttachedObject> player;
    Ref<game::Spline> spline;
    Ref<game::Intersector> intersector;
    // The BoundsLimits of every tagged node, in node order; null for a
    // tagged node without one.
    std::vector<Ref<BoundsLimits>> handles;
    Ref<SplineMeshHill> hillMesh;
    Ref<SplineMeshHill> outlineMesh;
    std::vector<Ref<SplineMeshHill>> outlineMeshes;
    Ref<SplineEvents> splineEvents;
    // While a drag runs, rebuild the outline on a timer instead of never.
    bool throttleOutline = false;
    bool dragging = false;
    // Springing back after an overshoot; the hill cannot be grabbed meanwhile.
    bool snapping = false;
    Ref<DraggableSpline> dragTarget;
    float grabCooldown = 0.5f;
    // Time::time of the last end of a drag.
    float lastReleaseTime = 0.0f;

    // --- virtual operations -------------------------------------------------
    virtual bool IsHandleInUse(const BoundsLimits* handle) const;
    // Rebuilds the spline and the crossings and raises intersections-updated.
    virtual void Refresh(int pointerId, bool fromTouch, Vector2 screenPosition);
    // Sets `dragging` and raises shaping-started, which takes a walking lock.
    virtual void BeginDrag(int pointerId, Vector2 screenPosition);
    // `delta` is the finger's movement in normalised screen units.
    virtual bool Drag(int pointerId, Vector3 delta, Vector3 screenPosition);
    // Refresh, mesh rebuild, FinishShaping, release time.
    virtual void EndDrag(int pointerId, bool fromTouch, Vector2 screenPosition);
    virtual void OnWalkingDisabled() {}
    virtual void OnWalkingEnabled() {}
    virtual void OnTouchBlocked() {}
    virtual void OnTouchHeld() {}
    virtual void OnGrabCancelled() {}
    // Clears `dragging` and raises shaping-finished (the lock's release);
    // nothing when no drag runs.
    virtual void FinishShaping();

    // --- driven by the selector and others ---------------------------------
    void BeginDragAt(int pointerId, Vector2 screenPosition);
    void DragByScreenDelta(int pointerId, Vector2 screenPosition, Vector2 screenDelta);
    void EndDragAt(int pointerId, Vector2 screenPosition);
    void RebuildMeshes();
    // Only the refresh; whoever takes the hill away ends the drag.
    void Release();
    bool CanBeGrabbed() const;
    // The hill that really takes a drag aimed at this one: the hill a node
    // follows or sits on; this hill otherwise; null while not live.
    DraggableSpline* ResolveDragTarget();
    // Drags the hill 25 pixels towards the side most of its crossings want.
    bool NudgeTowardsCrossing(int pointerId, Vector2 screenPosition);
    void OnPlayerChanged();
    void RebuildHandleList();
    void OnParentShapingStarted();
    void OnParentShapingFinished();
    static Vector2 NormalizeScreenDelta(float x, float y);

    // A snap of a subclass (a spring-back or a glide to a rest height) is
    // still running; the hill cannot be grabbed meanwhile.
    virtual bool IsSnapRunning() const { return snapping; }

    void Start() override;
    // Ends a running drag, so that its walking lock is released.
    void OnDisable() override;

protected:
    // Stops a subclass's snap before a disable ends the drag.
    virtual void StopSnapping() {}
};

}  // namespace game
