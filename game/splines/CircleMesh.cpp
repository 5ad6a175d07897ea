/*
 * Builds a flat mesh of a disc and a surrounding ring, and renders the small texture its material
 * reads. Start makes the texture first, which also reserves room in the shared builder, and then
 * the mesh. The component creates the mesh, the render texture and the material that draws it, so
 * it destroys the old ones on each rebuild and the last ones in OnDestroy. RefreshTexture only
 * redraws into the existing texture.
 */
#include "game/splines/CircleMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/framework/GameUtil.h"
#include "game/framework/ShaderIds.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

constexpr float kFullTurn = 6.2831855f;

// Equal bounds, as with a size of 0, give 0 instead of a division by zero.
float InverseLerp01(float a, float b, float v) { return a == b ? 0.0f : Mathf::Clamp01((v - a) / (b - a)); }

// How far a ray from `from` (inside the box of half extents `half` round
// the origin, in x and z) runs along `direction` before it leaves the box.
float DistanceToBox(const Vector3& from, const Vector3& direction, const Vector2& half) {
    // Each axis gives the distance to the wall the ray heads for, and the nearer wall wins. With
    // half extents 20 and 10, a ray from the origin along (0.6, 0, 0.8) has 33.3 in x and 12.5 in
    // z, so it ends after 12.5. A zero component is skipped; a zero direction, or a wall behind
    // the start, yields 0.
    float e = std::numeric_limits<float>::infinity();
    if (direction.x > 0.0f) e = std::min(e, (half.x - from.x) / direction.x);
    if (direction.x < 0.0f) e = std::min(e, (-half.x - from.x) / direction.x);
    if (direction.z > 0.0f) e = std::min(e, (half.y - from.z) / direction.z);
    if (direction.z < 0.0f) e = std::min(e, (-half.y - from.z) / direction.z);
    return std::isinf(e) ? 0.0f : std::max(e, 0.0f);
}

}  // namespace

void CircleMesh::Start() {
    SetupTexture();
    BuildMesh();
}

void CircleMesh::OnDestroy() {
    ReleaseTexture();
    if (mesh_) Object::Destroy(mesh_.get());
    mesh_ = {};
}

void CircleMesh::ReleaseTexture() {
    if (renderTexture) Object::Destroy(renderTexture.get());
    if (textureMaterial) Object::Destroy(textureMaterial.get());
    renderTexture = {};
    textureMaterial = {};
}

void CircleMesh::SetupTexture() {
    ReleaseTexture();
    const int n = segments;
    // One centre and two rings make 2n + 1 vertices. The disc has n - 1 triangles and the ring 2(n
    // - 1), together 9(n - 1) indices: for 40 segments 81 vertices and 351 indices, within the 360
    // reserved.
    builder.EnsureUvCapacity(2 * n + 1);
    builder.EnsureUv2Capacity(2 * n + 1);
    builder.EnsureTangentCapacity(2 * n + 1);
    builder.EnsureTriangleCapacity(9 * n);
    if (!textureShader) {
        DebugLogger::LogWarning(GameUtil::Describe(this) + " has no texture shader: its lookup texture is not made",
                                this);
        return;
    }
    if (settings.textureWidth <= 0 || settings.textureHeight <= 0) {
        DebugLogger::LogWarning(GameUtil::Describe(this) + " cannot make a lookup texture of " +
                                    std::to_string(settings.textureWidth) + " x " +
                                    std::to_string(settings.textureHeight) + " pixels",
                                this);
        return;
    }
    textureMaterial = Ref(World::current().Create<Material>(textureShader.get()));
    textureMaterial->SetFloat(ShaderIds::Get(ShaderIds::CircleValueA), float(settings.textureWidth));
    textureMaterial->SetFloat(ShaderIds::Get(ShaderIds::CircleValueB), float(settings.textureHeight) * 0.25f);
    textureMaterial->SetFloat(ShaderIds::Get(ShaderIds::CircleValueC), settings.textureParameter);
    renderTexture = Ref(RenderTexture::New(settings.textureWidth, settings.textureHeight, 0));
    // There is no source picture, so the values the shader works from must be on the material
    // before this draw.
    Graphics::Blit(nullptr, renderTexture.get(), textureMaterial.get(), 0);
    if (auto* renderer = GetComponent<Renderer>())
        if (Material* material = renderer->material())
            material->SetTexture(ShaderIds::Get(ShaderIds::RenderedTexture), renderTexture.get());
}

// The texture object stays the same, so the renderer's material needs no new assignment. Changed
// settings are not picked up here, since the drawing material keeps the values SetupTexture gave
// it.
void CircleMesh::RefreshTexture() {
    if (!textureMaterial || !renderTexture) return;
    renderTexture->DiscardContents();
    Graphics::Blit(nullptr, renderTexture.get(), textureMaterial.get(), 0);
}

void CircleMesh::BuildMesh() {
    builder.Clear();
    const int n = segments;
    const Vector2 s = size;
    // Two segments are the least for which `last` is not 0, and the angles are divided by it.
    if (n >= 2) {
        const Vector3 C(center.x * s.x * xScale, 0.0f, center.y * s.y);
        auto shift = [&](Vector3 p) {
            // Only the stored vertex is moved. Texture coordinates and box distances use the
            // unshifted point, so bottomAligned does not change them.
            if (bottomAligned) p.z -= s.y;
            return p;
        };
        auto uvOf = [&](const Vector3& unshifted) {
            return Vector2(InverseLerp01(-s.x, s.x, unshifted.x), InverseLerp01(-s.y, s.y, unshifted.z));
        };
        const float last = float(n - 1);

        builder.vertices.push_back(shift(C));
        builder.tangents.emplace_back(0.0f, 0.0f, settings.centerValue, 0.0f);
        builder.uv.emplace_back(center.x * 0.5f + 0.5f, center.y * 0.5f + 0.5f);
        builder.uv2.emplace_back(0.5f, 0.5f);

        for (int i = 0; i < n; ++i) {
            // Dividing by n - 1 brings the last vertex round to the first. The doubled seam lets
            // uv2 run from 0 to 1 without jumping back inside a triangle.
            const float theta = kFullTurn / last * float(i);
            const float sn = std::sin(theta), cs = std::cos(theta);
            const Vector3 p = C - Vector3(sn * xScale, 0.0f, cs) * radius;
            builder.vertices.push_back(shift(p));
            builder.tangents.emplace_back(sn, cs, settings.innerValue, 0.0f);
            builder.uv.push_back(uvOf(p));
            builder.uv2.emplace_back(float(i) / last, 0.0f);
        }
        for (int j = 1; j <= n - 1; ++j) builder.AddTriangle(0, j, j + 1);

        const float M = std::max(s.x, s.y);
        for (int i = 0; i < n; ++i) {
            const float theta = kFullTurn / last * float(i);
            const float sn = std::sin(theta), cs = std::cos(theta);
            const Vector3 d = Vector3(sn * xScale, 0.0f, cs).normalized();
            // The direction has length 1, so e is a true distance from the centre. For size 20 by
            // 10 and a centred disc, the first ray gives e = 10 and a share of 0.5, a sideways one
            // 20 and 1. A corner of the rectangle gets a vertex only if a ray happens to hit it;
            // otherwise the outline cuts it off.
            const float e = DistanceToBox(C, -d, s);
            const Vector3 p = C - d * e;
            // An empty rectangle has no scale: its values stay at 0.
            const float share = M > 0.0f ? e / M : 0.0f;
            builder.vertices.push_back(shift(p));
            builder.tangents.emplace_back(sn, cs, share * settings.outerScale, 0.0f);
            builder.uv.push_back(uvOf(p));
            builder.uv2.emplace_back(float(i) / last, share);
        }
        // Index 0 is the centre, 1 to n the inner ring, n + 1 to 2n the outer one, so inner vertex
        // i faces n + i. For 40 segments the first pair is (1, 41, 42) and (1, 42, 2).
        for (int i = 1; i < n; ++i) {
            const int inner0 = i, inner1 = i + 1, outer0 = n + i, outer1 = n + 1 + i;
            builder.AddTriangle(inner0, outer0, outer1);
            builder.AddTriangle(inner0, outer1, inner1);
        }
    } else {
        DebugLogger::LogWarning(
            GameUtil::Describe(this) + " needs at least 2 segments to build a mesh, not " + std::to_string(n), this);
    }

    // Each build is a new mesh: the previous one goes.
    if (mesh_) Object::Destroy(mesh_.get());
    mesh_ = Ref(builder.CreateMesh("Circle Mesh", MeshTopology::Triangles));
    // The filter must be given the new mesh after each build, because the one it showed has just
    // been destroyed.
    if (auto* filter = GetComponent<MeshFilter>()) filter->sharedMesh = mesh_;
}

// Changing a shape field has no effect until BuildMesh runs again.
ENGINE_REGISTER(CircleMesh) {
    type.Field("size", &CircleMesh::size)
        .Field("bottomAligned", &CircleMesh::bottomAligned)
        .Field("center", &CircleMesh::center)
        .Field("radius", &CircleMesh::radius)
        .Field("xScale", &CircleMesh::xScale)
        .Field("segments", &CircleMesh::segments)
        .Field("settings", &CircleMesh::settings)
        .Field("textureShader", &CircleMesh::textureShader)
        .Field("renderTexture", &CircleMesh::renderTexture)
        .RuntimeState()
        .Hidden()
        .Field("textureMaterial", &CircleMesh::textureMaterial)
        .RuntimeState()
        .Hidden()
        .Method("SetupTexture", &CircleMesh::SetupTexture)
        .Method("BuildMesh", &CircleMesh::BuildMesh)
        .Method("RefreshTexture", &CircleMesh::RefreshTexture);
}

}  // namespace game

// BuildMesh reads the first three values and SetupTexture the other three, so a change needs the
// matching method to be run again.
ENGINE_REGISTER_RECORD(game::CircleMeshSettings, CircleMeshSettings) {
    type.Field("centerValue", &game::CircleMeshSettings::centerValue)
        .Field("innerValue", &game::CircleMeshSettings::innerValue)
        .Field("outerScale", &game::CircleMeshSettings::outerScale)
        .Field("textureWidth", &game::CircleMeshSettings::textureWidth)
        .Field("textureHeight", &game::CircleMeshSettings::textureHeight)
        .Field("textureParameter", &game::CircleMeshSettings::textureParameter);
}
