// An object on a spline that keeps its world position relative to the
// spline through every reshaping: when the shaping ends (and after it moves
// to another spline) it takes its parameter from where it stands and its
// offset from the spline point there. With a target, another spline-position
// component of its object, it keeps that offset in an offset of its own.
#pragma once

#include "game/framework/Common.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

class SplineAttachedFollower : public SplineAttachedObject {
    ENGINE_OBJECT(SplineAttachedFollower, SplineAttachedObject)
public:
    SplineAttachedFollower() = default;

    Vector3 targetOffset{};
    Ref<Component> target;
    // Follow again in the next frame.
    bool followPending = false;

    Vector3 GetOffset(const Vector3& splinePoint) const override;
    void SetOffset(const Vector3& value) override;
    void SetSpline(game::Spline* value, bool force) override;

    // Re-derives the parameter from where the object stands, then the
    // offset from the spline point at it.
    void FollowTarget();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnShapingStarted() {}
    void OnShapingFinished() { FollowTarget(); }
    void Listen(game::Spline* spline, bool add);
};

}  // namespace game
