// A decoration built in code from four curves: up to four bands stacked in
// depth (centre, lower, sheet and upper, one sub-mesh each), so that scenery
// is shaped from curves and numbers instead of modelled meshes. Its shaders
// read the tangent channel: x runs along the band, y marks the band's edges,
// z is a random number drawn at each build and w a shading factor.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "engine/core/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/camera/CurveShaderValues.h"
#include "game/framework/Common.h"
#include "game/world/environment/CurveMeshSettings.h"

namespace game {

class ProceduralCurveMesh : public MonoBehaviour, public ICurveShaderValues {
    ENGINE_OBJECT(ProceduralCurveMesh, MonoBehaviour)
public:
    // The most vertices one mesh may have, so that 16-bit indices name them all.
    static constexpr int kMaxVertices = 65535;

    // Of every band, centred on local x = 0.
    float width = 5.0f;
    // Base z of the bands.
    float depthOffset = -0.01f;
    // Builds only the centre band, with one material.
    bool singleMaterial = false;
    CurveMeshShading shading;
    CurveMeshCenterBand centerBand;
    CurveMeshUpperBand upperBand;
    CurveMeshSheet sheet;
    CurveMeshLowerBand lowerBand;
    AnimationCurve upperCurve;
    AnimationCurve sheetCurve;
    AnimationCurve centerCurve;
    AnimationCurve lowerCurve;
    CurveMeshShaders shaders;

    Ref<MeshFilter> meshFilter;
    Ref<Renderer> meshRenderer;
    std::vector<Material*> materials;
    std::optional<MaterialPropertyBlock> propertyBlock;
    float seedValue = 0.0f;

    void Start() override;
    void OnDestroy() override;

    // Builds the mesh anew, with a new seedValue. Counts that cannot make a
    // mesh, or a mesh past 16-bit indices, are logged and build nothing.
    void BuildMesh();
    void CreateMaterials();
    void ApplyPropertyBlock();
    void SetShaderFloatA(float value) override;
    void SetShaderFloatB(float value) override;

    // The vertices the present settings build.
    int64_t VertexCount() const;

private:
    void CacheComponents();
    bool CountsAreBuildable() const;
    void SetShaderFloat(int entry, float value);

    Ref<engine::Mesh> mesh_;
    std::vector<Ref<Material>> ownMaterials_;
};

}  // namespace game
