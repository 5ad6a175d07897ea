/*
 * Runs the drag cycle of a hill. BeginDragAt, DragByScreenDelta and EndDragAt take pointer input
 * and pass it to BeginDrag, Drag and EndDrag; the Drag here moves nothing and returns false.
 * EndDrag refreshes the hill and closes the drag through FinishShaping, which the dragging flag
 * keeps from raising its event when no drag is on. The methods work on components that Start looks
 * up, and throw NullReferenceError when a required one is missing.
 */
#include "game/shaping/DraggableSpline.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/pathnet/Intersector.h"
#include "game/shaping/BoundsLimits.h"
#include "game/shaping/OffsetFollower.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineMeshHill.h"
#include "game/splines/SplineNode.h"

namespace game {

namespace {

// Relation flags of a crossing whose hill would rather be higher (+1) or
// lower (-1) to meet its partner.
constexpr int kRelationWantsUp = 2049;
constexpr int kRelationWantsDown = 1026;
constexpr float kNudgePixels = 25.0f;
// The outline rebuilds at most six times a second while throttled.
constexpr float kOutlineThrottleSeconds = 0.1667f;

GameController& Controller(const Component* who) {
    GameController* controller = GameController::Instance();
    if (!controller) throw NullReferenceError("no GameController for " + GameUtil::Describe(who));
    return *controller;
}

// Only a missing player object throws; a tagged object without a SplineAttachedObject yields null.
SplineAttachedObject* FindPlayer(const Component* who) {
    GameObject* player = GameObject::FindWithTag(DraggableSpline::kPlayerTag);
    if (!player) throw NullReferenceError("no object tagged as the player for " + GameUtil::Describe(who));
    return player->GetComponent<SplineAttachedObject>();
}

template <class T>
T& Required(const Ref<T>& ref, const char* what, const Component* who) {
    if (!ref) throw NullReferenceError(std::string(what) + " missing on " + GameUtil::Describe(who));
    return *ref;
}

bool IsLiveMesh(const Ref<SplineMeshHill>& mesh) {
    return mesh && mesh->gameObject()->activeInHierarchy() && mesh->enabled();
}

}  // namespace

bool DraggableSpline::IsHandleInUse(const BoundsLimits*) const { return false; }

// The order matters: the crossings are rebuilt from the updated spline, and listeners are told
// once both are current. A missing component throws at its own step, with the earlier steps
// already done.
void DraggableSpline::Refresh(int, bool, Vector2) {
    Required(spline, "spline", this).UpdateSpline();
    Required(intersector, "intersector", this).Rebuild();
    Required(splineEvents, "spline events", this).RaiseIntersectionsUpdated();
}

void DraggableSpline::BeginDrag(int, Vector2) {
    dragging = true;
    Required(splineEvents, "spline events", this).RaiseShapingStarted();
}

bool DraggableSpline::Drag(int, Vector3, Vector3) { return false; }

void DraggableSpline::EndDrag(int pointerId, bool fromTouch, Vector2 screenPosition) {
    Refresh(pointerId, fromTouch, screenPosition);
    // RebuildMeshes calls FinishShaping itself after its builds, so listeners of the finished
    // event find the outline already rebuilt.
    if (outlineMesh)
        RebuildMeshes();
    else
        FinishShaping();
    // Starts the cooldown that CanBeGrabbed measures. A release passed on by the parent hill also
    // arrives here and starts it.
    lastReleaseTime = Time::time();
}

// May be called more than once per drag, as later calls return at the flag. The flag is cleared
// before the event, so a listener that calls back in finds the drag over.
void DraggableSpline::FinishShaping() {
    if (!dragging) return;
    dragging = false;
    Required(splineEvents, "spline events", this).RaiseShapingFinished();
}

void DraggableSpline::BeginDragAt(int pointerId, Vector2 screenPosition) {
    BeginDrag(pointerId, screenPosition);
    Required(hillMesh, "hill mesh", this).updateMode = SplineMeshHill::kWhenSplineRebuilt;
    // During the drag a throttled outline rebuilds on a timer. RebuildMeshes sets it to kNever at
    // the end and then builds it by direct calls.
    if (outlineMesh && throttleOutline) {
        outlineMesh->updateMode = SplineMeshHill::kTimeInterval;
        outlineMesh->deltaTime = kOutlineThrottleSeconds;
    }
}

void DraggableSpline::DragByScreenDelta(int pointerId, Vector2 screenPosition, Vector2 screenDelta) {
    const float width = float(Screen::width());
    const float height = float(Screen::height());
    Camera* camera = Camera::main();
    if (!camera) throw NullReferenceError("no main camera to drag " + GameUtil::Describe(this));
    // Three-valued on purpose: a camera looking sideways makes horizontal
    // movement vanish, one looking along -z mirrors it.
    const float forwardZ = camera->transform()->forward().z;
    const float side = forwardZ > 0.0f ? 1.0f : (forwardZ < 0.0f ? -1.0f : 0.0f);
    // Each axis is a fraction of its own screen side: on a 1000 by 500 screen a move of (100, 50)
    // pixels gives (0.1, 0.1), or (-0.1, 0.1) with the camera looking along -z.
    Vector3 delta(screenDelta.x / width * side, screenDelta.y / height, 0.0f);
    Drag(pointerId, delta, Vector3(screenPosition.x, screenPosition.y, 0.0f));
}

void DraggableSpline::EndDragAt(int pointerId, Vector2 screenPosition) {
    // Raised before EndDrag, so these listeners run before the release refreshes the spline and
    // its crossings.
    Required(splineEvents, "spline events", this).RaiseTouchReleased();
    EndDrag(pointerId, true, screenPosition);
}

void DraggableSpline::RebuildMeshes() {
    if (throttleOutline && outlineMesh) outlineMesh->updateMode = SplineMeshHill::kNever;
    // Twice: the second build works on the state the first one left, as the
    // hill's own rebuild-twice triggers do.
    if (IsLiveMesh(outlineMesh)) {
        outlineMesh->UpdateMesh();
        outlineMesh->UpdateMesh();
    }
    for (const Ref<SplineMeshHill>& mesh : outlineMeshes) {
        if (!IsLiveMesh(mesh)) continue;
        mesh->UpdateMesh();
        mesh->UpdateMesh();
    }
    // RebuildMeshes is also registered as a method of its own; called outside a drag, it builds
    // the meshes and this call does nothing.
    FinishShaping();
}

// Runs Refresh alone: it neither calls FinishShaping nor sets lastReleaseTime, so no cooldown
// starts.
void DraggableSpline::Release() { Refresh(0, false, Vector2::zero()); }

// The comparison is strict: with a cooldown of 0.3 and a release at 10.0, a grab at 10.2 is
// refused and one at 10.4 is accepted, provided no snap is running.
bool DraggableSpline::CanBeGrabbed() const { return !IsSnapRunning() && Time::time() - lastReleaseTime > grabCooldown; }

// Finds the hill that a grab on this one should move. The nodes are tried in order and the first
// that leads to another hill or path decides; if none does, the hill moves itself. Null comes back
// when this component is inactive or disabled.
DraggableSpline* DraggableSpline::ResolveDragTarget() {
    if (!isActiveAndEnabled()) return nullptr;
    for (SplineNode* node : Required(spline, "spline", this).SplineNodes()) {
        if (auto* follower = node->GetComponent<OffsetFollower>(); follower && follower->TargetComponent()) {
            DraggableSpline* target = follower->TargetComponent();
            if (target != this) return target;
            // A follower of this very hill settles nothing, and the node's attachment is not
            // looked at either.
            continue;
        }
        if (auto* attached = node->GetComponent<SplineAttachedObject>()) {
            game::Spline* other = attached->Spline();
            // The first node attached to another path ends the search even if that path has no
            // DraggableSpline; the result is then null.
            if (IsAlive(other) && other != spline.get()) return other->GetComponent<DraggableSpline>();
        }
    }
    return this;
}

// Lets the crossings vote on a direction and drags by one fixed step. Two up and one down sum to
// 1, so the hill is dragged by +25 pixels, which is 0.05 on a screen 500 high. A tie, or no
// crossing with either relation, returns false without dragging.
bool DraggableSpline::NudgeTowardsCrossing(int pointerId, Vector2 screenPosition) {
    int sum = 0;
    const auto& nodes = Required(intersector, "intersector", this).intersections;
    for (size_t i = 0; i < nodes.Count(); ++i) {
        const int relation = nodes.ValueAt(i)->Relation();
        // Compared for equality, not as a mask, so crossings with other flag combinations have no
        // vote.
        if (relation == kRelationWantsUp) ++sum;
        if (relation == kRelationWantsDown) --sum;
    }
    if (sum == 0) return false;
    const float step = sum > 0 ? kNudgePixels : -kNudgePixels;
    DragByScreenDelta(pointerId, screenPosition + Vector2(0.0f, step), Vector2(0.0f, step));
    return true;
}

void DraggableSpline::OnPlayerChanged() { player = Ref(FindPlayer(this)); }

void DraggableSpline::RebuildHandleList() {
    handles.clear();
    // A tagged node without BoundsLimits still adds an entry, an empty one, so code that walks the
    // list has to allow for that.
    for (SplineNode* node : Required(spline, "spline", this).SplineNodes())
        if (node->CompareTag(kHandleTag)) handles.emplace_back(node->GetComponent<BoundsLimits>());
}

void DraggableSpline::OnParentShapingStarted() { BeginDrag(0, Vector2::zero()); }

void DraggableSpline::OnParentShapingFinished() { EndDrag(0, false, Vector2::zero()); }

Vector2 DraggableSpline::NormalizeScreenDelta(float x, float y) {
    return Vector2(x / float(Screen::width()), y / float(Screen::height()));
}

void DraggableSpline::Start() {
    GameController& controller = Controller(this);
    controller.onWalkingDisabled.AddListener(Action<>(this, &DraggableSpline::OnWalkingDisabled));
    controller.onWalkingEnabled.AddListener(Action<>(this, &DraggableSpline::OnWalkingEnabled));
    controller.onPlayerChanged.AddListener(Action<>(this, &DraggableSpline::OnPlayerChanged));
    player = Ref(FindPlayer(this));
    // Has to be set before RebuildHandleList and ResolveDragTarget, which both read the spline's
    // nodes.
    spline = Ref(GetComponent<game::Spline>());
    intersector = Ref(GetComponent<game::Intersector>());
    splineEvents = Ref(GetComponent<SplineEvents>());
    RebuildHandleList();
    // A hill without handles of its own is shaped along with its parent: the parent's started
    // event begins a drag here, and its finished event ends it, which refreshes this hill. Only
    // the direct parent is asked for events.
    if (handles.empty()) {
        Transform* parent = transform()->parent();
        if (SplineEvents* parentEvents = parent ? parent->GetComponent<SplineEvents>() : nullptr) {
            parentEvents->AddShapingStartedListener(Action<>(this, &DraggableSpline::OnParentShapingStarted));
            parentEvents->AddShapingFinishedListener(Action<>(this, &DraggableSpline::OnParentShapingFinished));
        }
    }
    hillMesh = Ref(GetComponent<SplineMeshHill>());
    // Without an outline child, outlineMesh is not assigned here, and with it unset EndDrag goes
    // straight to FinishShaping.
    if (Transform* outline = transform()->Find(kOutlineChildName)) {
        outlineMesh = Ref(outline->GetComponent<SplineMeshHill>());
        outlineMeshes.clear();
        for (SplineMeshHill* mesh : outline->GetComponentsInChildren<SplineMeshHill>())
            outlineMeshes.emplace_back(mesh);
    }
    dragging = false;
    dragTarget = Ref(ResolveDragTarget());
}

void DraggableSpline::OnDisable() {
    // Called ahead of the early return, so the base class does its part whether or not a drag is
    // on.
    RegisteredBehaviour<DraggableSpline>::OnDisable();
    GameController* controller = GameController::Instance();
    if (!dragging || !controller) return;
    StopSnapping();
    // A drag cut off by disabling still raises the finished event, so listeners that reacted to
    // its start can undo what they did.
    if (splineEvents) {
        FinishShaping();
        return;
    }
    // The spline events went first (the object is being destroyed): the
    // lock they would release is released here.
    dragging = false;
    controller->UnlockWalking();
}

ENGINE_REGISTER(DraggableSpline) {
    type.Field("dragFactor", &DraggableSpline::dragFactor)
        .Field("player", &DraggableSpline::player)
        .RuntimeState()
        .Field("spline", &DraggableSpline::spline)
        .RuntimeState()
        .Field("intersector", &DraggableSpline::intersector)
        .RuntimeState()
        .Field("handles", &DraggableSpline::handles)
        .RuntimeState()
        .Field("hillMesh", &DraggableSpline::hillMesh)
        .RuntimeState()
        .Field("outlineMesh", &DraggableSpline::outlineMesh)
        .RuntimeState()
        .Field("outlineMeshes", &DraggableSpline::outlineMeshes)
        .RuntimeState()
        .Field("splineEvents", &DraggableSpline::splineEvents)
        .RuntimeState()
        .Field("throttleOutline", &DraggableSpline::throttleOutline)
        .Field("dragging", &DraggableSpline::dragging)
        .RuntimeState()
        .Field("snapping", &DraggableSpline::snapping)
        .RuntimeState()
        .Field("dragTarget", &DraggableSpline::dragTarget)
        .RuntimeState()
        .Field("grabCooldown", &DraggableSpline::grabCooldown)
        .Field("lastReleaseTime", &DraggableSpline::lastReleaseTime)
        .RuntimeState()
        .Method("RebuildMeshes", &DraggableSpline::RebuildMeshes)
        .Method("Release", &DraggableSpline::Release)
        .Method("CanBeGrabbed", &DraggableSpline::CanBeGrabbed)
        .Method("OnPlayerChanged", &DraggableSpline::OnPlayerChanged)
        .Method("RebuildHandleList", &DraggableSpline::RebuildHandleList)
        .Method("OnParentShapingStarted", &DraggableSpline::OnParentShapingStarted)
        .Method("OnParentShapingFinished", &DraggableSpline::OnParentShapingFinished)
        .Method("FinishShaping", &DraggableSpline::FinishShaping);
}

}  // namespace game
