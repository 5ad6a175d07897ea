#include "game/walkers/CharacterMover.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "game/animation/ObjectList.h"
#include "game/framework/GameController.h"
#include "game/framework/Haptics.h"
#include "game/framework/PointerInputManager.h"
#include "game/pathnet/Intersector.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/Spline.h"

namespace game {

namespace {

// Every registered field, inherited ones included, from one component to
// another of the same type; references stay references.
void CopyFields(const TypeInfo& type, Object* target, const Object* source) {
    SerializeContext context;
    for (const FieldInfo* f : type.fields()) f->set(target, f->get(source, context), context);
}

// Each known layer name sets one bit, so layer 3 adds 8. Unknown names are skipped, and an empty
// list gives a mask of 0, which selects no layer.
int32_t MaskOf(const std::vector<std::string>& layers) {
    int32_t mask = 0;
    for (const std::string& name : layers)
        if (const int layer = LayerMask::NameToLayer(name); layer >= 0) mask |= int32_t(1u << layer);
    return mask;
}

}  // namespace

// OnEnable subscribes this handler, which does nothing in this class; the tap logic is in
// HandleTap.
void CharacterMover::OnPointerUp(const PointerRecord&) {}

void CharacterMover::HandleTap(const PointerRecord& record) {
    const PointerInputManager* input = PointerInputManager::Instance();
    const float longest = input ? input->tapMaxDuration : 0.5f;
    const float duration = record.Duration();
    // Passing this check keeps duration / longest below 1 for the tolerance lookup. A press of
    // exactly the longest duration is no longer a tap.
    if (!(duration < longest)) return;
    const EventSystem* events = EventSystem::current();
    const float threshold = float(events ? events->pixelDragThreshold : kDefaultDragThreshold);
    // The allowed movement depends on how long the press lasted. If Map gives 2 and the threshold
    // is 10 pixels, the pointer may move less than 20, compared below as squares, 400, to avoid a
    // root.
    const float tolerance = tapTolerance.Map(duration / longest) * threshold;
    if (!(record.TotalDelta().sqrMagnitude() < tolerance * tolerance)) return;
    // No tap walking on a section that is only passed through.
    if (game::Spline* s = Spline())
        if (const Intersector* section = s->GetComponent<Intersector>(); section && section->ignoreTaps) return;
    if (GameController::IsScreenPointOnLayersA(record.Position)) return;
    // The walk goes to where the pointer went down, while the layer test above uses its current
    // position.
    tapPoint = record.StartPosition;
    // A waiting walk takes the new point when it resumes.
    if (!walkCoroutineRunning) StartCoroutine(WalkToTap());
}

IEnumerator CharacterMover::WalkToTap() {
    walkCoroutineRunning = true;
    // Without a controller nothing can lock walking.
    auto allowed = [] {
        const GameController* controller = GameController::Instance();
        return !controller || controller->IsWalkingAllowed();
    };
    // Waits a single frame for a lock to be lifted. If walking is still locked then, the tap is
    // dropped rather than kept for later.
    if (!allowed()) co_yield nullptr;
    if (allowed()) {
        showTargetMarker = true;
        MoveToScreenPoint(routeFinder && routeFinder->keepOnScreen ? KeptOnScreen(tapPoint) : tapPoint, true);
    }
    walkCoroutineRunning = false;
}

void CharacterMover::UpdateTargetMarker(const ISplinePosition* at, bool reachable) {
    SplineAttachedObject* marker = targetMarker.get();
    if (!marker) return;
    GameObject* go = marker->gameObject();
    if (!at) {
        go->SetActive(false);
        return;
    }
    // Off first when it moves, so that its appearance plays again.
    if (go->activeSelf() && (marker->Spline() != at->Spline() || marker->Parameter() != at->Parameter()))
        go->SetActive(false);
    Transform* t = marker->transform();
    // The first child is the look for a reachable target, the second for an unreachable one; a
    // marker with fewer children shows what it has. Both are set, and the marker moved, before it
    // is switched on.
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(reachable);
    if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(!reachable);
    marker->SnapTo(*at);
    go->SetActive(true);
}

void CharacterMover::ForceStop() {
    keepGoingUntilReached = false;
    Stop();
}

void CharacterMover::HideLeapProxy() {
    if (leapProxy) leapProxy->gameObject()->SetActive(false);
}

void CharacterMover::HapticError() { Haptics::Get().PulseIfManaged(HapticType::Error); }

Vector2 CharacterMover::KeptOnScreen(Vector2 screenPoint) const {
    const float width = float(Screen::width()), height = float(Screen::height());
    // The margin scales with the screen: a setting of 50 on a screen 2048 wide is 100 pixels, so a
    // tap at x 30 becomes 100. Capping it at half the shorter side keeps the lower limit from
    // passing the upper one.
    const float margin = std::min(screenEdgeMargin * width / 1024.0f, std::min(width, height) * 0.5f);
    return Vector2(Mathf::Clamp(screenPoint.x, margin, width - margin),
                   Mathf::Clamp(screenPoint.y, margin, height - margin));
}

Vector2 CharacterMover::ScreenToViewport(float x, float y) {
    return Vector2(x / float(Screen::width()), y / float(Screen::height()));
}

// Returns whether the character can get to the route's end, which also picks the marker's look. A
// route that is followed but blocked right at its start counts as not reachable.
bool CharacterMover::FollowRoute(const Route& newRoute, bool copy, bool sendCantReach) {
    bool reachable = false;
    if (IsSwitching()) {
        // The landing puts the character elsewhere: the route's end is
        // planned afresh from there.
        queuedRoute.clear();
        if (newRoute.size() > 1) {
            for (const auto& waypoint : newRoute) {
                // The queue outlives this call, so it holds copies, linked to one another rather
                // than to the caller's waypoints. A route of one waypoint leads nowhere and is not
                // queued.
                auto c = RouteWaypoint::Copy(*waypoint);
                if (!queuedRoute.empty()) queuedRoute.back()->SetNext(c);
                queuedRoute.push_back(std::move(c));
            }
        }
        if (sendCantReach && newRoute.size() == 1) cantReach.Invoke();
        stopAfterSwitch = true;
        reachable = newRoute.size() > 1;
    } else if (MoveOnSpline::FollowRoute(newRoute, copy, sendCantReach)) {
        // A route followed at once replaces whatever was still waiting for a landing.
        queuedRoute.clear();
        reachable = !BlockedAtStart(*newRoute.front());
    }
    if (showTargetMarker && !newRoute.empty())
        UpdateTargetMarker(newRoute.back().get(), reachable);
    else
        UpdateTargetMarker(nullptr, reachable);
    return reachable;
}

bool CharacterMover::BlockedAtStart(const RouteWaypoint& first) {
    game::Spline* s = first.Spline();
    if (!s) return false;
    // The tangent is turned towards the next waypoint, so a walk back along the spline looks
    // backwards.
    const Vector3 direction = s->GetTangentToSpline(first.Parameter()) * float(first.GetDirectionToNext());
    RaycastHit hit;
    if (!Physics::Raycast(first.Position(), direction, hit, kObstacleRayLength, MaskOf(obstacleRayLayers)))
        return false;
    Collider* other = hit.collider();
    // Only the first thing the ray hits counts: an untagged collider in front hides a tagged
    // character behind it.
    if (!other || !other->gameObject()->CompareTag(obstacleTag)) return false;
    OnObstacle(other);
    // Both sides are told, so another walker also reacts to meeting this character.
    if (auto* walker = other->gameObject()->GetComponent<MoveOnSpline>()) walker->OnObstacle(characterCollider.get());
    return true;
}

void CharacterMover::Stop() {
    // A stop during a leap also cancels what was queued for the landing; a
    // new command queues its route after this stop.
    if (IsSwitching()) queuedRoute.clear();
    MoveOnSpline::Stop();
}

void CharacterMover::EndRoute() {
    MoveOnSpline::EndRoute();
    if (!queuedRoute.empty()) {
        // Taken before the plan: a walk held open (keepGoingUntilReached)
        // ends its old route inside MoveTo, which must find nothing queued,
        // and a plan that fails must not leave the route for a later end.
        const SplinePosition target(*queuedRoute.back());
        queuedRoute.clear();
        // Update has usually cleared this since the tap, and FollowRoute shows the marker only
        // while it is set.
        showTargetMarker = true;
        followingQueuedRoute = true;
        MoveTo(target, true);
        followingQueuedRoute = false;
    } else if (!keepRememberedTarget) {
        UpdateTargetMarker(nullptr, true);
    }
}

void CharacterMover::SetSwitching(bool value) {
    MoveOnSpline::SetSwitching(value);
    if (characterCollider) characterCollider->set_enabled(!value);
    if (value) leapStarted.Invoke();
    if (!leapProxy) return;
    leapProxy->gameObject()->SetActive(value);
    if (value && currentNode && currentNode->Next()) leapProxy->SnapTo(*currentNode->Next());
}

void CharacterMover::SetSpline(game::Spline* value, bool force) {
    // Set before the base call, so that IsOnSpline already answers for the new spline if it is
    // asked during the change. Without a spline the list is empty.
    splineObjects = engine::Ref(value ? value->GetComponent<ObjectList>() : nullptr);
    MoveOnSpline::SetSpline(value, force);
}

bool CharacterMover::IsOnSpline(const Component* component, bool nextOnly) const {
    if (MoveOnSpline::IsOnSpline(component, nextOnly)) return true;
    // Objects listed for the spline count as being on it whatever nextOnly says.
    return splineObjects && splineObjects->Contains(component);
}

void CharacterMover::Start() {
    MoveOnSpline::Start();
    targetMarker = nullptr;
    if (GameObject* marker = GameObject::FindWithTag(targetMarkerTag))
        targetMarker = engine::Ref(marker->GetComponent<SplineAttachedObject>());
    UpdateTargetMarker(nullptr, true);
    // Has to come before MakeLeapProxy, which copies this collider and makes nothing without it.
    characterCollider = engine::Ref(GetComponent<Collider>());
    if (!leapProxy) MakeLeapProxy();
    // A repeated Start must not add the listener again, or one unreachable target would pulse more
    // than once.
    if (ownListenersAdded_) return;
    ownListenersAdded_ = true;
    AddOwnListeners();
}

void CharacterMover::AddOwnListeners() {
    cantReach.AddListener(Action<>(this, [this] { HapticError(); }));
}

// Without a collider of its own the character needs no stand-in: leaps then
// switch nothing off.
void CharacterMover::MakeLeapProxy() {
    if (!characterCollider) return;
    World& world = World::current();
    // BeginBatch and EndBatch must stay paired, so there must be no return between them.
    world.BeginBatch();
    GameObject* go = GameObject::CreateIn(*gameObject()->scene(), leapProxyName);
    go->set_tag(leapProxyTag);
    if (const int layer = LayerMask::NameToLayer(leapProxyLayer); layer >= 0) go->set_layer(layer);
    const TypeInfo& colliderType = characterCollider->GetType();
    CopyFields(colliderType, go->AddComponent(colliderType), characterCollider.get());
    auto* body = go->AddComponent<Rigidbody>();
    body->set_useGravity(false);
    body->set_isKinematic(true);
    auto* attached = go->AddComponent<SplineAttachedObject>();
    CopyFields(SplineAttachedObject::StaticType(), attached, this);
    // It is placed where each leap lands, never where it happens to stand.
    attached->offsetFromPosition = false;
    attached->halfHeightOffset = false;
    attached->offset = offset;
    // Stays hidden until SetSwitching shows it for a leap.
    go->SetActive(false);
    world.EndBatch();
    leapProxy = engine::Ref(attached);
}

void CharacterMover::Update() {
    // The request for a marker lasts until the next update, so a route that starts later for
    // another reason shows none.
    showTargetMarker = false;
    MoveOnSpline::Update();
}

void CharacterMover::OnEnable() {
    MoveOnSpline::OnEnable();
    if (PointerInputManager* input = PointerInputManager::Instance()) {
        // Kept in a member because OnDisable has to remove the same action it added.
        pointerUpHandler_ = Action<PointerRecord>(this, [this](PointerRecord record) { OnPointerUp(record); });
        input->PointerUp += pointerUpHandler_;
    }
    // With no other lock held, every walker goes through its reactions to a
    // lock and its release.
    if (GameController* controller = GameController::Instance()) {
        controller->LockWalking();
        controller->UnlockWalking();
    }
}

void CharacterMover::OnDisable() {
    // The walker's disable ends the route: nothing queued may start a walk then.
    queuedRoute.clear();
    MoveOnSpline::OnDisable();
    if (PointerInputManager* input = PointerInputManager::Instance()) input->PointerUp -= pointerUpHandler_;
    pointerUpHandler_ = Action<PointerRecord>();
}

void CharacterMover::OnDestroy() {
    MoveOnSpline::OnDestroy();
    if (leapProxy) Object::Destroy(leapProxy->gameObject());
}

// targetMarker is looked up by its tag in Start and so counts as run-time state, while the tags,
// names and layers are settings. The three methods are registered by name as well.
ENGINE_REGISTER(CharacterMover) {
    type.Field("tapTolerance", &CharacterMover::tapTolerance)
        .Field("screenEdgeMargin", &CharacterMover::screenEdgeMargin)
        .Tooltip("Taps nearer the screen's edge walk to this far from it [1/1024 of the screen width]")
        .Field("targetMarker", &CharacterMover::targetMarker)
        .RuntimeState()
        .Field("leapStarted", &CharacterMover::leapStarted)
        .Field("targetMarkerTag", &CharacterMover::targetMarkerTag)
        .Tooltip("Tag of the target marker's object")
        .Field("obstacleTag", &CharacterMover::obstacleTag)
        .Tooltip("Tag of the characters that stop a walk standing right in front of its start")
        .Field("obstacleRayLayers", &CharacterMover::obstacleRayLayers)
        .Tooltip("The layers the ray in front of a new route's start tests")
        .Field("leapProxyName", &CharacterMover::leapProxyName)
        .Tooltip("Name of the object that stands in for the collider where a leap lands")
        .Field("leapProxyTag", &CharacterMover::leapProxyTag)
        .Tooltip("Tag of the leap stand-in")
        .Field("leapProxyLayer", &CharacterMover::leapProxyLayer)
        .Tooltip("Layer of the leap stand-in")
        .Method("ForceStop", &CharacterMover::ForceStop)
        .Method("HideLeapProxy", &CharacterMover::HideLeapProxy)
        .Method("HapticError", &CharacterMover::HapticError);
}

}  // namespace game
