// The rectangle of world positions (x and y) a hill's handle node may take.
// The shapeable hill clamps, tests and moves its handles through it and keeps
// its working positions per handle here; every move through SetPosition
// raises `moved`, which scenes wire to refresh the hill.
//
// The clamps compare with >= and <=, so a coordinate exactly on an edge is
// moved to the edge plus or minus the margin (with margin 0 it stays).
#pragma once

#include "engine/core/Event.h"
#include "engine/core/math/Rect.h"
#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"

namespace game {

class BoundsLimits : public MonoBehaviour {
    ENGINE_OBJECT(BoundsLimits, MonoBehaviour)
public:
    BoundsLimits() = default;

    // The object's collider, fetched by CalculateFromBounds; nothing reads it.
    Ref<Component> boundsSource;
    // x from xMin to xMax, y from yMin to yMax (not normalised).
    Rect limits;
    // Working positions of the shapeable hill.
    Vector3 limitPosition;
    Vector3 snapStart;
    Vector3 snapOffset;
    Vector3 targetPosition;
    Event<> moved;

    // Copies the collider's world bounds into `limits` and disables the
    // collider. Throws NullReferenceError without a collider.
    void CalculateFromBounds();
    bool IsOutsideVertically(float y) const;
    Vector3 ClampVertically(Vector3 position, float margin) const;
    Vector3 ClampHorizontally(Vector3 position, float margin) const;
    Vector3 Clamp(Vector3 position, float margin) const;
    // The transform's world y over [yMin, yMax], clamped to 0..1.
    float GetNormalizedHeight() const;
    // 0 at the centre height, 1 at the top or bottom edge (and beyond).
    float GetDistanceFromCenter() const;
    float GetHeightRange() const;
    // Moves the transform, then raises `moved` (also when nothing moved).
    void SetPosition(const Vector3& position);
    void RaiseMoved();
};

// Keeps `limits` spanned by two marker transforms, recomputed whenever
// `refreshEvent` fires.
class BoundsLimitsFromTransforms : public BoundsLimits {
    ENGINE_OBJECT(BoundsLimitsFromTransforms, BoundsLimits)
public:
    BoundsLimitsFromTransforms() = default;

    // The rectangle's lower-left corner.
    Ref<Transform> corner;
    Ref<Transform> oppositeCorner;
    EventSubscription<> refreshEvent;

    // Takes the collider's bounds when there is a collider, then listens to
    // `refreshEvent`.
    void Start() override;
    // Puts `corner` at local x 0, then spans `limits` from it to
    // `oppositeCorner`. Missing transforms throw NullReferenceError.
    void UpdateFromTransforms();
};

}  // namespace game
