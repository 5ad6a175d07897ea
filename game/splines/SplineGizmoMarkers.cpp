/*
 * Draws two editor markers, a wire sphere at an object and a cube on a spline, and registers their
 * fields with the engine.
 */
#include "game/splines/SplineGizmoMarkers.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"
#include "game/splines/Spline.h"

namespace game {

void GizmoIconMarker::OnDrawGizmos() { Gizmos::DrawWireSphere(transform()->position(), 0.25f); }

void SplinePositionGizmo::Start() { spline = Ref(GetComponent<game::Spline>()); }

void SplinePositionGizmo::OnDrawGizmos() {
    // The handle stays empty until something sets it, normally Start, so an earlier gizmo pass
    // draws no cube.
    if (!spline) return;
    Gizmos::set_color(Color::cyan());
    Gizmos::DrawCube(spline->GetPositionOnSpline(parameter), Vector3::one());
}

ENGINE_REGISTER(GizmoIconMarker) { type.Field("iconName", &GizmoIconMarker::iconName); }

ENGINE_REGISTER(SplinePositionGizmo) {
    type.Require<game::Spline>()
        .Field("parameter", &SplinePositionGizmo::parameter)
        .Range(0, 1)
        .Field("spline", &SplinePositionGizmo::spline)
        .RuntimeState();
}

}  // namespace game
