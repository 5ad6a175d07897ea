// The path walker: an attached object that walks along path splines and
// changes spline at crossings. This holds the part the spline layer relies
// on: its start routine, its change of spline with the spline's walk offset,
// its events and the on-spline test the hill selector asks.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/Common.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

class MoveOnSpline : public SplineAttachedObject {
    ENGINE_OBJECT(MoveOnSpline, SplineAttachedObject)
public:
    MoveOnSpline() = default;

    // On every change of spline, take the offset from the new spline's
    // SplineWalkOffset.
    bool applySplineOffset = false;
    // A route was taken.
    Event<> started;
    // The caller asked for it and the target itself was all the route finder had.
    Event<> cantReach;
    // The walker stopped at the last waypoint of its route (before stopped).
    Event<> reached;
    // A route ended.
    Event<> stopped;
    // Raised after every change of spline, once the new offset applies.
    Event<> splineChanged;

    // Without an offset taken from the position, the walker stands half its
    // height above the spline.
    void ComputeOffset() override;
    void SetSpline(game::Spline* value, bool force) override;

    // Whether the component is the walker's spline, an ancestor of it, or a
    // spline whose parent also holds the walker's spline: a hill the walker
    // stands on, which must not be grabbed. False on no spline.
    virtual bool IsOnSpline(const Component* component, bool nextOnly) const;
};

}  // namespace game
