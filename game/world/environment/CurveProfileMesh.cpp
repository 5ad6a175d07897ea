/*
 * Builds one mesh of randomly scattered strips and two materials to draw it. Build caps the count,
 * makes the materials, samples the curves once, and then lets AddInstance append each strip to a
 * builder shared by the world. The random sequence is restarted from the seed before the scatter,
 * so the order of draws is part of the result. The mesh and the materials belong to the component,
 * which destroys them on rebuild and in OnDestroy.
 */
#include "game/world/environment/CurveProfileMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/MathSerializers.h"
#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "engine/render/Gizmos.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/framework/GameUtil.h"
#include "game/framework/ShaderIds.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/MeshBuilder.h"

namespace game {

namespace {

// Every CurveProfileMesh of a world fills this builder; it is not the one of
// ProceduralCurveMesh, whose meshes are far smaller.
struct CurveProfileMeshBuilder {
    MeshBuilder builder;
};

// Build and AddInstance both fetch the builder here and so write to the same one. Its contents
// last only until the next Build clears it, whichever component that belongs to.
MeshBuilder& SharedBuilder() { return World::current().Module<CurveProfileMeshBuilder>().builder; }

}  // namespace

void CurveProfileMesh::Start() { Build(); }

// Destroys just what Build created; the shaders and the band texture are references set from
// outside and stay alone.
void CurveProfileMesh::OnDestroy() {
    if (mesh_) Object::Destroy(mesh_.get());
    mesh_ = {};
    for (const Ref<Material>& material : ownMaterials_)
        if (material) Object::Destroy(material.get());
    ownMaterials_.clear();
}

// Overwrites the count field itself, so a count once lowered does not grow back when the segments
// are reduced. With 60 segments the limits are 64000 / 240 = 266 and 65535 / 244 = 268, so at most
// 266 strips remain. With 1 segment the second limit decides: 65535 / 8 = 8191.
void CurveProfileMesh::LimitCount() {
    const int n = band.segments;
    if (n <= 0) {
        count = 0;
        return;
    }
    // 64000 / (4 n) alone lets a strip of few segments (4 n + 4 vertices)
    // pass 16-bit indices: one segment would allow 16000 strips, 128000
    // vertices.
    count = std::min({count, 64000 / (4 * n), kMaxVertices / (4 * n + 4)});
}

void CurveProfileMesh::MakeMaterials() {
    for (const Ref<Material>& material : ownMaterials_)
        if (material) Object::Destroy(material.get());
    // The order matters: Build hands this list to the renderer, where entry 0 draws the front
    // layer and entry 1 the back layer.
    ownMaterials_ = {Ref(World::current().Create<Material>(shaderA.get())),
                     Ref(World::current().Create<Material>(shaderB.get()))};
    const auto id = [](int entry) { return ShaderIds::Get(entry); };
    const float shadingParams[] = {shading.param1, shading.param2, shading.param3, shading.param4,
                                   shading.param5, shading.param6, shading.param7, shading.param8};
    const float bandParams[] = {band.param1, band.param2, band.param3};
    for (const Ref<Material>& material : ownMaterials_) {
        if (band.texture) material->SetTexture(id(ShaderIds::BandTexture), band.texture.get());
        material->SetColor(id(ShaderIds::BandColor), band.color);
        material->SetColor(id(ShaderIds::DecorationTintA), tintA);
        material->SetColor(id(ShaderIds::DecorationTintB), tintB);
        // Relies on the eight shading entries in ShaderIds being consecutive, as the band entries
        // below must be too.
        for (int i = 0; i < 8; ++i) material->SetFloat(id(ShaderIds::ShadingParam0 + i), shadingParams[i]);
        for (int i = 0; i < 3; ++i) material->SetFloat(id(ShaderIds::BandParam0 + i), bandParams[i]);
    }
}

void CurveProfileMesh::Build() {
    LimitCount();
    auto* filter = GetComponent<MeshFilter>();
    auto* renderer = GetComponent<Renderer>();
    if (!filter || !renderer) {
        DebugLogger::LogError(GameUtil::Describe(this) + " needs a MeshFilter and a Renderer on its object", this);
        return;
    }
    const int n = band.segments;
    // Has to come before the sampling loop, which divides by n.
    if (n < 1) {
        DebugLogger::LogError(GameUtil::Describe(this) + " builds no strips: band.segments is " + std::to_string(n),
                              this);
        return;
    }
    MakeMaterials();
    renderer->sharedMaterials = ownMaterials_;

    // Restarts the engine's random sequence, which other code draws from as well. Each strip then
    // takes three numbers in a fixed order: shader seed, distribution, horizontal position. Adding
    // or reordering a draw changes the layout for every existing seed.
    engine::Random::InitState(seed);

    MeshBuilder& builder = SharedBuilder();
    builder.Clear();
    builder.SetSubMeshCount(2);
    // Each layer has n + 1 columns of a top and a bottom vertex, and there are two layers: 60
    // segments give 61 * 2 * 2 = 244 vertices per strip.
    const int vertices = (4 * n + 4) * count;
    builder.EnsureVertexCapacity(vertices);
    builder.EnsureTangentCapacity(vertices);
    builder.EnsureUvCapacity(vertices);
    builder.EnsureSubMeshTriangleCapacity(count * n * 6, 0);
    builder.EnsureSubMeshTriangleCapacity(count * n * 6, 1);

    t_.resize(size_t(n) + 1);
    a_.resize(t_.size());
    b_.resize(t_.size());
    e_.resize(t_.size());
    // The profiles are the same for every strip, so the curves are evaluated once per column here.
    // The last array holds the distance from the middle: 1 at both ends, 0 at the center, 0.5 at t
    // = 0.25.
    for (int j = 0; j <= n; ++j) {
        t_[size_t(j)] = float(j) / float(n);
        a_[size_t(j)] = profileCurve.Evaluate(t_[size_t(j)]);
        b_[size_t(j)] = hangCurve.Evaluate(t_[size_t(j)]);
        e_[size_t(j)] = std::abs(2.0f * t_[size_t(j)] - 1.0f);
    }

    Transform* own = transform();
    for (int i = 0; i < count; ++i) {
        seedValue_ = engine::Random::value() * 99.9f;
        const float s = distributionCurve.Evaluate(engine::Random::Range(0.0f, 1.0f));
        // The placement value s maps 0 to 1 onto the height of the area: with a height of 40, s =
        // 0.75 gives y = 10.
        const Vector3 local(engine::Random::Range(-area.x / 2.0f, area.x / 2.0f), area.y * (s - 0.5f), 0.0f);
        AddInstance(own->TransformPoint(local), s);
    }

    if (mesh_) Object::Destroy(mesh_.get());
    mesh_ = Ref(builder.CreateMesh("Curve Profile Mesh"));
    mesh_->RecalculateBounds();
    mesh_->UploadMeshData(true);
    filter->sharedMesh = mesh_;
    // The vertices are in world space already.
    own->set_rotation(Quaternion::identity());
    // The transform may be reset only now, because the loop above still needed it to place the
    // strips in the world.
    own->set_position(Vector3::zero());
}

// Appends both layers of one strip. The vertices take x and z from p but keep y around 0; the
// strip's height p.y goes into the texture coordinates, next to the size read from sizeCurve at s.
void CurveProfileMesh::AddInstance(const Vector3& p, float s) {
    MeshBuilder& builder = SharedBuilder();
    const int n = band.segments;
    const Vector2 placement(sizeCurve.Evaluate(s), p.y);
    const float h = band.height;
    const auto addLayer = [&](int subMesh, auto&& top, auto&& bottom, float z) {
        for (int j = 0; j <= n; ++j) {
            const float x = p.x - width / 2.0f + float(j) * width / float(n);
            const size_t k = size_t(j);
            builder.vertices.emplace_back(x, top(k), z);
            // The tangent carries shader data, not a direction: position along the strip, 1 for
            // top or 0 for bottom, the strip's random value, and the distance from the middle.
            builder.tangents.emplace_back(t_[k], 1.0f, seedValue_, e_[k]);
            builder.vertices.emplace_back(x, bottom(k), z);
            builder.tangents.emplace_back(t_[k], 0.0f, seedValue_, e_[k]);
            builder.uv.push_back(placement);
            builder.uv.push_back(placement);
            // The first column has no column to its left to form a quad with.
            if (j == 0) continue;
            // In an empty builder, the second column gives a1 = 2, b1 = 3, a0 = 0 and b0 = 1,
            // hence the triangles (0, 2, 1) and (2, 3, 1).
            const int a1 = int(builder.vertices.size()) - 2, b1 = a1 + 1, a0 = a1 - 2, b0 = a1 - 1;
            builder.AddSubMeshTriangle(a0, a1, b0, subMesh);
            builder.AddSubMeshTriangle(a1, b1, b0, subMesh);
        }
    };
    addLayer(
        0, [&](size_t k) { return a_[k] * h / 2.0f; }, [&](size_t k) { return -a_[k] * h / 2.0f; }, p.z);
    // The back layer starts at the middle line of the front strip and hangs down from there,
    // shifted in z by layerGap so that the two do not coincide.
    addLayer(
        1, [](size_t) { return 0.0f; }, [&](size_t k) { return -b_[k] * hangScale; }, p.z + layerGap);
}

// Drawn in local space, so the box marks the scatter area before Build; afterwards it sits at the
// origin with the object.
void CurveProfileMesh::OnDrawGizmos() {
    Gizmos::set_matrix(transform()->localToWorldMatrix());
    Gizmos::set_color(gizmoColor);
    Gizmos::DrawCube(Vector3::zero(), Vector3(area.x, area.y, 0.001f));
}

ENGINE_REGISTER(CurveProfileMesh) {
    type.Field("width", &CurveProfileMesh::width)
        .Field("shading", &CurveProfileMesh::shading)
        .Field("band", &CurveProfileMesh::band)
        .Field("profileCurve", &CurveProfileMesh::profileCurve)
        .Field("hangScale", &CurveProfileMesh::hangScale)
        .Field("hangCurve", &CurveProfileMesh::hangCurve)
        .Field("layerGap", &CurveProfileMesh::layerGap)
        .Field("tintA", &CurveProfileMesh::tintA)
        .Field("tintB", &CurveProfileMesh::tintB)
        .Field("sizeCurve", &CurveProfileMesh::sizeCurve)
        .Field("distributionCurve", &CurveProfileMesh::distributionCurve)
        .Field("shaderA", &CurveProfileMesh::shaderA)
        .Field("shaderB", &CurveProfileMesh::shaderB)
        .Field("area", &CurveProfileMesh::area)
        .Field("count", &CurveProfileMesh::count)
        .Field("seed", &CurveProfileMesh::seed)
        .Field("gizmoColor", &CurveProfileMesh::gizmoColor)
        .Method("LimitCount", &CurveProfileMesh::LimitCount)
        .Method("Build", &CurveProfileMesh::Build);
}

}  // namespace game
