/*
 * Draws the marker's area as a filled box in the editor view, moved by the offset and one unit
 * deep, using the object's position but not its rotation or scale.
 */
#include "game/world/environment/WaterMarker.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"

namespace game {

void WaterMarker::OnDrawGizmos() {
    Gizmos::set_color(gizmoColor);
    const Vector3 p = transform()->position();
    Gizmos::DrawCube(Vector3(p.x + offset.x, p.y + offset.y, p.z), Vector3(scale.x, scale.y, 1));
}

ENGINE_REGISTER(WaterMarker) {
    type.Field("offset", &WaterMarker::offset)
        .Field("scale", &WaterMarker::scale)
        .Field("gizmoColor", &WaterMarker::gizmoColor);
}

}  // namespace game
