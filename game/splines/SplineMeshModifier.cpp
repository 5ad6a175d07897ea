/*
 * Gives the vertex and uv hooks their default pass-through and three variants: a shift against the
 * spline's normal, a scale by spline parameter, and a linear uv transform. None keeps state
 * between calls, so a result depends only on the arguments and the component's fields.
 */
#include "game/splines/SplineMeshModifier.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMesh.h"

namespace game {

Vector3 SplineMeshModifier::ModifyVertex(SplineMesh&, const Vector3& vertex, float) { return vertex; }

Vector2 SplineMeshModifier::ModifyUv(SplineMesh&, const Vector2& uv, float) { return uv; }

Vector3 SplineUpOffsetModifier::ModifyVertex(SplineMesh& mesh, const Vector3& vertex, float parameter) {
    // Instance ids tell whether the mesh sits on this very object; without a match or a spline the
    // vertex passes unchanged.
    if (mesh.gameObject()->GetInstanceID() != gameObject()->GetInstanceID() || !mesh.spline) return vertex;
    return vertex - mesh.spline->GetNormalToSpline(parameter) * offset;
}

Vector3 MappedScaleModifier::ModifyVertex(SplineMesh&, const Vector3& vertex, float parameter) {
    return vertex * scaleMapping.Map(parameter);
}

Vector2 SplineMeshUvModifier::ModifyUv(SplineMesh&, const Vector2& uv, float) {
    return {uvOffset.x + uv.x * uvScale.x, uvOffset.y + uv.y * uvScale.y};
}

ENGINE_REGISTER(SplineMeshModifier) {}

ENGINE_REGISTER(SplineUpOffsetModifier) { type.Field("offset", &SplineUpOffsetModifier::offset); }

ENGINE_REGISTER(MappedScaleModifier) {
    type.MenuPath("Scripts/Scale Modifier (using Map Float)")
        .Field("scaleMapping", &MappedScaleModifier::scaleMapping)
        .FormerNames({"range"});
}

ENGINE_REGISTER(SplineMeshUvModifier) {
    type.Field("uvOffset", &SplineMeshUvModifier::uvOffset).Field("uvScale", &SplineMeshUvModifier::uvScale);
}

}  // namespace game
