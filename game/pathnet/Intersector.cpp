/*
 * Holds one spline's crossings and keeps both sides of each pair in step. The triggers lead to
 * Rebuild, which refreshes the peers, the approximation and the rect, then has RecomputeAll strip
 * the old pairs and run the subclass's search, for which AddIntersectionPair makes the nodes. Each
 * list owns the nodes of its own spline, and a node's link to its partner does not keep that
 * partner alive, so a removal on one side has to be followed up on the other. The stored_ flag
 * mirrors membership of a list, and RemoveIntersectionsWith relies on it.
 */
#include "game/pathnet/Intersector.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameCameraAccess.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/pathnet/PathSectionSettings.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineGameUtil.h"
#include "game/splines/SplineMeshHill.h"

namespace game {

void Intersector::DrawIntersectionGizmo(const Intersection& node) { Gizmos::DrawSphere(node.Position(), 0.2f); }

void Intersector::Initialise() { Rebuild(); }

// The bounds come from the nodes in world space; ToStoredRect turns them into the units of the
// current mode. A spline without nodes gets a zero rect rather than keeping the one from its last
// shape.
void Intersector::UpdateScreenRect() {
    if (spline && spline->HasNodes())
        ToStoredRect(SplineGameUtil::GetSplineNodeBounds(spline.get()));
    else
        screenRect = Rect(0.0f, 0.0f, 0.0f, 0.0f);
}

void Intersector::ClearIntersections() {
    // A node can outlive the list while someone else holds a shared pointer to it. Lowering the
    // flag first lets a peer that still reaches such a node see that it no longer counts.
    for (auto& [key, node] : intersections) node->stored_ = false;
    intersections.Clear();
    RaiseIntersectionsUpdated();
}

void Intersector::RaiseIntersectionsUpdated() {
    if (splineEvents) splineEvents->RaiseIntersectionsUpdated();
}

// --- life cycle ------------------------------------------------------------------

void Intersector::Awake() {
    spline = Ref(GetComponent<game::Spline>());
    UpdateActiveRange();
    if (!GameCameraAccess::GetCamera())
        throw NullReferenceError("an intersector needs the game camera: " + GameUtil::Describe(this));
    cameraComponent = Ref<Component>(GameCameraAccess::Current());
    splineEvents = Ref(GetComponent<SplineEvents>());
    sectionSettings = Ref(GetComponent<PathSectionSettings>());
    GameController* controller = GameController::Instance();
    if (!controller) throw NullReferenceError("an intersector needs the game controller: " + GameUtil::Describe(this));
    // Refresh ends in Rebuild, which returns at once on an inactive intersector, so the event
    // changes nothing while this one is disabled.
    controller->onControlsRestored.AddListener(Action<>(this, &Intersector::Refresh));
}

void Intersector::Start() {
    Initialise();
    refreshSubscription.SetListener(Action<>(this, &Intersector::Refresh));
}

void Intersector::OnEnable() {
    Register();
    // On the first enable nothing has been built yet, so this only registers and leaves the first
    // build to Start, or to a peer that initialises this one earlier. Later enables rebuild here,
    // because OnDisable emptied the list.
    if (initialised) Rebuild();
}

void Intersector::OnDisable() {
    Unregister();
    if (!GameController::SceneActive()) return;
    // Clearing the own list first leaves the peers' nodes with partners that are gone or no longer
    // stored, which RemoveIntersectionsWith picks out. Only peers that really lost a node pay for
    // a rebuild.
    ClearIntersections();
    for (Intersector* peer : LivePeers())
        if (peer->RemoveIntersectionsWith(this)) peer->Rebuild();
}

void Intersector::OnValidate() {
    // The start is clamped against the end before the end is clamped against the start, so a start
    // past the end is pulled back to it: (0.7, 0.4) becomes (0.4, 0.4).
    parameterRange.x = Mathf::Clamp(parameterRange.x, 0.0f, parameterRange.y);
    parameterRange.y = Mathf::Clamp(parameterRange.y, parameterRange.x, 1.0f);
    UpdateActiveRange();
}

void Intersector::OnDrawGizmos() {
    Gizmos::set_color(Color(1.0f, 0.0f, 0.0f, 0.5f));
    for (const auto& [key, node] : intersections) DrawIntersectionGizmo(*node);
}

// --- rebuilding ------------------------------------------------------------------

bool Intersector::IsUsable(const Intersector* intersector) {
    return IsAlive(intersector) && intersector->isActiveAndEnabled();
}

// Returns a fresh vector, so loops over it are not disturbed when a call in their body refills
// peers. The references in peers may have died or been disabled since the last rebuild, hence the
// filter.
std::vector<Intersector*> Intersector::LivePeers() const {
    std::vector<Intersector*> out;
    for (const Ref<Intersector>& peer : peers)
        if (IsUsable(peer.get())) out.push_back(peer.get());
    return out;
}

void Intersector::Rebuild() {
    // Crossings are found through the game camera. Without it (it goes first
    // at teardown) the crossings stay as they are: a path that goes still
    // takes its own off its peers.
    if (!isActiveAndEnabled() || !GameCameraAccess::GetCamera()) return;
    // These three steps come before RecomputeAll because that may initialise a peer, whose own
    // search can then already meet this spline with its current shape and rect.
    UpdatePeers();
    UpdateApproximation();
    UpdateScreenRect();
    // Set before the peers are visited, so two uninitialised peers do not
    // initialise each other without end.
    initialised = true;
    RecomputeAll();
}

// Starts from a clean slate on both sides: the own list is emptied, then each live peer drops its
// nodes that point here, and only then does the subclass search again. Left in place, an old node
// at the same parameter would be handed back by AddIntersection instead of a new one.
void Intersector::RecomputeAll() {
    ClearIntersections();
    for (Intersector* peer : LivePeers()) {
        // This runs the peer's whole rebuild, which can already add pairs between the two splines.
        // The next line takes the peer's halves off again, and halves left on this side are either
        // linked anew by the search or dropped by RemoveOrphans.
        if (!peer->initialised) peer->Initialise();
        peer->RemoveIntersectionsWith(this);
    }
    ComputeIntersections();
    // A peer's rebuild inside this one may have replaced pairs that this
    // spline's compute step then reused one-sidedly.
    RemoveOrphans();
}

void Intersector::RemoveNodeAt(size_t index) {
    // The flag goes down before the removal, since RemoveAt may release the last reference and
    // destroy the node.
    intersections.ValueAt(index)->stored_ = false;
    intersections.RemoveAt(index);
}

bool Intersector::RemoveIntersectionsWith(const Intersector* target) {
    return RemoveNodesWhere([target](const Intersection& node) {
        // This test must stay first: otherNode_ is a plain pointer and may only be read while the
        // partner still exists.
        if (node.other.expired()) return true;
        const Intersection* partner = node.otherNode_;
        // A partner no longer in its list is a half pair left by a rebuild
        // of the other side: it goes with the pairs of the target.
        return !partner->stored_ || partner->intersector.get() == target;
    });
}

bool Intersector::RemoveOrphans() {
    return RemoveNodesWhere([](const Intersection& node) { return !node.GetOther(); });
}

// Defined here rather than in the header because both callers are in this file. The update is
// raised once after the whole pass, so listeners do not run while the list is half filtered.
template <class Doomed>
bool Intersector::RemoveNodesWhere(const Doomed& doomed) {
    bool removed = false;
    for (size_t i = 0; i < intersections.Count();) {
        if (doomed(*intersections.ValueAt(i))) {
            // The index stays put after a removal because the next node slides into its place.
            // With nodes A, B, C and B, C doomed, i stays at 1 for both removals and the loop ends
            // when the count drops to 1.
            RemoveNodeAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    if (removed) RaiseIntersectionsUpdated();
    return removed;
}

void Intersector::Refresh() { Rebuild(); }

// --- nodes -------------------------------------------------------------------------

std::shared_ptr<Intersection> Intersector::AddIntersection(int kind, const std::shared_ptr<Intersection>& other,
                                                           float parameter, Vector3 worldPoint, Vector2 screenPoint) {
    // On a hit the kind, partner and points passed in are ignored and no update is raised. The
    // match is on the exact parameter, so two very close crossings still get a node each.
    if (const auto* stored = intersections.Find(parameter)) return *stored;
    auto node = std::make_shared<Intersection>(kind, this, other, parameter, worldPoint, screenPoint);
    intersections.Add(parameter, node);
    node->stored_ = true;
    RaiseIntersectionsUpdated();
    return node;
}

// The pair is built in three steps because each node needs the other: n is made without a partner,
// m is made pointing to n, and SetOther closes the loop. The z of each screen point is its depth,
// which ScreenToWorldPoint needs to find the world point.
std::shared_ptr<Intersection> Intersector::AddIntersectionPair(game::Spline* ownSpline, Intersector* other, int kind,
                                                               Vector3 screenPointA, Vector3 screenPointB) {
    if (!IsAlive(ownSpline) || !IsAlive(other) || !other->spline)
        throw NullReferenceError("a crossing needs both splines: " + GameUtil::Describe(this));
    Camera& camera = RequireCamera();
    const Vector3 worldA = camera.ScreenToWorldPoint(screenPointA);
    const float parameterA = ownSpline->GetClosestPointParam(worldA, 3, 0.0f, 1.0f, 0.01f);
    std::shared_ptr<Intersection> n = AddIntersection(kind, nullptr, parameterA, worldA, Vector2(screenPointA));
    const Vector3 worldB = camera.ScreenToWorldPoint(screenPointB);
    const float parameterB = other->spline->GetClosestPointParam(worldB, 3, 0.0f, 1.0f, 0.01f);
    // The kind is negated for the other side, so a crossing of kind 1 here is stored as -1 there.
    std::shared_ptr<Intersection> m = other->AddIntersection(-kind, n, parameterB, worldB, Vector2(screenPointB));
    n->SetOther(m);
    return n;
}

std::shared_ptr<Intersection> Intersector::GetIntersectionAt(float parameter) const {
    const auto* stored = intersections.Find(parameter);
    return stored ? *stored : nullptr;
}

// The kind looked for is the partner's, which in a newly made pair is the opposite of the node's
// own. For a node of kind 1 with a partner of -1, this asks whether another node on this spline
// has kind -1.
bool Intersector::HasKindMatching(const Intersection& node) const {
    std::shared_ptr<Intersection> partner = node.GetOther();
    if (!partner) throw NullReferenceError("HasKindMatching needs a node with a partner");
    for (const auto& [key, stored] : intersections)
        if (stored.get() != &node && stored->kind == partner->kind) return true;
    return false;
}

int Intersector::IndexOfNode(const Intersection* node) const {
    for (size_t i = 0; i < intersections.Count(); ++i)
        if (intersections.ValueAt(i).get() == node) return int(i);
    return -1;
}

int Intersector::AddNeighboursAt(NodeList& list, int side, float parameter) const {
    if (intersections.empty()) return 0;
    // A node exactly at the parameter is returned whatever the side or direction says.
    if (const auto* exact = intersections.Find(parameter)) {
        list.push_back(*exact);
        return 1;
    }
    // The exact match is ruled out by now, so next splits the list cleanly. With nodes at 0.2 and
    // 0.6 and a parameter of 0.4, next is 1: side 0 adds both when direction is 0, but only 0.6
    // when direction is 1.
    const size_t next = intersections.UpperBoundIndex(parameter);
    int added = 0;
    if (side <= 0 && next > 0 && direction != 1) {
        list.push_back(intersections.ValueAt(next - 1));
        ++added;
    }
    if (side >= 0 && next < intersections.Count() && direction != -1) {
        list.push_back(intersections.ValueAt(next));
        ++added;
    }
    return added;
}

float Intersector::GetAccelerationFactor() const {
    return sectionSettings ? sectionSettings->accelerationFactor : 1.0f;
}

float Intersector::GetCostFactor() const { return sectionSettings ? sectionSettings->costFactor : 1.0f; }

// --- usable range ------------------------------------------------------------------

void Intersector::UpdateActiveRange() {
    const SplineMeshHill* hill = GetComponent<SplineMeshHill>();
    if (hill && hill->rangeMode == kHillCustomRange) {
        activeRange = {useHillRangeStart ? hill->rangeStart : parameterRange.x,
                       useHillRangeEnd ? hill->rangeEnd : parameterRange.y};
        return;
    }
    activeRange = parameterRange;
}

// Treats the parameter as a share of the length: on a spline of length 20 a range of (0.25, 0.75)
// gives (5, 15). Without a spline both distances are 0.
Vector2 Intersector::GetRangeDistances() const {
    const float length = spline ? spline->Length() : 0.0f;
    return activeRange * length;
}

float Intersector::GetRangeLength() const {
    const Vector2 d = GetRangeDistances();
    return d.y - d.x;
}

// --- tags and directions -------------------------------------------------------------

bool Intersector::IsTagCompatible(const std::string& tag) const {
    return allowedTag.empty() || tag.empty() || allowedTag == tag;
}

// Without an allowedTag even a null component passes; with one, a null or destroyed component is
// refused.
bool Intersector::AllowsComponent(const Component* component) const {
    return allowedTag.empty() || (IsAlive(component) && component->gameObject()->CompareTag(allowedTag));
}

bool Intersector::AllowsGameObject(const GameObject* gameObject) const {
    return allowedTag.empty() || (IsAlive(gameObject) && gameObject->CompareTag(allowedTag));
}

// Only the sign of the step counts. Directions 0 and 10 match neither comparison and so allow
// every step.
bool Intersector::IsDirectionAllowed(int step) const {
    if (step < 0) return direction != 1;
    if (step > 0) return direction != -1;
    return true;
}

bool Intersector::IsCameraComponentActive() const {
    // A null component, or one that is not a Behaviour and so has no enabled state, counts as
    // inactive.
    const auto* behaviour = dynamic_cast<const Behaviour*>(cameraComponent.get());
    return behaviour && behaviour->isActiveAndEnabled();
}

// --- rects ---------------------------------------------------------------------------

bool Intersector::IsProjected() {
    const GameController* controller = GameController::Instance();
    return !controller || controller->projectedIntersections;
}

Camera& Intersector::RequireCamera() {
    Camera* camera = GameCameraAccess::GetCamera();
    if (!camera) throw NullReferenceError("the path network needs the game camera");
    return *camera;
}

// The stored rect carries no note of its units. GetScreenRect and GetWorldBounds read it by the
// mode in force when they are called, so a mode change needs a rebuild before they are used.
Rect Intersector::ToStoredRect(const Bounds& bounds) {
    screenRect =
        IsProjected() ? GameUtil::BoundsToScreenRect(&RequireCamera(), bounds) : GameUtil::BoundsToRect(bounds);
    return screenRect;
}

// In world mode the flat rect is first placed at this object's z, since its depth decides where it
// lands on screen.
Rect Intersector::GetScreenRect() const {
    if (IsProjected()) return screenRect;
    return GameUtil::BoundsToScreenRect(&RequireCamera(),
                                        GameUtil::RectToBounds(screenRect, transform()->position().z));
}

Bounds Intersector::GetWorldBounds() const {
    const float z = transform()->position().z;
    if (IsProjected()) return GameUtil::ScreenRectToWorldBounds(&RequireCamera(), screenRect, z);
    return GameUtil::RectToBounds(screenRect, z);
}

bool Intersector::RectsOverlap(const Intersector& other) const { return screenRect.Overlaps(other.screenRect); }

// Modifiers such as RuntimeState and Tooltip follow the Field they apply to, so a new field must
// go after them, not between. The intersections list is not registered; rebuilds fill it again.
ENGINE_REGISTER(Intersector) {
    // A component that needs some intersector gets the kind most paths use.
    type.Require<game::Spline>()
        .DefaultImplementation<SplineIntersector>()
        .Field("screenRect", &Intersector::screenRect)
        .RuntimeState()
        .Field("direction", &Intersector::direction)
        .Field("ignoreTaps", &Intersector::ignoreTaps)
        .Field("noSteepnessCheck", &Intersector::noSteepnessCheck)
        .Field("excludeFromCrossingCheck", &Intersector::excludeFromCrossingCheck)
        .Field("allowedTag", &Intersector::allowedTag)
        .Serialized()
        .Tooltip("If this is not empty, the spline can only be used by objects that have this tag")
        .Field("peers", &Intersector::peers)
        .Hidden()
        .Field("spline", &Intersector::spline)
        .RuntimeState()
        .Hidden()
        .Field("refreshSubscription", &Intersector::refreshSubscription)
        .Field("initialised", &Intersector::initialised)
        .RuntimeState()
        .Field("splineEvents", &Intersector::splineEvents)
        .RuntimeState()
        .Field("useHillRangeStart", &Intersector::useHillRangeStart)
        .Field("useHillRangeEnd", &Intersector::useHillRangeEnd)
        .Field("parameterRange", &Intersector::parameterRange)
        .Field("activeRange", &Intersector::activeRange)
        .RuntimeState()
        .Field("overrideDragFactor", &Intersector::overrideDragFactor)
        .Tooltip("If this value is positive, it will override the factor from SplineSelector for this Intersector")
        .Field("cameraComponent", &Intersector::cameraComponent)
        .RuntimeState()
        .Field("sectionSettings", &Intersector::sectionSettings)
        .RuntimeState()
        .Method("Rebuild", &Intersector::Rebuild)
        .Method("RecomputeAll", &Intersector::RecomputeAll)
        .Method("Refresh", &Intersector::Refresh);
}

}  // namespace game
