/*
 * Works out a UI object's size and position from its anchors, its pivot and its parent's
 * rectangle. Sizes are not stored: Size climbs through the parents on each call. Positions go into
 * the Transform through ApplyLayout, which ForceUpdateRectTransforms runs from the root down. The
 * queries rect, GetLocalCorners and GetWorldCorners and the offset setters start with that pass,
 * while laidOutRect and LaidOutWorldCorners rely on an earlier one.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Tooltip("Normalised point of the parent's rectangle the lower left corner follows")
        .Field("anchorMax", &RectTransform::anchorMax)
        .Tooltip("Normalised point of the parent's rectangle the upper right corner follows")
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Tooltip("The pivot's offset from the anchors' reference point, in pixels")
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Tooltip("The size beyond the span of the anchors")
        .Field("pivot", &RectTransform::pivot)
        .Tooltip("Normalised point of the rectangle at the object's origin")
        .Method("ForceUpdateRectTransforms", &RectTransform::ForceUpdateRectTransforms);
}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform()->parent();
    // A parent without a RectTransform also ends the chain, even if there are rect transforms
    // further up.
    return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::ParentSize() const {
    RectTransform* p = parentRect();
    return p ? p->Size() : Vector2::zero();
}

Vector2 RectTransform::Size() const {
    Vector2 span = anchorMax - anchorMin;
    Vector2 parent = ParentSize();
    // With anchors 0 and 1 across a parent 800 wide, a sizeDelta.x of -20 gives 780. When the
    // anchors coincide, or there is no parent rectangle, sizeDelta is the whole size.
    return sizeDelta + Vector2(span.x * parent.x, span.y * parent.y);
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return Vector2::zero();
    Vector2 size = p->Size();
    // The pivot picks a point between the two anchors. With anchors 0 and 1, pivot 0.25 and a
    // parent 800 wide with pivot 0.5, x is 0.25 and the reference 800 * (0.25 - 0.5) = -200.
    Vector2 at = anchorMin + Vector2((anchorMax.x - anchorMin.x) * pivot.x, (anchorMax.y - anchorMin.y) * pivot.y);
    // The parent's rectangle starts at minus its pivot.
    return Vector2(size.x * (at.x - p->pivot.x), size.y * (at.y - p->pivot.y));
}

// On the first call the fields win and replace the Transform's x and y. Later, a Transform that
// differs from applied_ wins instead, even over an anchoredPosition set since the last layout.
void RectTransform::ApplyLayout() {
    Transform* t = transform();
    Vector3 local = t->localPosition();
    Vector2 reference = AnchorReference();
    // Exact comparison on purpose: any write by someone else counts as a move.
    if (hasApplied_ && (local.x != applied_.x || local.y != applied_.y))
        anchoredPosition = Vector2(local.x, local.y) - reference;
    Vector2 wanted = reference + anchoredPosition;
    if (!hasApplied_ || wanted.x != local.x || wanted.y != local.y)
        t->set_localPosition(Vector3(wanted.x, wanted.y, local.z));
    // Stored even when the Transform was not written, as the next call compares against the
    // position settled here.
    applied_ = wanted;
    hasApplied_ = true;
}

void RectTransform::ForceUpdateRectTransforms() {
    // Runs from this rect transform to the root and holds at least this one, so back() below is
    // valid.
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    // A root canvas sizes the top of the chain from what it covers.
    if (auto* canvas = chain.back()->GetComponent<Canvas>()) canvas->PlaceRoot();
    // Reversed, so that a parent is applied before its children.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout();
}

Rect RectTransform::rect() {
    ForceUpdateRectTransforms();
    return laidOutRect();
}

Rect RectTransform::laidOutRect() const {
    Vector2 size = Size();
    // A 100 x 40 rectangle with pivot (0.5, 0) starts at (-50, 0). The size comes from the fields
    // as they are now; only the Transform may lag behind them.
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

namespace {
std::array<Vector3, 4> CornersOf(const Rect& r) {
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}
}  // namespace

std::array<Vector3, 4> RectTransform::GetLocalCorners() { return CornersOf(rect()); }

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    ForceUpdateRectTransforms();
    return LaidOutWorldCorners();
}

std::array<Vector3, 4> RectTransform::LaidOutWorldCorners() const {
    auto corners = CornersOf(laidOutRect());
    for (Vector3& c : corners) c = transform()->TransformPoint(c);
    return corners;
}

Vector2 RectTransform::offsetMin() { return anchoredPosition - Vector2(sizeDelta.x * pivot.x, sizeDelta.y * pivot.y); }

Vector2 RectTransform::offsetMax() {
    return anchoredPosition + Vector2(sizeDelta.x * (1.0f - pivot.x), sizeDelta.y * (1.0f - pivot.y));
}

void RectTransform::set_offsetMin(const Vector2& value) {
    // Takes a directly moved Transform into anchoredPosition first; otherwise the offset would be
    // read from the old position.
    ForceUpdateRectTransforms();
    Vector2 change = value - offsetMin();
    sizeDelta -= change;
    // Moving the pivot by the rest of the change holds the opposite corner still. From offsets -40
    // and 60, setting -20 gives sizeDelta 80 and anchoredPosition 20, and offsetMax stays 60. The
    // Transform follows at the next layout.
    anchoredPosition += Vector2(change.x * (1.0f - pivot.x), change.y * (1.0f - pivot.y));
}

void RectTransform::set_offsetMax(const Vector2& value) {
    ForceUpdateRectTransforms();
    Vector2 change = value - offsetMax();
    sizeDelta += change;
    // The mirror case: the pivot takes its own share of the change, which leaves offsetMin as it
    // was.
    anchoredPosition += Vector2(change.x * pivot.x, change.y * pivot.y);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = int(axis);
    Vector2 parent = ParentSize();
    // The anchors' span already counts towards the size, so only the remainder goes into
    // sizeDelta: 300 wanted over a span of 800 stores -500.
    float span = i == 0 ? (anchorMax.x - anchorMin.x) * parent.x : (anchorMax.y - anchorMin.y) * parent.y;
    if (i == 0)
        sizeDelta.x = size - span;
    else
        sizeDelta.y = size - span;
}

}  // namespace engine
