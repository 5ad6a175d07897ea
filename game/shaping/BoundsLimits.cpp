/*
 * Takes a rectangle from a collider or from two marker transforms and measures positions against
 * it: whether a height is outside, where a position has to move, how high the transform sits. The
 * tests and clamps read `limits` as it stands, so it must hold authored or computed values first.
 * The clamps change x and y and pass z through.
 */
#include "game/shaping/BoundsLimits.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"

namespace game {

void BoundsLimits::CalculateFromBounds() {
    auto* collider = GetComponent<Collider>();
    // Stored ahead of the null check, so a failed call does not leave an earlier collider here.
    boundsSource = engine::Ref(collider);
    if (!collider) throw NullReferenceError(GameUtil::Describe(this) + " has no collider to take its limits from");
    const Bounds bounds = collider->bounds();
    // Rect takes a corner and a size: a box from (-2, 1) to (4, 5) becomes Rect(-2, 1, 6, 4).
    limits = Rect(bounds.min().x, bounds.min().y, bounds.size().x, bounds.size().y);
    collider->set_enabled(false);
}

// Strict comparisons: a height exactly on an edge counts as inside, although ClampVertically would
// still move it by the margin.
bool BoundsLimits::IsOutsideVertically(float y) const { return y < limits.yMin() || y > limits.yMax(); }

// The margin applies only to positions on or past an edge. With y limits 0 to 10 and margin 0.5,
// -3 becomes 0.5 and 10 becomes 9.5, but 9.8 stays 9.8.
Vector3 BoundsLimits::ClampVertically(Vector3 position, float margin) const {
    if (limits.yMin() >= position.y)
        position.y = limits.yMin() + margin;
    else if (position.y >= limits.yMax())
        position.y = limits.yMax() - margin;
    return position;
}

Vector3 BoundsLimits::ClampHorizontally(Vector3 position, float margin) const {
    if (limits.xMin() >= position.x)
        position.x = limits.xMin() + margin;
    else if (position.x >= limits.xMax())
        position.x = limits.xMax() - margin;
    return position;
}

// With x limits 0 to 1 and margin 2, x = -1 first becomes 2 and then -1; ClampHorizontally would
// stop at 2.
Vector3 BoundsLimits::Clamp(Vector3 position, float margin) const {
    // Each bound on its own, in this order: with a margin wider than the
    // rectangle the later bound wins.
    if (limits.xMin() >= position.x) position.x = limits.xMin() + margin;
    if (limits.yMin() >= position.y) position.y = limits.yMin() + margin;
    if (limits.xMax() <= position.x) position.x = limits.xMax() - margin;
    if (limits.yMax() <= position.y) position.y = limits.yMax() - margin;
    return position;
}

float BoundsLimits::GetNormalizedHeight() const {
    return Mathf::InverseLerp(limits.yMin(), limits.yMax(), transform()->position().y);
}

float BoundsLimits::GetDistanceFromCenter() const {
    const float y = transform()->position().y;
    const float centre = limits.center().y;
    // The lower half interpolates downwards from the centre, so both halves grow outwards: with
    // limits 0 to 10, heights 2 and 8 both give 0.6.
    return y > centre ? Mathf::InverseLerp(centre, limits.yMax(), y) : Mathf::InverseLerp(centre, limits.yMin(), y);
}

float BoundsLimits::GetHeightRange() const { return limits.yMax() - limits.yMin(); }

void BoundsLimits::SetPosition(const Vector3& position) {
    transform()->set_position(position);
    // Raised after the transform is set, so listeners read the new position.
    RaiseMoved();
}

void BoundsLimits::RaiseMoved() { moved.Invoke(); }

void BoundsLimitsFromTransforms::Start() {
    // Without a collider the authored limits stay, and the listener is still
    // bound.
    if (GetComponent<Collider>()) CalculateFromBounds();
    refreshEvent.SetListener(Action<>(this, &BoundsLimitsFromTransforms::UpdateFromTransforms));
}

void BoundsLimitsFromTransforms::UpdateFromTransforms() {
    if (!corner || !oppositeCorner)
        throw NullReferenceError(GameUtil::Describe(this) + " needs both corner transforms");
    Vector3 local = corner->localPosition();
    local.x = 0.0f;
    corner->set_localPosition(local);
    // Read after the local x was reset, so the rectangle starts from the corrected corner.
    const Vector3 from = corner->position();
    const Vector3 span = oppositeCorner->position() - from;
    // The size is a signed difference, so `corner` has to be the lower-left one: (1, 2) and (5, 8)
    // give Rect(1, 2, 4, 6).
    limits = Rect(from.x, from.y, span.x, span.y);
}

ENGINE_REGISTER(BoundsLimits) {
    type.Field("boundsSource", &BoundsLimits::boundsSource)
        .Hidden()
        .Field("limits", &BoundsLimits::limits)
        .Field("limitPosition", &BoundsLimits::limitPosition)
        .RuntimeState()
        .Hidden()
        .Field("snapStart", &BoundsLimits::snapStart)
        .RuntimeState()
        .Hidden()
        .Field("snapOffset", &BoundsLimits::snapOffset)
        .RuntimeState()
        .Hidden()
        .Field("targetPosition", &BoundsLimits::targetPosition)
        .RuntimeState()
        .Hidden()
        .Field("moved", &BoundsLimits::moved)
        .Method("CalculateFromBounds", &BoundsLimits::CalculateFromBounds)
        .Button("CalculateFromBounds")
        .Method("RaiseMoved", &BoundsLimits::RaiseMoved);
}

ENGINE_REGISTER(BoundsLimitsFromTransforms) {
    type.Field("corner", &BoundsLimitsFromTransforms::corner)
        .Field("oppositeCorner", &BoundsLimitsFromTransforms::oppositeCorner)
        .Field("refreshEvent", &BoundsLimitsFromTransforms::refreshEvent)
        .Method("UpdateFromTransforms", &BoundsLimitsFromTransforms::UpdateFromTransforms);
}

}  // namespace game
