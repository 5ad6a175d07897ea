// Decides which hill a finger grabs and routes the finger's movement to it:
// the only place where touches meet hills. It keeps one record per touch, at
// most five. A touch held still for holdTime of unscaled time, or moved more
// than half the event system's drag threshold from its start, chooses the
// nearest hill around its start point that passes the screen-height limits;
// it grabs the hill only once it has moved that far. From then on every
// movement is forwarded to the hill until the touch goes up.
//
// Records are kept in insertion order, which decides GetFirstGrabbed,
// GetFirstPointerId and the order of ReleaseAll.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/PointerRecord.h"
#include "game/framework/Singleton.h"
#include "game/pathnet/TargetSearchSettings.h"

namespace game {

class DraggableSpline;
class SplineAttachedObject;
class Spline;

// A place on a hill near a touch, as the candidate search found it.
struct CandidateTarget {
    // Screen distance key of the search.
    float distance = 0.0f;
    Ref<game::Spline> spline;
    float parameter = 0.0f;
    Vector3 position;
};

// One tracked touch.
class DragTouch {
public:
    Ref<DraggableSpline> spline;
    // The touch may still grab or drag a hill.
    bool mayDrag = false;
    // The hill was grabbed and follows this touch.
    bool dragging = false;

    std::string ToString() const;
};

class SplineSelector : public Singleton<SplineSelector> {
    ENGINE_OBJECT(SplineSelector, Singleton<SplineSelector>)
public:
    static constexpr int kMaxTouches = 5;
    // A candidate this close to an end of its usable range is at the end.
    static constexpr float kRangeEndMargin = 0.001f;

    SplineSelector() { touches.reserve(kMaxTouches); }

    // Fraction of the pixel drag threshold a touch must move to grab.
    float dragStartFactor = 0.5f;
    // Fractions of the screen height.
    float searchRadius = 0.3f;
    float maxDistanceAbove = 0.1f;
    float maxEndDistance = 0.05f;
    // 0 the player's intersector kind, 1 spline intersectors, 2 end-ray
    // intersectors, 3 all.
    int queryMode = 1;
    bool projectTap = true;
    float holdTime = 0.15f;
    Ref<SplineAttachedObject> player;
    std::vector<std::pair<int, std::shared_ptr<DragTouch>>> touches;
    TargetSearchSettings searchSettings;
    int grabCount = 0;

    void OnPointerDown(PointerRecord pointer);
    void OnPointerHeld(PointerRecord pointer);
    void OnPointerUp(PointerRecord pointer);

    void Grab(DraggableSpline* spline, const PointerRecord& pointer);
    bool RouteDrag(int pointerId, Vector2 position, Vector2 delta);
    // The pointer id must have a record.
    bool Release(int pointerId, Vector2 position);
    void ReleaseAll();
    DraggableSpline* GetFirstGrabbed() const;
    int GetFirstPointerId() const;
    DragTouch* GetTouch(int pointerId) const;
    DraggableSpline* GetGrabbedSpline(int pointerId) const;
    bool IsTouchDragging(int pointerId) const;
    bool IsGameObjectHeld(const Component* component) const;
    bool CanTrackNewTouch() const;
    bool IsGrabBlocked(const DraggableSpline* spline) const;
    // In development builds either Alt key held lets a hill under the
    // player be grabbed.
    bool IsPlayerOnSpline(const game::Spline* spline, bool includeRoute) const;
    int GetGrabCount() const { return grabCount; }
    void SetGrabCount(int n) { grabCount = n; }
    void OnPlayerChanged();

    void Start() override;

private:
    // Candidates around the screen point, nearest first.
    std::vector<CandidateTarget> FindCandidates(Vector2 screenPoint) const;
    // Chooses the hill for the record, or leaves it without one.
    void SearchCandidates(DragTouch& touch, Vector2 startPosition);
    void StoreTouch(int pointerId, std::shared_ptr<DragTouch> touch);
};

}  // namespace game
