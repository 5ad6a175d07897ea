/*
 * Sets the gizmo colour before drawing, because DrawSphere takes none, and reads the transform
 * afresh on each draw, so the sphere follows the object.
 */
#include "game/framework/PositionMarker.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"

namespace game {

void PositionMarker::OnDrawGizmos() {
    Gizmos::set_color(color);
    Gizmos::DrawSphere(transform()->position(), radius);
}

ENGINE_REGISTER(PositionMarker) {
    type.Field("color", &PositionMarker::color).Field("radius", &PositionMarker::radius);
}

}  // namespace game
