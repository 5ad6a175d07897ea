// What the two drag components of physical objects do alike: take the body a
// drag moves, find the child that marks where a grab takes hold, choose the
// grab point, and place the finger in the world at the body's depth.
#pragma once

#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"

namespace game {

struct DragBody {
    Ref<Rigidbody> body;
    // The body's own drag, put back at release; -1 for a body the drag added.
    float savedDrag = -1;
};

// The object's body, or a new weightless upright one with `dragDrag`.
DragBody TakeDragBody(GameObject& object, float dragDrag);

// The direct child named "DragPoint", or none.
Ref<Transform> FindDragPoint(const Transform& object);

// Where a grab takes hold: the pivot, the drag point, or the point hit,
// clamped into the two corners when both are set.
Vector3 GrabPoint(const Transform& object, bool anchorAtPivot, const Transform* dragPoint, Vector3 hit,
                  const Transform* cornerA, const Transform* cornerB);

// A screen point, clamped into the main camera's pixels, as a world point at
// the object's depth less `depthOffset`. Without a main camera it raises a
// null-reference failure naming `owner`.
Vector3 DragPointerToWorld(const Component& owner, Vector2 screenPoint, float depthOffset);

}  // namespace game
