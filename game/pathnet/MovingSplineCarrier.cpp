/*
 * Keeps the crossings of splines that ride on a moving body current. Start collects the
 * SplineEvents beneath the object, and Update reads the drag state and the body's speed. The start
 * of a drag clears the carried crossings once; otherwise, while the speed is inside speedRange,
 * they are rebuilt with at least refreshInterval between rebuilds.
 */
#include "game/pathnet/MovingSplineCarrier.h"

#include <algorithm>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/GameUtil.h"
#include "game/framework/IDraggable.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/SplineEvents.h"

namespace game {

// The reference is held as a Component, so the interface has to be cast back at each use; null
// means the carrier cannot be dragged.
IDraggable* MovingSplineCarrier::Draggable() const { return dynamic_cast<IDraggable*>(draggable.get()); }

void MovingSplineCarrier::Start() {
    carriedEvents.clear();
    for (SplineEvents* events : GetComponentsInChildren<SplineEvents>()) carriedEvents.emplace_back(events);
    draggable = Ref(dynamic_cast<Component*>(GetComponent<IDraggable>()));
    if (!body) body = Ref(GetComponent<Rigidbody>());
    if (!body) {
        DebugLogger::LogWarning(GameUtil::Describe(this) + ": no rigidbody to read the carrier's speed from", this);
        set_enabled(false);
    }
    nextRefreshTime = kNoRefreshTime;
}

void MovingSplineCarrier::ClearCarriedIntersections() {
    for (const Ref<SplineEvents>& events : carriedEvents) {
        auto* carried = events ? events->GetComponent<Intersector>() : nullptr;
        if (!carried) continue;
        // Partners are gathered before anything is removed, because the carried nodes are the only
        // record of them here. Each is listed once even when it crosses the spline several times.
        std::vector<Intersector*> partners;
        for (const auto& [key, node] : carried->intersections)
            if (auto other = node->GetOther())
                if (Intersector* partner = other->GetIntersector();
                    partner && std::find(partners.begin(), partners.end(), partner) == partners.end())
                    partners.push_back(partner);
        for (Intersector* partner : partners) partner->RemoveIntersectionsWith(carried);
        carried->ClearIntersections();
    }
}

void MovingSplineCarrier::RefreshCarriedIntersections() {
    for (const Ref<SplineEvents>& events : carriedEvents) {
        if (!events) continue;
        if (auto* carried = events->GetComponent<Intersector>()) carried->Rebuild();
        events->RaiseIntersectionsUpdated();
    }
}

void MovingSplineCarrier::Update() {
    const IDraggable* drag = Draggable();
    const bool dragging = drag && drag->IsDragging();
    if (dragging && !dragCleared) {
        ClearCarriedIntersections();
        dragCleared = true;
    }
    // Re-arms the clearing, so the next drag clears once more.
    if (drag && !dragging) dragCleared = false;

    if (!body) return;
    const float squaredSpeed = body->velocity().sqrMagnitude();
    // A carrier at rest starts again at once when it next moves.
    if (squaredSpeed <= speedRange.x * speedRange.x) {
        nextRefreshTime = kNoRefreshTime;
        return;
    }
    if (dragging || squaredSpeed > speedRange.y * speedRange.y || Time::time() <= nextRefreshTime) return;
    RefreshCarriedIntersections();
    nextRefreshTime = Time::time() + refreshInterval;
}

ENGINE_REGISTER(MovingSplineCarrier) {
    type.Field("speedRange", &MovingSplineCarrier::speedRange)
        .Field("refreshInterval", &MovingSplineCarrier::refreshInterval)
        .Field("body", &MovingSplineCarrier::body)
        .Field("carriedEvents", &MovingSplineCarrier::carriedEvents)
        .RuntimeState()
        .Field("draggable", &MovingSplineCarrier::draggable)
        .RuntimeState()
        .Field("dragCleared", &MovingSplineCarrier::dragCleared)
        .RuntimeState()
        .Field("nextRefreshTime", &MovingSplineCarrier::nextRefreshTime)
        .RuntimeState();
}

}  // namespace game
