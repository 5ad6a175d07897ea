// A path walker that is not sent anywhere: it walks on in the way it faces
// (+1 towards larger spline parameters, -1 towards smaller), from crossing to
// crossing, takes the crossings that point its way, and turns around at the
// ends of its path. The sprite is mirrored to face the walking direction.
#pragma once

#include "game/walkers/MoveOnSpline.h"

namespace game {

class FacingWalker : public MoveOnSpline {
    ENGINE_OBJECT(FacingWalker, MoveOnSpline)
public:
    // Parameters this close to an end count as the end; crossings exactly at
    // the walker's parameter are stepped past by as much.
    static constexpr float kEndEpsilon = 0.0001f;

    int facing = 1;

    // The step follows the facing, not the route's waypoints.
    int GetRouteDirection() const override { return facing; }
    // Never raises: a facing walker chooses its own direction.
    void SetDirection(int direction) override;

    // Walks on from the current parameter. Returns whether a walk started.
    virtual bool WalkOn();
    // For scene events and, bound, as the listener that walks on at each
    // reached route.
    void Walk() { WalkOn(); }
    // Follows the route and walks on each time it is reached.
    void FollowRouteAndContinue(const Route& newRoute, bool copy);
    virtual void StopWalking();

    void Start() override;

protected:
    // Walks to the next crossing or path end from p in the facing direction,
    // turning around where nothing can be reached. When neither direction
    // leads anywhere the walker stays where it is; returns whether a walk
    // started. NullReferenceError on a spline without an intersector.
    bool WalkFrom(float p);
};

}  // namespace game
