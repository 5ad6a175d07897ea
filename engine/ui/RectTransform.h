// The rectangle of a UI object, placed relative to its parent's rectangle:
// anchors (normalised points of the parent's rectangle the corners follow),
// a pivot (normalised point of its own rectangle at the object's origin),
// the size beyond the anchors' span (sizeDelta) and the pivot's offset from
// the anchors' reference point (anchoredPosition).
//
// It sits beside the object's Transform, which stays the object's pose: the
// rect transform drives the Transform's local x and y from its fields at each
// layout (every frame, before UI ray casting and drawing, and in the queries
// below), keeping z, rotation and scale. A Transform moved directly (a
// cursor set to the mouse position) is taken back into anchoredPosition at
// the next layout. A root canvas drives its own rect transform from the
// screen or its camera.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class RectTransform : public Component {
    ENGINE_OBJECT(RectTransform, Component)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 pivot{0.5f, 0.5f};

    // In local coordinates: the pivot is the origin. Lays the chain up to
    // the root out first.
    Rect rect();
    // The same from the last layout, for drawing and ray casting, which run
    // right after their canvas has laid out its whole tree.
    Rect laidOutRect() const;
    // Corners of the rectangle (lower left, upper left, upper right, lower
    // right), in local or world coordinates.
    std::array<Vector3, 4> GetLocalCorners();
    std::array<Vector3, 4> GetWorldCorners();
    // World corners of laidOutRect().
    std::array<Vector3, 4> LaidOutWorldCorners() const;

    // The lower left and upper right corners relative to their anchors.
    Vector2 offsetMin();
    void set_offsetMin(const Vector2& value);
    Vector2 offsetMax();
    void set_offsetMax(const Vector2& value);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The parent's rect transform, or null at the root of a UI tree.
    RectTransform* parentRect() const;
    // Applies the fields of this rect transform and every one above it.
    void ForceUpdateRectTransforms();

    // For the canvas and the layout pass: applies this rect transform's
    // fields to its Transform, its parent's being applied already.
    void ApplyLayout();

private:
    Vector2 ParentSize() const;
    Vector2 AnchorReference() const;
    Vector2 Size() const;

    // The local x and y last written, to see a Transform moved directly.
    Vector2 applied_;
    bool hasApplied_ = false;
};

}  // namespace engine
