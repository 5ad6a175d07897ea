// Vertex hooks of a spline mesh. A SplineMesh collects every modifier on its
// object and the object's children at each rebuild and hands each bent vertex
// through them in the engine's component order, each one receiving the
// previous one's result.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/Mapping.h"

namespace game {

class SplineMesh;

class SplineMeshModifier : public MonoBehaviour {
    ENGINE_OBJECT(SplineMeshModifier, MonoBehaviour)
public:
    SplineMeshModifier() = default;

    // `vertex` is in the base mesh's frame after scaling (z is 0 for the
    // first modifier); `parameter` is the vertex's spline parameter.
    virtual Vector3 ModifyVertex(SplineMesh& mesh, const Vector3& vertex, float parameter);
    // Spline meshes do not call it: it serves other mesh generators.
    virtual Vector2 ModifyUv(SplineMesh& mesh, const Vector2& uv, float parameter);
};

// Lifts the mesh of its own object away from the spline: against the
// spline's normal by `offset`. Meshes on parent objects that find it among
// their children are left alone.
class SplineUpOffsetModifier : public SplineMeshModifier {
    ENGINE_OBJECT(SplineUpOffsetModifier, SplineMeshModifier)
public:
    SplineUpOffsetModifier() = default;

    float offset = 0.0f;

    Vector3 ModifyVertex(SplineMesh& mesh, const Vector3& vertex, float parameter) override;
};

// Scales each vertex by the mapped spline parameter: by default from 1 at
// the start to 2 at the end.
class MappedScaleModifier : public SplineMeshModifier {
    ENGINE_OBJECT(MappedScaleModifier, SplineMeshModifier)
public:
    MappedScaleModifier() = default;

    Mapping scaleMapping{0.0f, 1.0f, 1.0f, 2.0f};

    Vector3 ModifyVertex(SplineMesh& mesh, const Vector3& vertex, float parameter) override;
};

class SplineMeshUvModifier : public SplineMeshModifier {
    ENGINE_OBJECT(SplineMeshUvModifier, SplineMeshModifier)
public:
    SplineMeshUvModifier() = default;

    Vector2 uvOffset{0.0f, 0.0f};
    Vector2 uvScale{1.0f, 1.0f};

    Vector2 ModifyUv(SplineMesh& mesh, const Vector2& uv, float parameter) override;
};

}  // namespace game
