// A moving physical object that carries paths (a boat, a platform). While it
// moves at a moderate speed it rebuilds the crossings of the paths it carries
// a few times a second, those paths' alone; while the player drags it, its
// paths have no crossings at all, on either side, so no route leads onto a
// path in the finger's hand.
#pragma once

#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class IDraggable;
class SplineEvents;

class MovingSplineCarrier : public MonoBehaviour {
    ENGINE_OBJECT(MovingSplineCarrier, MonoBehaviour)
public:
    // Refreshes only while the speed s (world units a second) has x < s <= y.
    Vector2 speedRange{0.05f, 3.0f};
    float refreshInterval = 0.2f;
    // Taken from the carrier's object when not set.
    Ref<Rigidbody> body;

    // Run-time state: the spline events of the carrier's hierarchy.
    std::vector<Ref<SplineEvents>> carriedEvents;
    // The carrier's drag component, may be missing.
    Ref<Component> draggable;
    bool dragCleared = false;
    // Earliest time of the next refresh; none while the carrier rests.
    float nextRefreshTime = kNoRefreshTime;

    static constexpr float kNoRefreshTime = -1.0f;

    // Takes every carried path's crossings off it and off the paths they
    // lead to, without rebuilding those: a rebuild would find them again.
    void ClearCarriedIntersections();
    // Rebuilds the carried paths' crossings and tells their spline events.
    void RefreshCarriedIntersections();

    void Start() override;
    void Update() override;

private:
    IDraggable* Draggable() const;
};

}  // namespace game
