// A rolling body (a ball, a barrel) kept on a path by its spline-attached
// follower that changes onto the path in front of it: while it rolls, just
// after a crossing with a path nearer the camera; while the player shapes a
// hill (walking is locked), onto a path that a ray from its lower point
// towards the camera meets.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math/Ray.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

class GameController;
class Intersection;
class Spline;
class SplineAttachedFollower;

class GroundedRigidbody : public MonoBehaviour {
    ENGINE_OBJECT(GroundedRigidbody, MonoBehaviour)
public:
    // The layer the ray of the shaping mode meets paths on.
    static constexpr const char* kRayLayer = "Path";
    static constexpr float kRayLength = 200.0f;

    // A crossing ahead: the node on the current spline, keyed by its
    // parameter and the window's span in parameter units.
    struct Crossing {
        Vector2 key;
        std::shared_ptr<Intersection> node;
    };

    // World distance after a crossing within which the body switches.
    float crossingWindow = 1.0f;
    // Below this absolute spin about z (radians a second) no crossing counts.
    float minSpin = 1.0f;
    float switchOffsetFactor = 0.2f;
    bool switchByRayWhileShaping = true;

    // Run-time state. In parameter order; a repeated key keeps the first node.
    std::vector<Crossing> crossings;
    Ref<SplineAttachedFollower> follower;
    bool rayMode = false;
    Ray ray;
    Ref<Rigidbody> body;

    void EnterRayMode();
    void LeaveRayMode();
    // From the body's lower point (half its collider's extent in y below its
    // position) towards the main camera.
    void ComputeRay();
    // The crossings of the current spline with nearer paths that take taps.
    // NullReferenceError when the spline or its intersector is missing.
    void RebuildCrossings();
    void SwitchTo(Spline* spline, float oldParameter, float newParameter);

    // The unit vector perpendicular to the unit vector b that the switch
    // shifts the offset along: for |b.z| <= 1/sqrt(2), (-b.y, b.x, 0)
    // normalised, else (0, -b.z, b.y) normalised. Not the engine's
    // OrthoNormalize, whose fallback for parallel vectors picks another one.
    static Vector3 SwitchSideways(const Vector3& b);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CheckRay();
    void CheckCrossings();
    float ClosestParameter(const Spline& spline) const;

    Ref<GameController> controller_;
};

}  // namespace game
