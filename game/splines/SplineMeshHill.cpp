/*
 * Builds a hill's mesh as stacked layers hanging below a spline, or as a ribbon around it, and
 * keeps the materials that draw them. UpdateMesh samples the spline into positions, then
 * AppendLayer adds one layer after another to the shared builder, which is uploaded at the end.
 * Layer i becomes submesh i and is drawn with materials[i], so both lists must keep the same
 * length and order. The highlight, color and state setters write to the existing materials without
 * touching the mesh.
 */
#include "game/splines/SplineMeshHill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/framework/ShaderIds.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/HillShader.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMeshHillSettings.h"
#include "game/splines/SplineMeshRange.h"

namespace game {

namespace {

// A period of 0 rebuilds only in frame 0.
bool NthFrameDue(int deltaFrames) {
    const int frame = Time::frameCount();
    // The guard avoids a remainder by 0. A negative period works like its positive counterpart,
    // since frame % -3 is 0 in the same frames as frame % 3.
    return deltaFrames != 0 ? frame % deltaFrames == 0 : frame == 0;
}

// Unclamped, as every interpolation of the hill's values.
float Lerp(float a, float b, float f) { return a + (b - a) * f; }

// A small lift of each layer's lower edge in the depth coordinate, so that the
// shader's test against 0 falls inside the layer above the outline's end.
constexpr float kBottomDepthBias = 0.008f;

}  // namespace

// --- life cycle ------------------------------------------------------------------

void SplineMeshHill::Start() {
    // The order matters: AutoOutlineHeight reads the settings and changes the layers' heights,
    // which UpdateMesh then turns into vertices.
    FindSettings();
    if (spline) spline->UpdateSpline();
    // Drops the segment count cached from segmentLength, so that the rebuild derives it from the
    // spline as it is now.
    cachedSegmentCount = -1;
    UpdateMaterials(false);
    AutoOutlineHeight();
    UpdateMesh();
    // A collider takes a new mesh when it is enabled.
    if (auto* collider = GetComponent<Collider>()) {
        collider->set_enabled(false);
        collider->set_enabled(true);
    }
}

void SplineMeshHill::Update() {
    if (SplineMeshRebuildDue(updateMode, NthFrameDue(deltaFrames), deltaTime, spline.get(), lastUpdateTime,
                             lastSplineRevision_, lastSplineUpdateFrame))
        UpdateMesh();
}

void SplineMeshHill::OnDestroy() {
    if (mesh) Object::Destroy(mesh.get());
    // This list holds what MakeMaterial created; materials supplied through the renderer are not
    // in it and survive the hill.
    for (const auto& m : ownMaterials_)
        if (m) Object::Destroy(m.get());
    ownMaterials_.clear();
}

void SplineMeshHill::FindSettings() {
    if (GameObject* holder = GameObject::FindWithTag(kSettingsTag))
        settings = Ref(holder->GetComponent<SplineMeshHillSettings>());
    if (settings || reportedMissingSettings_) return;
    reportedMissingSettings_ = true;
    DebugLogger::LogWarning(
        "no object tagged " + std::string(kSettingsTag) + " carries SplineMeshHillSettings: this hill builds no mesh",
        this);
}

void SplineMeshHill::UpdateMeshAndMaterials() {
    if (!settings) FindSettings();
    if (spline) spline->UpdateSpline();
    cachedSegmentCount = -1;
    UpdateMaterials(false);
    UpdateMesh();
}

// --- mesh --------------------------------------------------------------------------

void SplineMeshHill::EnsureMesh() {
    if (!mesh) {
        mesh = Ref(World::current().Create<engine::Mesh>("SplineMeshHill " + gameObject()->name()));
        mesh->MarkDynamic();
    }
    if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh.get() != mesh.get())
        filter->sharedMesh = mesh;
    // A collider cooks what it is given at once: it gets the mesh again after
    // each rebuild (AssignCollider), so here only when it has another one.
    if (auto* collider = GetComponent<MeshCollider>(); collider && collider->sharedMesh() != mesh.get())
        collider->set_sharedMesh(mesh.get());
}

void SplineMeshHill::AssignCollider() {
    // Null first, so that the collider takes the mesh as it is now.
    if (auto* collider = GetComponent<MeshCollider>()) {
        collider->set_sharedMesh(nullptr);
        collider->set_sharedMesh(mesh.get());
    }
}

void SplineMeshHill::UpdateMesh() {
    // Returns before Clear, so a hill without settings or spline keeps the mesh it has; a range
    // that cannot be found empties it.
    if (!isActiveAndEnabled() || !settings || !spline) return;
    EnsureMesh();
    mesh->Clear();

    SplineMeshRange range;
    if (!SplineMeshRange::Find(*spline, rangeMode, rangeStart, rangeEnd, segmentIndex, range)) return;
    const int N = SplineMeshRange::Columns(*spline, range, segmentCount, useSegmentLength, segmentLength,
                                           cachedSegmentCount, columns_);
    currentSegmentCount = N;
    if (N <= 0) return;

    // Ridge points in the spline's own space.
    positions.resize(size_t(N) + 1);
    const Transform* splineTransform = spline->transform();
    for (int m = 0; m <= N; ++m)
        positions[size_t(m)] = splineTransform->InverseTransformPoint(spline->GetPositionOnSpline(columns_[size_t(m)]));
    if (ribbon) {
        // The normal is the tangent's x and y turned by 90 degrees counterclockwise: (1, 0) gives
        // (0, 1), and (0, 1) gives (-1, 0). The tangent's z is ignored.
        ribbonNormals.resize(size_t(N) + 1);
        for (int m = 0; m <= N; ++m) {
            const Vector3 t = spline->GetTangentToSpline(columns_[size_t(m)]);
            const Vector2 d = Vector2(t.x, t.y).normalized();
            ribbonNormals[size_t(m)] = {-d.y, d.x};
        }
    } else {
        ribbonNormals.clear();
    }

    // Capacities of exactly what this rebuild writes, so that the next rebuild
    // of the same size finds every list large enough and nothing moves.
    const int count = int(layers.size());
    // Each column has a top and a bottom vertex per layer, plus one for the band. With N = 10, two
    // layers and the band that makes 11 * 3 * 2 = 66 vertices and 10 * 6 * 3 = 180 indices per
    // submesh; without the band a segment needs 6 indices instead of 18.
    const int band = topBand ? 1 : 0;
    builder.Clear();
    builder.SetVertexCapacity((N + 1) * (2 + band) * count);
    builder.SetUvCapacity((N + 1) * (2 + band) * count);
    builder.SetNormalCapacity((N + 1) * (2 + band) * count);
    if (int(builder.subMeshTriangles.size()) != count || builder.subMeshCount != count) builder.SetSubMeshCount(count);
    for (int l = 0; l < count; ++l) builder.SetSubMeshTriangleCapacity(N * 6 * (1 + 2 * band), l);

    const float H = size.y;
    const float Lt = spline->Length() / settings->xTiling;
    // c is the depth coordinate at the foot of the hill, where 1 is the ridge and 0 lies
    // outlineHeight below it. For H = 2 and an outline height of 0.5, c is -3, and a quarter of
    // the way down, at depth 0.5, Lerp(1, -3, 0.25) gives 0.
    const float c = 1.0f - H / settings->outlineHeight;
    float above = 0.0f;
    for (int l = 0; l < count; ++l) {
        SplineMeshHillLayer& layer = layers[size_t(l)];
        // Stored back into the layer: after layers of 0.1 and 0.2 a filling one gets 0.7. Layers
        // further down the list are not subtracted.
        if (layer.fillRemaining) layer.relativeHeight = 1.0f - above;
        AppendLayer(l, above, H, Lt, c, N);
        above += layer.relativeHeight;
    }
    builder.ApplyToMesh(mesh.get(), MeshTopology::Triangles);
    AssignCollider();
}

// Appends layer l to the builder and its indices to submesh l. s is the layer's upper edge as a
// fraction of the height H, measured down from the ridge, and the lower edge lies at s +
// relativeHeight. Lt is the spline's length divided by the settings' xTiling, and c the depth
// value at the foot.
void SplineMeshHill::AppendLayer(int l, float s, float H, float Lt, float c, int N) {
    const SplineMeshHillLayer& layer = layers[size_t(l)];
    const float rel = layer.relativeHeight;
    const float w = edgeFadeWidth;
    const int base = int(builder.vertices.size());

    // Moves both ends inwards: uvInset.x = 0.1 maps f = 0 to 0.1 and f = 1 to 0.9.
    auto u0At = [&](float f) { return noUInset ? f : Lerp(uvInset.x, 1.0f - uvInset.x, f); };
    // Distance along the spline in units of Lt, limited to the range: with Lt = 4 and a range from
    // 0.5 to 1, f = 0.5 gives 3.
    auto lengthAt = [&](float f) { return Lerp(Lt * rangeStart, Lt * rangeEnd, u0At(f)); };
    // w = 0 divides a positive number by 0: +inf, clamped to 1.
    auto fadeAt = [&](float f) { return Mathf::Clamp01((2.0f - std::fabs(2.0f * f - 1.0f) - 2.0f * w) / (0.5f * w)); };

    // The band is one extra row of N + 1 vertices at the layer's upper edge, shifted in z by
    // topBandDepth. It comes before the strip, which the index arithmetic at the end relies on.
    if (topBand) {
        const Vector2 last = builder.uv.empty() ? Vector2(0.0f, 0.0f) : builder.uv.back();
        for (int m = 0; m <= N; ++m) {
            const Vector3& P = positions[size_t(m)];
            const float f = float(m) / float(N);
            builder.vertices.push_back({P.x, P.y - s * H, P.z + topBandDepth});
            builder.uv.push_back(last);
            // The band shares its layer's upper edge, so it draws with the
            // upper edge's values; without them the mesh would lose its
            // whole normal channel.
            builder.normals.push_back({lengthAt(f), Lerp(1.0f, c, s), fadeAt(f)});
        }
    }

    // Writes a top and a bottom vertex per column, in that order; the triangles below count on
    // this pairing, and the uvs and normals are pushed in the same order.
    for (int m = 0; m <= N; ++m) {
        const Vector3& P = positions[size_t(m)];
        const float f = float(m) / float(N);
        // For widths from 0 to 0.4 the clamp yields 1 everywhere; above that the ends fade. At 0.5
        // they get (2 - 1 - 1) / 0.25 = 0, and full strength is reached at f = 0.125, where (2 -
        // 0.75 - 1) / 0.25 = 1.
        const float fade = fadeAt(f);
        const float u0 = u0At(f);
        const float x = lengthAt(f);

        float u;
        // Mode 1 spreads u over the covered range. Mode 2 advances by 1 per segment, so without an
        // inset u ends at 10 after 10 segments. Other values run once from end to end.
        switch (uMode) {
            case 1:
                u = Lerp(rangeStart, rangeEnd, u0);
                break;
            case 2:
                u = u0 * float(N);
                break;
            default:
                u = u0;
                break;
        }
        u *= uvScale.x;

        float vTop, vBottom;
        // A fixed v ignores the layer's height and position: fixedV = 0.2 gives 0.8 at the top and
        // 0.2 at the bottom. This branch also skips uvOffset and the v inset.
        if (layer.useFixedV) {
            vTop = 1.0f - layer.fixedV;
            vBottom = layer.fixedV;
        } else {
            // v runs from 1 at the ridge to 1 - uvScale.y at the foot, before the offset. With
            // uvScale.y = 0.5, s = 0.25 and rel = 0.5 the layer covers 0.875 down to 0.625.
            vTop = Lerp(1.0f - uvScale.y, 1.0f, 1.0f - s) + uvOffset.y;
            vBottom = Lerp(1.0f - uvScale.y, 1.0f, (1.0f - s) - rel) + uvOffset.y;
            u += uvOffset.x;
            if (!noVInset) {
                vTop = Lerp(uvInset.y, 1.0f - uvInset.y, vTop);
                vBottom = Lerp(uvInset.y, 1.0f - uvInset.y, vBottom);
            }
        }
        // Replaces whatever the mode, scale, offset and inset made of u; flipping and remapping
        // still apply to the result.
        if (overrideU) u = Lerp(overrideURange.x, overrideURange.y, f);
        if (flipU) u = 1.0f - u;
        // Fits the finished coordinates into a sub-rectangle of the texture. v is measured from
        // the top: vMin = 0 and vMax = 0.5 turn v = 1 into 1 and v = 0 into 0.5, the upper half.
        if (uvRemap.enabled) {
            u = Lerp(uvRemap.uMin, uvRemap.uMax, u);
            vTop = 1.0f - Lerp(uvRemap.vMin, uvRemap.vMax, 1.0f - vTop);
            vBottom = 1.0f - Lerp(uvRemap.vMin, uvRemap.vMax, 1.0f - vBottom);
        }

        Vector3 top, bottom;
        if (ribbon) {
            // A ribbon extends by H along the normal to both sides, or just to the side opposite
            // the normal when one-sided. The layer's own height does not enter, so the strips of
            // all layers coincide.
            const Vector2& n = ribbonNormals[size_t(m)];
            const Vector3 offset = Vector3(n.x, n.y, 0.0f) * H;
            top = ribbonOneSided ? P : P + offset;
            bottom = P - offset;
        } else {
            // The layer hangs straight down in y whatever the slope of the spline: with H = 4, s =
            // 0.25 and rel = 0.5 it spans 1 to 3 units below the ridge.
            top = {P.x, P.y - s * H, P.z};
            bottom = {P.x, P.y - (s + rel) * H, P.z};
        }

        builder.uv.push_back({u, vTop});
        // The normal channel carries shader inputs instead of directions: the distance along the
        // spline, the depth coordinate and the edge fade.
        builder.normals.push_back({x, Lerp(1.0f, c, s), fade});
        builder.vertices.push_back(top);
        builder.vertices.push_back(bottom);
        builder.uv.push_back({u, vBottom});
        builder.normals.push_back({x, Lerp(1.0f, c, s + rel) + kBottomDepthBias, fade});
    }

    // Skips the band's row. With N = 10, the band and base = 0, the strip begins at 11, and column
    // 3 has its top at 17 and its bottom at 18.
    const int strip = base + (topBand ? N + 1 : 0);
    for (int m = 1; m <= N; ++m) {
        const int top0 = strip + 2 * (m - 1), top1 = strip + 2 * m;
        const int bottom0 = top0 + 1, bottom1 = top1 + 1;
        builder.AddSubMeshTriangle(top0, top1, bottom1, l);
        builder.AddSubMeshTriangle(bottom0, top0, bottom1, l);
        if (topBand) {
            // One band vertex per column. These four triangles join the band to the upper and to
            // the lower edge, so that together with the strip they enclose a wedge.
            const int band0 = base + m - 1, band1 = base + m;
            builder.AddSubMeshTriangle(band0, band1, top0, l);
            builder.AddSubMeshTriangle(band1, top1, top0, l);
            builder.AddSubMeshTriangle(band0, bottom0, band1, l);
            builder.AddSubMeshTriangle(bottom0, bottom1, band1, l);
        }
    }
}

void SplineMeshHill::AutoOutlineHeight() {
    if (!autoOutlineHeight || !settings) return;
    const int k = outlineLayerIndex;
    // An index outside the layers is an error, not a reason to skip: Start then ends before
    // building the mesh.
    if (k < 0 || size_t(k) >= layers.size())
        throw ArgumentOutOfRangeError("outlineLayerIndex", "the outline layer " + std::to_string(k) + " of " +
                                                               GameUtil::Describe(this) + " is not one of its " +
                                                               std::to_string(layers.size()) + " layers");
    // The outline's height as a share of the hill's, at least 0.001: 1 unit on a hill of 4 gives
    // 0.25. The layer directly above takes its part of that, so with 0.1 above, 0.15 is left; the
    // result does not go below 0.
    float d = std::max(settings->outlineHeight / size.y, 0.001f);
    if (k >= 1) d -= layers[size_t(k) - 1].relativeHeight;
    d = std::max(0.0f, d);
    const float old = layers[size_t(k)].relativeHeight;
    layers[size_t(k)].relativeHeight = d;
    if (size_t(k) + 1 < layers.size()) layers[size_t(k) + 1].relativeHeight += d - old;
}

// --- materials ---------------------------------------------------------------------

Shader* SplineMeshHill::LayerShader(const SplineMeshHillLayer& layer) {
    // The layer's own shader wins over the one of its material; HillShader serves layers that name
    // neither.
    if (layer.shader) return layer.shader.get();
    if (layer.material && layer.material->shader()) return layer.material->shader();
    return HillShader::Get();
}

Material* SplineMeshHill::MakeMaterial(const SplineMeshHillLayer& layer) {
    // A layer's material is copied, so that the values written by UpdateMaterials and the setters
    // do not reach the shared original.
    auto* material = layer.material ? World::current().Create<Material>(*layer.material)
                                    : World::current().Create<Material>(LayerShader(layer));
    material->set_name("SplineMeshHill " + gameObject()->name());
    ownMaterials_.emplace_back(material);
    return material;
}

// Brings materials to one entry per layer and writes the layer and hill values into them. Without
// force the renderer's materials are kept where their number fits; with force all are made anew.
void SplineMeshHill::UpdateMaterials(bool force) {
    auto* renderer = GetComponent<Renderer>();
    if (!renderer) return;
    bool adopted = false;
    if (!force) {
        std::vector<Ref<Material>> shared = renderer->sharedMaterials;
        // A null in the first slot rejects the list, while a null further on is filled
        // individually in the loop below.
        if (!shared.empty() && shared.size() == layers.size() && shared[0]) {
            materials = std::move(shared);
            adopted = true;
        }
    }
    bool replaced = false;
    if (!adopted) {
        // Materials this hill made before and no longer draws with go.
        for (const auto& m : ownMaterials_)
            if (m) Object::Destroy(m.get());
        ownMaterials_.clear();
        materials.clear();
        for (const SplineMeshHillLayer& layer : layers) materials.emplace_back(MakeMaterial(layer));
        replaced = true;
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        const SplineMeshHillLayer& layer = layers[i];
        if (!materials[i]) {
            materials[i] = Ref(MakeMaterial(layer));
            replaced = true;
        }
        Material& m = *materials[i];
        m.set_shader(LayerShader(layer));
        // A layer's material keeps its own textures where the hill has none.
        if (texture || !layer.material) m.SetTexture(ShaderIds::Get(ShaderIds::MainTexture), texture.get());
        if (secondTexture || !layer.material)
            m.SetTexture(ShaderIds::Get(ShaderIds::SecondTexture), secondTexture.get());
        // SetMaterialsColor writes the same property, so a color set there lasts until the next
        // call of UpdateMaterials.
        m.SetColor(ShaderIds::Get(ShaderIds::Tint), Color(tint));
        m.SetColor(ShaderIds::Get(ShaderIds::LayerColor), layer.color);
        if (layer.extraColors.enabled) {
            m.SetColor(ShaderIds::Get(ShaderIds::LayerColorA), Color(layer.extraColors.colorA));
            m.SetColor(ShaderIds::Get(ShaderIds::LayerColorB), Color(layer.extraColors.colorB));
            m.SetColor(ShaderIds::Get(ShaderIds::LayerColorC), Color(layer.extraColors.colorC));
            m.SetFloat(ShaderIds::Get(ShaderIds::LayerValue), layer.extraColors.value);
        }
        if (layer.extraFloats.enabled) {
            const HillLayerFloats& v = layer.extraFloats;
            const float values[] = {v.value1, v.value2, v.value3, v.value4, v.value5, v.value6};
            // Adds k to the first id, so the six SharedValue entries of ShaderIds must be
            // consecutive.
            for (int k = 0; k < 6; ++k) m.SetFloat(ShaderIds::Get(ShaderIds::SharedValue0 + k), values[k]);
        }
        if (layer.renderQueueOverride.enabled) m.set_renderQueue(layer.renderQueueOverride.queue);
    }
    // The renderer's list is its own: a replaced element reaches it only by
    // assigning the list back.
    if (replaced) renderer->sharedMaterials = materials;
}

// Stops at the first missing material; those before it have been changed by then. Without
// materials it does nothing.
void SplineMeshHill::ForEachMaterial(const std::function<void(Material&)>& apply) const {
    for (size_t i = 0; i < materials.size(); ++i) {
        if (!materials[i])
            throw NullReferenceError("material " + std::to_string(i) + " of " + GameUtil::Describe(this) +
                                     " is missing");
        apply(*materials[i]);
    }
}

float SplineMeshHill::GetHighlightFloat() const {
    if (materials.empty()) return 0.0f;
    if (!materials[0]) throw NullReferenceError("material 0 of " + GameUtil::Describe(this) + " is missing");
    return materials[0]->GetFloat(ShaderIds::Get(ShaderIds::Highlight));
}

void SplineMeshHill::SetHighlightFloat(float value) {
    const int id = ShaderIds::Get(ShaderIds::Highlight);
    ForEachMaterial([&](Material& m) { m.SetFloat(id, value); });
}

void SplineMeshHill::SetMaterialsColor(const Color& color) {
    const int id = ShaderIds::Get(ShaderIds::Tint);
    ForEachMaterial([&](Material& m) { m.SetColor(id, color); });
}

void SplineMeshHill::ResetStateFloats() {
    const int a = ShaderIds::Get(ShaderIds::StateA), b = ShaderIds::Get(ShaderIds::StateB);
    ForEachMaterial([&](Material& m) {
        m.SetFloat(a, 0.0f);
        m.SetFloat(b, 0.0f);
    });
}

void SplineMeshHill::SetStateFloatA() {
    const int a = ShaderIds::Get(ShaderIds::StateA), b = ShaderIds::Get(ShaderIds::StateB);
    ForEachMaterial([&](Material& m) {
        m.SetFloat(a, 1.0f);
        m.SetFloat(b, 0.0f);
    });
}

// Leaves StateA alone: after SetStateFloatA both floats are 1, and ResetStateFloats clears them.
void SplineMeshHill::SetStateFloatB() {
    const int b = ShaderIds::Get(ShaderIds::StateB);
    ForEachMaterial([&](Material& m) { m.SetFloat(b, 1.0f); });
}

// --- registration ------------------------------------------------------------------

struct SplineMeshHillRegistration {
    static void Describe(TypeBuilder<SplineMeshHill>& type) {
        type.MenuPath("SuperSplines/Spline Mesh Hill")
            .Require<MeshFilter>()
            .ExecuteInEditMode()
            .Field("spline", &SplineMeshHill::spline)
            .Field("updateMode", &SplineMeshHill::updateMode)
            .Field("deltaFrames", &SplineMeshHill::deltaFrames)
            .Field("deltaTime", &SplineMeshHill::deltaTime)
            .Field("lastSplineUpdateFrame", &SplineMeshHill::lastSplineUpdateFrame)
            .RuntimeState()
            .Field("lastUpdateTime", &SplineMeshHill::lastUpdateTime)
            .RuntimeState()
            .Field("segmentCount", &SplineMeshHill::segmentCount)
            .Field("useSegmentLength", &SplineMeshHill::useSegmentLength)
            .Field("segmentLength", &SplineMeshHill::segmentLength)
            .Tooltip("length of each segment in world units")
            .Field("currentSegmentCount", &SplineMeshHill::currentSegmentCount)
            .RuntimeState()
            .Field("cachedSegmentCount", &SplineMeshHill::cachedSegmentCount)
            .RuntimeState()
            .Field("uMode", &SplineMeshHill::uMode)
            .Field("uvScale", &SplineMeshHill::uvScale)
            .Field("size", &SplineMeshHill::size)
            .Field("uvOffset", &SplineMeshHill::uvOffset)
            .Field("overrideU", &SplineMeshHill::overrideU)
            .Field("overrideURange", &SplineMeshHill::overrideURange)
            .Field("noUInset", &SplineMeshHill::noUInset)
            .Field("noVInset", &SplineMeshHill::noVInset)
            .Field("flipU", &SplineMeshHill::flipU)
            .Field("rangeMode", &SplineMeshHill::rangeMode)
            .Field("rangeStart", &SplineMeshHill::rangeStart)
            .Field("rangeEnd", &SplineMeshHill::rangeEnd)
            .Field("segmentIndex", &SplineMeshHill::segmentIndex)
            .Field("texture", &SplineMeshHill::texture)
            .Field("secondTexture", &SplineMeshHill::secondTexture)
            .Field("tint", &SplineMeshHill::tint)
            .Field("uvRemap", &SplineMeshHill::uvRemap)
            .Field("uvInset", &SplineMeshHill::uvInset)
            .Serialized()
            .Field("edgeFadeWidth", &SplineMeshHill::edgeFadeWidth)
            .Field("positions", &SplineMeshHill::positions)
            .RuntimeState()
            .Hidden()
            .Field("ribbonNormals", &SplineMeshHill::ribbonNormals)
            .RuntimeState()
            .Hidden()
            .Field("builder", &SplineMeshHill::builder)
            .RuntimeState()
            .Serialized()
            .Field("materials", &SplineMeshHill::materials)
            .Serialized()
            .Field("autoOutlineHeight", &SplineMeshHill::autoOutlineHeight)
            .Serialized()
            .Tooltip("if true automacally calculates submesh heights for outline on start")
            .Field("outlineLayerIndex", &SplineMeshHill::outlineLayerIndex)
            .Serialized()
            .Field("layers", &SplineMeshHill::layers)
            .Serialized()
            .Field("topBand", &SplineMeshHill::topBand)
            .Serialized()
            .Field("topBandDepth", &SplineMeshHill::topBandDepth)
            .Serialized()
            .Field("ribbon", &SplineMeshHill::ribbon)
            .Field("ribbonOneSided", &SplineMeshHill::ribbonOneSided)
            .Field("updateMeshAndMaterialsButton", &SplineMeshHill::updateMeshAndMaterialsButton)
            .Button("UpdateMeshAndMaterials", "Update Mesh and Material")
            .Field("syncSplineMeshDataButton", &SplineMeshHill::syncSplineMeshDataButton)
            .Button("SyncSplineMeshData", "Sync SplineMesh Data")
            .Property("SegmentCount", &SplineMeshHill::SegmentCount, &SplineMeshHill::set_SegmentCount)
            .Method("UpdateMesh", &SplineMeshHill::UpdateMesh)
            .Method("UpdateMeshAndMaterials", &SplineMeshHill::UpdateMeshAndMaterials)
            .Method("RecreateMaterials", &SplineMeshHill::RecreateMaterials)
            .Method("SyncSplineMeshData", &SplineMeshHill::SyncSplineMeshData)
            .Method("SetHighlightFloat", &SplineMeshHill::SetHighlightFloat)
            .Method("ResetStateFloats", &SplineMeshHill::ResetStateFloats)
            .Method("SetStateFloatA", &SplineMeshHill::SetStateFloatA)
            .Method("SetStateFloatB", &SplineMeshHill::SetStateFloatB);
    }
};

ENGINE_REGISTER(SplineMeshHill) { SplineMeshHillRegistration::Describe(type); }

}  // namespace game

ENGINE_REGISTER_RECORD(game::HillUvRemap, HillUvRemap) {
    type.Field("enabled", &game::HillUvRemap::enabled)
        .Field("uMin", &game::HillUvRemap::uMin)
        .Field("uMax", &game::HillUvRemap::uMax)
        .Field("vMin", &game::HillUvRemap::vMin)
        .Field("vMax", &game::HillUvRemap::vMax);
}

ENGINE_REGISTER_RECORD(game::HillLayerColors, HillLayerColors) {
    type.Field("enabled", &game::HillLayerColors::enabled)
        .Field("colorA", &game::HillLayerColors::colorA)
        .Field("colorB", &game::HillLayerColors::colorB)
        .Field("colorC", &game::HillLayerColors::colorC)
        .Field("value", &game::HillLayerColors::value);
}

// The order of value1 to value6 is the order in which UpdateMaterials assigns them to shader ids.
ENGINE_REGISTER_RECORD(game::HillLayerFloats, HillLayerFloats) {
    type.Field("enabled", &game::HillLayerFloats::enabled)
        .Field("value1", &game::HillLayerFloats::value1)
        .Field("value2", &game::HillLayerFloats::value2)
        .Field("value3", &game::HillLayerFloats::value3)
        .Field("value4", &game::HillLayerFloats::value4)
        .Field("value5", &game::HillLayerFloats::value5)
        .Field("value6", &game::HillLayerFloats::value6);
}

// While enabled is off, UpdateMaterials leaves the material's queue as it is.
ENGINE_REGISTER_RECORD(game::HillLayerRenderQueue, HillLayerRenderQueue) {
    type.Field("enabled", &game::HillLayerRenderQueue::enabled).Field("queue", &game::HillLayerRenderQueue::queue);
}

// relativeHeight is a fraction of the hill's size.y, hence the range from 0 to 1. UpdateMesh
// overwrites it in a layer with fillRemaining.
ENGINE_REGISTER_RECORD(game::SplineMeshHillLayer, SplineMeshHillLayer) {
    type.Field("shader", &game::SplineMeshHillLayer::shader)
        .Field("material", &game::SplineMeshHillLayer::material)
        .Field("relativeHeight", &game::SplineMeshHillLayer::relativeHeight)
        .Range(0, 1)
        .FormerNames({"HeightFromTop"})
        .Field("color", &game::SplineMeshHillLayer::color)
        .Field("fillRemaining", &game::SplineMeshHillLayer::fillRemaining)
        .Field("useFixedV", &game::SplineMeshHillLayer::useFixedV)
        .Field("fixedV", &game::SplineMeshHillLayer::fixedV)
        .Field("extraColors", &game::SplineMeshHillLayer::extraColors)
        .Field("extraFloats", &game::SplineMeshHillLayer::extraFloats)
        .Field("renderQueueOverride", &game::SplineMeshHillLayer::renderQueueOverride);
}
