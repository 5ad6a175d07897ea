/*
 * Turns pointer events into drags of hills, with one DragTouch record per pointer. A press stores
 * the record; while the pointer is held, a long enough wait or movement starts a candidate search,
 * and movement then grabs the hill found. From there each held event is routed to the hill as a
 * drag, until the pointer goes up or the hill itself calls Release. The records in touches are the
 * shared state: a pointer without one is ignored by the held and up handlers, which is how a
 * refused press or an early release stays without effect until the next press.
 */
#include "game/shaping/SplineSelector.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/framework/AnalyticsSink.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/PointerInputManager.h"
#include "game/pathnet/EndRayIntersector.h"
#include "game/pathnet/Intersector.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/shaping/DraggableSpline.h"
#include "game/splines/ISplineOccupant.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

namespace {

GameController& Controller() {
    GameController* controller = GameController::Instance();
    if (!controller) throw NullReferenceError("the spline selector needs a GameController");
    return *controller;
}

// Returns null without a player, which Start accepts; OnPlayerChanged is stricter and throws when
// no object carries the tag.
SplineAttachedObject* FindPlayerObject() {
    GameObject* player = GameObject::FindWithTag(DraggableSpline::kPlayerTag);
    return player ? player->GetComponent<SplineAttachedObject>() : nullptr;
}

}  // namespace

std::string DragTouch::ToString() const {
    return std::string("DragTouch mayDrag ") + (mayDrag ? "true" : "false") + ", dragging " +
           (dragging ? "true" : "false") + ", hill " + (spline ? GameUtil::Describe(spline.get()) : "none");
}

// --- pointer events ---------------------------------------------------------

void SplineSelector::OnPointerDown(PointerRecord pointer) {
    // A press refused here gets no record, so the rest of that pointer's events do nothing, even
    // if control is allowed again before it is lifted.
    if (!CanTrackNewTouch()) return;
    auto touch = std::make_shared<DragTouch>();
    // A press on those layers is still stored, with dragging barred. It therefore takes up one of
    // the kMaxTouches places until it is lifted.
    touch->mayDrag = !GameController::IsScreenPointOnLayersB(pointer.Position);
    StoreTouch(pointer.PointerId, std::move(touch));
}

void SplineSelector::OnPointerHeld(PointerRecord pointer) {
    DragTouch* touch = GetTouch(pointer.PointerId);
    if (!touch || !touch->mayDrag) return;
    if (touch->dragging) {
        RouteDrag(pointer.PointerId, pointer.Position, pointer.Delta);
        return;
    }
    // Unscaled time keeps the hold running when the game's time scale is slowed or set to zero.
    const bool held = Time::unscaledTime() > pointer.StartTime + holdTime;
    EventSystem* eventSystem = EventSystem::current();
    if (!eventSystem) throw NullReferenceError("the spline selector needs an event system for the drag threshold");
    const float threshold = float(eventSystem->pixelDragThreshold) * dragStartFactor;
    // Both sides are squared to spare a square root. With a pixelDragThreshold of 10 and a
    // dragStartFactor of 2 the limit is 20 pixels, so a movement of (15, 15) counts: 450 is more
    // than 400.
    const bool moved = pointer.TotalDelta().sqrMagnitude() > threshold * threshold;
    // The search uses the place of the press, not where the finger has moved to since. It is
    // repeated on later held events for as long as it finds no hill and mayDrag stays set.
    if ((held || moved) && !touch->spline) SearchCandidates(*touch, pointer.StartPosition);
    DraggableSpline* hill = touch->spline.get();
    if (!hill) return;
    // Tested again because the search may just have cleared it. The blocked call then comes once
    // for this touch, as the next held event returns at the top; OnTouchHeld repeats until the
    // finger moves.
    if (touch->mayDrag) {
        if (moved)
            Grab(hill, pointer);
        else if (held)
            hill->OnTouchHeld();
    } else {
        hill->OnTouchBlocked();
    }
}

void SplineSelector::OnPointerUp(PointerRecord pointer) {
    if (GetTouch(pointer.PointerId)) Release(pointer.PointerId, pointer.Position);
}

// --- the candidate search -----------------------------------------------------

namespace {

// Copies the instances of one kind into a list of base pointers, the form in which FindTargets
// takes its list.
template <class Kind>
std::vector<Intersector*> LiveIntersectorsOf() {
    std::vector<Intersector*> list;
    for (Kind* intersector : Intersector::GetInstancesOf<Kind>()) list.push_back(intersector);
    return list;
}

}  // namespace

// Mode 0 asks the intersector of the player's own spline, modes 1 and 2 search one kind of
// intersector, and mode 3 passes no list. Values outside 0 to 3 count as 0, and mode 0 turns into
// 3 when there is no player or its spline has no intersector. With queryMode at 7 and no player,
// the search thus ends up in mode 3.
std::vector<CandidateTarget> SplineSelector::FindCandidates(Vector2 screenPoint) const {
    Intersector::TargetMap found;
    int mode = queryMode;
    if (mode < 0 || mode > 3) mode = 0;
    if (mode == 0) {
        Intersector* own = nullptr;
        if (player) {
            game::Spline* playerSpline = player->Spline();
            if (!playerSpline)
                throw NullReferenceError("the player stands on no spline: " + GameUtil::Describe(player.get()));
            own = playerSpline->GetComponent<Intersector>();
        }
        if (own)
            found = own->FindAllTargets(&searchSettings, screenPoint);
        else
            mode = 3;
    }
    if (mode == 1) {
        auto list = LiveIntersectorsOf<SplineIntersector>();
        found = Intersector::FindTargets(&list, &searchSettings, screenPoint);
    } else if (mode == 2) {
        auto list = LiveIntersectorsOf<EndRayIntersector>();
        found = Intersector::FindTargets(&list, &searchSettings, screenPoint);
    } else if (mode == 3) {
        found = Intersector::FindTargets(nullptr, &searchSettings, screenPoint);
    }
    std::vector<CandidateTarget> candidates;
    candidates.reserve(found.Count());
    // The map's order is kept, because SearchCandidates settles on the first candidate that passes
    // its tests.
    for (size_t i = 0; i < found.Count(); ++i) {
        const SplinePosition& place = found.ValueAt(i);
        candidates.push_back({found.KeyAt(i), Ref(place.Spline()), place.Parameter(), place.Position()});
    }
    return candidates;
}

// Walks the candidates in order: a failed test moves on to the next one, while a return ends the
// search with that candidate's verdict. The touch must come in without a hill.
void SplineSelector::SearchCandidates(DragTouch& touch, Vector2 startPosition) {
    Camera* camera = Camera::main();
    for (const CandidateTarget& candidate : FindCandidates(startPosition)) {
        game::Spline* candidateSpline = candidate.spline.get();
        if (!candidateSpline) continue;
        auto* own = candidateSpline->GetComponent<DraggableSpline>();
        // The hill to drag may differ from the one on the candidate's spline. The distance and
        // player tests below still use the candidate, while the touch keeps the resolved hill.
        DraggableSpline* hill = own ? own->ResolveDragTarget() : nullptr;
        if (!IsAlive(hill) || !hill->enabled()) continue;
        // A nearer hill that cannot be grabbed yet shadows those behind it.
        if (!hill->CanBeGrabbed()) return;
        if (!camera) throw NullReferenceError("the spline selector needs a main camera");
        const Vector3 projected = camera->WorldToScreenPoint(candidate.position);
        // Both axes are divided by the screen height, so the limits mean the same distance in
        // either direction. On a screen 1000 pixels high, a touch at y 600 over a point at y 500
        // gives d.y = 0.1. A touch below the point gives a negative d.y, which a positive limit
        // does not reject.
        const Vector2 d = (startPosition - Vector2(projected.x, projected.y)) / float(Screen::height());
        auto* intersector = candidateSpline->GetComponent<Intersector>();
        if (!intersector)
            throw NullReferenceError("a hill candidate has no intersector: " + GameUtil::Describe(candidateSpline));
        const float limitAbove =
            intersector->overrideDragFactor > 0.0f ? intersector->overrideDragFactor : maxDistanceAbove;
        if (d.y > limitAbove) continue;
        const Vector2 range = intersector->GetParameterRange();
        // The sideways limit applies only near the two ends of the parameter range; between them
        // the horizontal distance is not checked.
        const bool atEnd =
            candidate.parameter <= range.x + kRangeEndMargin || candidate.parameter >= range.y - kRangeEndMargin;
        if (atEnd && Mathf::Abs(d.x) > maxEndDistance) continue;
        // This looks through all touches, the current one included, but that one has no hill yet
        // and so cannot block itself. A blocked touch stays without a hill and is ignored until it
        // is lifted.
        if (IsGrabBlocked(hill)) {
            touch.mayDrag = false;
        } else {
            touch.spline = Ref(hill);
            // The hill is kept even when the player stands on it, so that OnPointerHeld can report
            // the blocked touch to it.
            touch.mayDrag = !IsPlayerOnSpline(candidateSpline, true);
        }
        return;
    }
}

// --- grabbing and releasing -----------------------------------------------------

void SplineSelector::Grab(DraggableSpline* spline, const PointerRecord& pointer) {
    DragTouch* touch = GetTouch(pointer.PointerId);
    if (!touch || touch->dragging) return;
    touch->spline = Ref(spline);
    // Marked before the hill is told, so that a query made from within BeginDragAt already sees
    // this touch as dragging.
    touch->dragging = true;
    ++grabCount;
    analytics::CountInteraction(spline);
    spline->BeginDragAt(pointer.PointerId, pointer.Position);
}

bool SplineSelector::RouteDrag(int pointerId, Vector2 position, Vector2 delta) {
    DragTouch* touch = GetTouch(pointerId);
    if (!touch || !touch->spline) return false;
    // The hill may release this very touch while it drags (a hard snap).
    Ref<DraggableSpline> hill = touch->spline;
    hill->DragByScreenDelta(pointerId, position, delta);
    return true;
}

bool SplineSelector::Release(int pointerId, Vector2 position) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const auto& e) { return e.first == pointerId; });
    if (it == touches.end())
        throw NullReferenceError("Release of a pointer without a record: " + std::to_string(pointerId));
    // The local pointer keeps the record alive after the erase. Erasing comes first so that code
    // run by the hill's end of drag finds no record for this pointer and cannot release it twice.
    std::shared_ptr<DragTouch> touch = it->second;
    touches.erase(it);
    DraggableSpline* hill = touch->spline.get();
    if (!hill) return false;
    // A hill that was found but not yet dragged, because the finger only rested on it or was
    // blocked, gets a cancel instead of an end of drag.
    if (touch->dragging)
        hill->EndDragAt(pointerId, position);
    else
        hill->OnGrabCancelled();
    touch->spline = nullptr;
    return touch->dragging;
}

void SplineSelector::ReleaseAll() {
    if (touches.empty()) return;
    // Release erases from touches, so the ids are copied first; looping over the records
    // themselves would use invalid iterators.
    std::vector<int> keys;
    for (const auto& entry : touches) keys.push_back(entry.first);
    // Touches that are not dragging keep their records and may still grab a hill later. The
    // dragging ones end at a zero position, as there is no pointer event to take one from.
    for (int key : keys)
        if (IsTouchDragging(key)) Release(key, Vector2::zero());
}

// --- queries ----------------------------------------------------------------------

DraggableSpline* SplineSelector::GetFirstGrabbed() const {
    // The front is the record stored earliest among those present. Its hill may be null, or found
    // but not yet dragged.
    return touches.empty() ? nullptr : touches.front().second->spline.get();
}

int SplineSelector::GetFirstPointerId() const { return touches.empty() ? -2 : touches.front().first; }

DragTouch* SplineSelector::GetTouch(int pointerId) const {
    for (const auto& entry : touches)
        if (entry.first == pointerId) return entry.second.get();
    return nullptr;
}

DraggableSpline* SplineSelector::GetGrabbedSpline(int pointerId) const {
    DragTouch* touch = GetTouch(pointerId);
    return touch ? touch->spline.get() : nullptr;
}

bool SplineSelector::IsTouchDragging(int pointerId) const {
    DragTouch* touch = GetTouch(pointerId);
    return touch && touch->spline && touch->dragging;
}

bool SplineSelector::IsGameObjectHeld(const Component* component) const {
    if (!IsAlive(component)) throw NullReferenceError("IsGameObjectHeld needs a component");
    for (const auto& entry : touches) {
        DraggableSpline* hill = entry.second->spline.get();
        if (hill && hill->gameObject() == component->gameObject()) return true;
    }
    return false;
}

bool SplineSelector::CanTrackNewTouch() const {
    return Controller().IsControlAllowed() && int(touches.size()) < kMaxTouches;
}

bool SplineSelector::IsGrabBlocked(const DraggableSpline* spline) const {
    // Touches with mayDrag cleared do not count: one that was refused because the player stood on
    // the hill still remembers it, yet leaves it free for another finger.
    for (const auto& entry : touches)
        if (entry.second->mayDrag && entry.second->spline.get() == spline) return true;
    return false;
}

bool SplineSelector::IsPlayerOnSpline(const game::Spline* spline, bool includeRoute) const {
    // In debug builds, holding Alt makes the player count as being off the spline, so the hill
    // underneath can be dragged.
    if (Debug::isDebugBuild() && (Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt))) return false;
    if (!player) return false;
    // Only an occupant (the walker) has an on-spline test that looks at its route.
    if (auto* occupant = dynamic_cast<const ISplineOccupant*>(player.get()))
        return occupant->IsOnSpline(spline, includeRoute);
    return player->Spline() == spline;
}

void SplineSelector::OnPlayerChanged() {
    GameObject* playerObject = GameObject::FindWithTag(DraggableSpline::kPlayerTag);
    if (!playerObject) throw NullReferenceError("the player changed, but no object carries the player tag");
    player = Ref(playerObject->GetComponent<SplineAttachedObject>());
}

// Keeps one record per pointer id. A repeated id replaces the old record in its place, so the
// order that GetFirstGrabbed and GetFirstPointerId rely on is unchanged.
void SplineSelector::StoreTouch(int pointerId, std::shared_ptr<DragTouch> touch) {
    for (auto& entry : touches) {
        if (entry.first == pointerId) {
            entry.second = std::move(touch);
            return;
        }
    }
    touches.emplace_back(pointerId, std::move(touch));
}

void SplineSelector::Start() {
    Controller().onPlayerChanged.AddListener(Action<>(this, &SplineSelector::OnPlayerChanged));
    player = Ref(FindPlayerObject());
    GameObject* playerObject = player ? player->gameObject() : nullptr;
    // The radius is converted from a share of the screen height to pixels once, here: 0.1 on a
    // screen 1000 pixels high becomes 100. Without a player the tag stays empty.
    searchSettings = TargetSearchSettings(playerObject ? playerObject->tag() : std::string(), true, projectTap,
                                          searchRadius * float(Screen::height()), 1.0f, 1.0f);
    PointerInputManager* input = PointerInputManager::Instance();
    if (!input) throw NullReferenceError("the spline selector needs the pointer input manager");
    input->PointerDown += PointerEventHandler(this, &SplineSelector::OnPointerDown);
    input->PointerHeld += PointerEventHandler(this, &SplineSelector::OnPointerHeld);
    input->PointerUp += PointerEventHandler(this, &SplineSelector::OnPointerUp);
    grabCount = 0;
}

ENGINE_REGISTER(SplineSelector) {
    type.Field("dragStartFactor", &SplineSelector::dragStartFactor)
        .Field("searchRadius", &SplineSelector::searchRadius)
        .Tooltip(
            "Splines found around touch with this maximum distance can potentially be dragged [% of screen height]")
        .Field("maxDistanceAbove", &SplineSelector::maxDistanceAbove)
        .Tooltip("Maximum distance a spline can be dragged from when the touch is above it [% of screen height]")
        .Field("maxEndDistance", &SplineSelector::maxEndDistance)
        .Tooltip("Maximum horizontal distance from the spline's min/max point [% of screen height]")
        .Field("queryMode", &SplineSelector::queryMode)
        .Field("projectTap", &SplineSelector::projectTap)
        .Field("holdTime", &SplineSelector::holdTime)
        .Method("ReleaseAll", &SplineSelector::ReleaseAll)
        .Method("GetFirstPointerId", &SplineSelector::GetFirstPointerId)
        .Method("CanTrackNewTouch", &SplineSelector::CanTrackNewTouch)
        .Method("GetGrabCount", &SplineSelector::GetGrabCount)
        .Method("SetGrabCount", &SplineSelector::SetGrabCount)
        .Method("OnPlayerChanged", &SplineSelector::OnPlayerChanged);
}

}  // namespace game
