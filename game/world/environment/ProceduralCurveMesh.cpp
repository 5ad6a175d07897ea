/*
 * Generates a decoration mesh from curve-shaped bands and a tilted sheet, and passes its look to
 * the renderer through a property block. Start caches the components, creates the block, builds
 * the mesh and applies the settings, in that order. BuildMesh checks the counts, fills the builder
 * shared by the world part by part and swaps the finished mesh in. The sub-mesh numbers tie
 * geometry to materials: 0 is the centre band, 1 the lower band, 2 the sheet and 3 the upper band;
 * with singleMaterial only the centre band exists.
 */
#include "game/world/environment/ProceduralCurveMesh.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/MathSerializers.h"
#include "engine/core/World.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "game/framework/GameUtil.h"
#include "game/framework/ShaderIds.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/MeshBuilder.h"

namespace game {

namespace {

// Every ProceduralCurveMesh of a world fills this one builder, so that its
// lists grow once for the largest decoration and are reused after.
struct ProceduralCurveMeshBuilder {
    MeshBuilder builder;
};

// The builder still holds the previous user's data, so a build has to clear it first and finish
// before another one starts.
MeshBuilder& SharedBuilder() { return World::current().Module<ProceduralCurveMeshBuilder>().builder; }

// Upper spans from y = 0 to the curve times the height, Lower from minus the height to minus the
// curve times the height. Center lies evenly about y = 0, with the curve times the height as its
// full thickness.
enum class BandKind { Upper, Lower, Center };

// The curve is held by reference, so a shape must not outlive the component whose curve it names.
struct BandShape {
    BandKind kind;
    int segments;
    float height;
    const AnimationCurve& curve;
    float z;
    int subMesh;
};

// `shadingFactor` carries the last w written: the lower band writes none of
// its own and keeps the one the sheet left.
void AddBand(MeshBuilder& builder, const BandShape& band, float width, float seedValue, float& shadingFactor) {
    // n segments need n + 1 columns of two vertices. n is a divisor below, so it must be at least
    // 1, which CountsAreBuildable ensures.
    const int n = band.segments;
    const float x0 = -width / 2.0f;
    const float step = width / float(n);
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        const float x = x0 + step * float(i);
        const float f = band.curve.Evaluate(t);
        const float h = band.height;
        // Taken before this column's vertices are added: p is the previous column, q the current
        // one. With 4 vertices present, p0 and p1 are 2 and 3, q0 and q1 are 4 and 5. In the first
        // column p does not belong to this band, and the loop continues before using it.
        const int p0 = int(builder.vertices.size()) - 2, p1 = p0 + 1, q0 = p0 + 2, q1 = p0 + 3;
        // 1 at both ends of the band and 0 in its middle.
        if (band.kind != BandKind::Lower) shadingFactor = std::abs(2.0f * t - 1.0f);
        switch (band.kind) {
            case BandKind::Upper:
                builder.vertices.emplace_back(x, f * h, band.z);
                // The tangents carry shader data rather than directions: x is the place along the
                // band, y the side across it, z the seed of this build and w the shading factor.
                builder.tangents.emplace_back(t, 0.0f, seedValue, shadingFactor);
                builder.vertices.emplace_back(x, 0.0f, band.z);
                builder.tangents.emplace_back(t, 1.0f, seedValue, shadingFactor);
                break;
            case BandKind::Lower:
                builder.vertices.emplace_back(x, -h, band.z);
                builder.tangents.emplace_back(t, 1.0f, seedValue, shadingFactor);
                builder.vertices.emplace_back(x, -f * h, band.z);
                builder.tangents.emplace_back(t, 0.0f, seedValue, shadingFactor);
                break;
            case BandKind::Center:
                builder.vertices.emplace_back(x, f * h / 2.0f, band.z);
                builder.tangents.emplace_back(t, 1.0f, seedValue, shadingFactor);
                builder.vertices.emplace_back(x, -f * h / 2.0f, band.z);
                builder.tangents.emplace_back(t, 0.0f, seedValue, shadingFactor);
                break;
        }
        if (i == 0) continue;
        // For curve values between 0 and 1 the lower band writes its bottom vertex first, the
        // other kinds their top one. The triangle order is swapped to match, so that all bands
        // face the same way.
        if (band.kind == BandKind::Lower) {
            builder.AddSubMeshTriangle(p0, p1, q0, band.subMesh);
            builder.AddSubMeshTriangle(q0, p1, q1, band.subMesh);
        } else {
            builder.AddSubMeshTriangle(p0, q0, p1, band.subMesh);
            builder.AddSubMeshTriangle(q0, q1, p1, band.subMesh);
        }
    }
}

// The curve does not shape the sheet: per column it sets how far up the
// shading factor reaches.
void AddSheet(MeshBuilder& builder, const CurveMeshSheet& sheet, const AnimationCurve& curve, float baseZ,
              float seedValue, float& shadingFactor) {
    const int columns = sheet.columns, rows = sheet.rows;
    const float length = sheet.offset.y;
    const float reach = length + sheet.extraLength;
    // Triangle indices count from the start of the whole mesh, and the upper band may already have
    // added vertices.
    const int first = int(builder.vertices.size());
    for (int i = 0; i <= columns; ++i) {
        const float t = float(i) / float(columns);
        const float f = curve.Evaluate(t);
        for (int j = 0; j < rows; ++j) {
            // h runs from 0 in the first row to 1 in the last, so fewer than two rows would divide
            // by zero.
            const float h = float(j) / float(rows - 1);
            const float x = sheet.width / float(columns) * float(i) + sheet.offset.x - sheet.width / 2.0f +
                            h * sheet.lean * sheet.extraLength;
            // The sheet starts at offset.y and ends at the full reach turned by the angle, in
            // radians. With offset.y 2, extraLength 1 and angle 0, y goes from 2 to 3 and z from
            // baseZ to 0.
            const float y = Mathf::LerpUnclamped(length, std::cos(sheet.angle) * reach, h);
            const float z = Mathf::LerpUnclamped(baseZ, std::sin(sheet.angle) * reach, h);
            // With a curve value of 0.5, the row at h = 0.25 gets 0.5 and the factor reaches 1 at
            // h = 0.5. A curve value of zero or less leaves no range to measure in, so the whole
            // column gets 1.
            shadingFactor = f > 0.0f ? Mathf::InverseLerp(0.0f, f, h) : 1.0f;
            builder.vertices.emplace_back(x, y, z);
            builder.tangents.emplace_back(sheet.flip ? 1.0f - t : t, Mathf::LerpUnclamped(sheet.vStart, 1.0f, h),
                                          seedValue, shadingFactor);
            // A cell is closed once its upper right vertex exists. Vertices are stored column by
            // column: with 3 rows, column 1 and row 1 give v = first + 4, joined with first + 3,
            // first + 1 and first.
            if (i >= 1 && j >= 1) {
                const int v = first + i * rows + j;
                builder.AddSubMeshTriangle(v - 1, v, v - rows, 2);
                builder.AddSubMeshTriangle(v - 1, v - rows, v - rows - 1, 2);
            }
        }
    }
}

}  // namespace

// ApplyPropertyBlock returns early without a cached renderer or a property block, so both have to
// be set up before it.
void ProceduralCurveMesh::Start() {
    CacheComponents();
    propertyBlock.emplace();
    BuildMesh();
    ApplyPropertyBlock();
}

// Destroys what this component created itself: the current mesh and the materials in
// ownMaterials_. Entries of materials taken from the renderer are not destroyed here.
void ProceduralCurveMesh::OnDestroy() {
    if (mesh_) Object::Destroy(mesh_.get());
    mesh_ = {};
    for (const Ref<Material>& material : ownMaterials_)
        if (material) Object::Destroy(material.get());
    ownMaterials_.clear();
}

void ProceduralCurveMesh::CacheComponents() {
    // The filter doubles as the sign that caching is done; while none is found, each call searches
    // again.
    if (meshFilter) return;
    meshFilter = Ref(GetComponent<MeshFilter>());
    meshRenderer = Ref(GetComponent<Renderer>());
    if (meshRenderer) materials = meshRenderer->materials();
    SetShaderFloatA(0.0f);
    SetShaderFloatB(1.0f);
}

// Has to agree with what AddBand and AddSheet emit, since it sizes the buffers and decides whether
// the mesh is allowed. A band of 10 segments counts 22 vertices, a sheet of 4 columns and 3 rows
// counts 15. An upper band without segments adds nothing.
int64_t ProceduralCurveMesh::VertexCount() const {
    // In 64 bits, so that huge counts in a scene are refused rather than wrapped.
    const auto band = [](int segments) { return (int64_t(segments) + 1) * 2; };
    int64_t count = band(centerBand.segments);
    if (singleMaterial) return count;
    if (upperBand.segments > 0) count += band(upperBand.segments);
    return count + (int64_t(sheet.columns) + 1) * sheet.rows + band(lowerBand.segments);
}

// The minimums come from the divisions in AddBand and AddSheet: segments, columns and rows - 1
// must not be zero. Only the upper band may have 0 segments, which leaves it out. With
// singleMaterial the other parts are not checked, as they are not built. The first fault found is
// the one logged.
bool ProceduralCurveMesh::CountsAreBuildable() const {
    std::string fault;
    if (centerBand.segments < 1)
        fault = "centerBand.segments is " + std::to_string(centerBand.segments);
    else if (!singleMaterial && lowerBand.segments < 1)
        fault = "lowerBand.segments is " + std::to_string(lowerBand.segments);
    else if (!singleMaterial && upperBand.segments < 0)
        fault = "upperBand.segments is " + std::to_string(upperBand.segments);
    else if (!singleMaterial && sheet.columns < 1)
        fault = "sheet.columns is " + std::to_string(sheet.columns);
    else if (!singleMaterial && sheet.rows < 2)
        fault = "sheet.rows is " + std::to_string(sheet.rows);
    else if (VertexCount() > kMaxVertices)
        fault = std::to_string(VertexCount()) + " vertices are more than 16-bit indices reach";
    if (fault.empty()) return true;
    DebugLogger::LogError(GameUtil::Describe(this) + " builds no mesh: " + fault, this);
    return false;
}

void ProceduralCurveMesh::BuildMesh() {
    // Callers outside Start (the shader drivers, tests) find the filter too.
    CacheComponents();
    // Leaving here, before the builder or mesh_ is touched, keeps an earlier mesh on display.
    if (!CountsAreBuildable()) return;
    // Drawn anew for each build and written into every vertex, so a rebuild with equal settings
    // still gives the shader a different seed.
    seedValue = engine::Random::value() * 99.9f;
    MeshBuilder& builder = SharedBuilder();
    builder.Clear();
    builder.SetSubMeshCount(singleMaterial ? 1 : 4);
    // The narrowing fits, because the count has just been checked against kMaxVertices.
    const int vertexCount = int(VertexCount());
    builder.EnsureVertexCapacity(vertexCount);
    builder.EnsureTangentCapacity(vertexCount);
    const int bandSegments = centerBand.segments + lowerBand.segments;
    builder.EnsureSubMeshTriangleCapacity(bandSegments * 3, 0);
    if (!singleMaterial) builder.EnsureSubMeshTriangleCapacity(bandSegments * 3, 1);

    float shadingFactor = 0.0f;
    if (!singleMaterial) {
        // Each part has its own small depth step: with depthOffset 0 the centre band lies at z
        // -0.002, the sheet starts at -0.001, the lower band lies at 0.001 and the upper at 0.01.
        // Equal depths would let overlapping parts flicker.
        if (upperBand.segments > 0)
            AddBand(builder,
                    {BandKind::Upper, upperBand.segments, upperBand.height, upperCurve, depthOffset + 0.01f, 3}, width,
                    seedValue, shadingFactor);
        AddSheet(builder, sheet, sheetCurve, depthOffset - 0.001f, seedValue, shadingFactor);
        // Must follow the sheet directly, because it takes over the shading factor of the sheet's
        // last vertex, in the last column and top row.
        AddBand(builder, {BandKind::Lower, lowerBand.segments, lowerBand.height, lowerCurve, depthOffset + 0.001f, 1},
                width, seedValue, shadingFactor);
    }
    AddBand(builder, {BandKind::Center, centerBand.segments, centerBand.height, centerCurve, depthOffset - 0.002f, 0},
            width, seedValue, shadingFactor);

    // Each build is a new mesh: the previous one goes.
    if (mesh_) Object::Destroy(mesh_.get());
    mesh_ = Ref(builder.CreateMesh("Procedural Curve Mesh"));
    if (meshFilter) meshFilter->sharedMesh = mesh_;
    mesh_->UploadMeshData(true);
}

// Can be called again: the materials of the previous call are destroyed first. ownMaterials_ keeps
// the new ones for later destruction, while materials lists the same objects for use.
void ProceduralCurveMesh::CreateMaterials() {
    for (const Ref<Material>& material : ownMaterials_)
        if (material) Object::Destroy(material.get());
    ownMaterials_.clear();
    materials.clear();
    // The position in this array is the sub-mesh number, so the order must match the numbers
    // BuildMesh passes on.
    const Ref<Shader> bySubMesh[] = {shaders.shader0, shaders.shader1, shaders.shader2, shaders.shader3};
    const int count = singleMaterial ? 1 : 4;
    for (int i = 0; i < count; ++i) {
        ownMaterials_.push_back(Ref(World::current().Create<Material>(bySubMesh[i].get())));
        materials.push_back(ownMaterials_.back().get());
    }
    if (meshRenderer) meshRenderer->sharedMaterials = ownMaterials_;
    ApplyPropertyBlock();
}

void ProceduralCurveMesh::ApplyPropertyBlock() {
    if (materials.empty() || !meshRenderer || !propertyBlock) return;
    MaterialPropertyBlock& block = *propertyBlock;
    // Starting from the renderer's current block keeps values that are not set below, such as the
    // two decoration floats.
    meshRenderer->GetPropertyBlock(block);
    const auto id = [](int entry) { return ShaderIds::Get(entry); };
    // A missing texture is skipped, so the block keeps whatever texture it had; colours are
    // written regardless.
    if (centerBand.texture) block.SetTexture(id(ShaderIds::BandTexture), centerBand.texture.get());
    block.SetColor(id(ShaderIds::BandColor), centerBand.color);
    if (!singleMaterial) {
        if (sheet.texture) block.SetTexture(id(ShaderIds::SheetTexture), sheet.texture.get());
        block.SetColor(id(ShaderIds::SheetColor), sheet.color);
        if (upperBand.texture) block.SetTexture(id(ShaderIds::UpperBandTexture), upperBand.texture.get());
        block.SetColor(id(ShaderIds::UpperBandColor), upperBand.color);
    }
    const float shadingParams[] = {shading.param1, shading.param2, shading.param3, shading.param4,
                                   shading.param5, shading.param6, shading.param7, shading.param8};
    // Adding i to the first entry requires the shading entries in ShaderIds to be consecutive and
    // in the same order as the array; the band and sheet loops need the same.
    for (int i = 0; i < 8; ++i) block.SetFloat(id(ShaderIds::ShadingParam0 + i), shadingParams[i]);
    const float bandParams[] = {centerBand.param1, centerBand.param2, centerBand.param3};
    for (int i = 0; i < 3; ++i) block.SetFloat(id(ShaderIds::BandParam0 + i), bandParams[i]);
    if (!singleMaterial) {
        const float sheetParams[] = {sheet.param1, sheet.param2, sheet.param3};
        for (int i = 0; i < 3; ++i) block.SetFloat(id(ShaderIds::SheetParam0 + i), sheetParams[i]);
    }
    meshRenderer->SetPropertyBlock(block);
}

void ProceduralCurveMesh::SetShaderFloatA(float value) { SetShaderFloat(ShaderIds::DecorationFloatA, value); }

void ProceduralCurveMesh::SetShaderFloatB(float value) { SetShaderFloat(ShaderIds::DecorationFloatB, value); }

// Without a property block or renderer the value is dropped, not remembered for later. It goes
// into the block and not into a material, so other renderers with the same material keep their
// look.
void ProceduralCurveMesh::SetShaderFloat(int entry, float value) {
    if (!propertyBlock || !meshRenderer) return;
    propertyBlock->SetFloat(ShaderIds::Get(entry), value);
    meshRenderer->SetPropertyBlock(*propertyBlock);
}

// The mesh, the material lists and the property block are not registered, as they are created at
// run time.
ENGINE_REGISTER(ProceduralCurveMesh) {
    type.Field("width", &ProceduralCurveMesh::width)
        .Field("depthOffset", &ProceduralCurveMesh::depthOffset)
        .Field("singleMaterial", &ProceduralCurveMesh::singleMaterial)
        .Field("shading", &ProceduralCurveMesh::shading)
        .Field("centerBand", &ProceduralCurveMesh::centerBand)
        .Field("upperBand", &ProceduralCurveMesh::upperBand)
        .Field("sheet", &ProceduralCurveMesh::sheet)
        .Field("lowerBand", &ProceduralCurveMesh::lowerBand)
        .Field("upperCurve", &ProceduralCurveMesh::upperCurve)
        .Field("sheetCurve", &ProceduralCurveMesh::sheetCurve)
        .Field("centerCurve", &ProceduralCurveMesh::centerCurve)
        .Field("lowerCurve", &ProceduralCurveMesh::lowerCurve)
        .Field("shaders", &ProceduralCurveMesh::shaders)
        .Field("meshFilter", &ProceduralCurveMesh::meshFilter)
        .RuntimeState()
        .Field("meshRenderer", &ProceduralCurveMesh::meshRenderer)
        .RuntimeState()
        .Field("seedValue", &ProceduralCurveMesh::seedValue)
        .RuntimeState()
        .Method("BuildMesh", &ProceduralCurveMesh::BuildMesh)
        .Method("CreateMaterials", &ProceduralCurveMesh::CreateMaterials)
        .Method("SetShaderFloatA", &ProceduralCurveMesh::SetShaderFloatA)
        .Method("SetShaderFloatB", &ProceduralCurveMesh::SetShaderFloatB);
}

}  // namespace game
