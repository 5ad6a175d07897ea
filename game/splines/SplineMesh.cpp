/*
 * Turns a base mesh and a spline into one generated mesh for the object's filter and collider.
 * UpdateMesh drives a rebuild: it cuts the range into segment boundaries, lets PrepareData cache
 * the source geometry and size the output buffer, calls Bend once per segment and uploads the
 * result at the end. Bend appends at the buffer's counters and reads boundaries_, modifiers_ and
 * the other per-rebuild members, so these must be set first. The buffer has exactly the size the
 * segments emit, so PrepareData must count the same pieces that UpdateMesh picks.
 */
#include "game/splines/SplineMesh.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMeshModifier.h"
#include "game/splines/SplineMeshRange.h"

namespace game {

// --- mesh data -----------------------------------------------------------------------

SplineMeshData::SplineMeshData(engine::Mesh* mesh) : sourceMesh(mesh) {
    // A null mesh leaves the arrays empty and sourceMesh null, so IsFor(nullptr) holds and an
    // absent cap is not copied again at the next rebuild.
    if (!mesh) return;
    vertices = mesh->vertices();
    uv = mesh->uv();
    triangles = mesh->triangles();
    bounds = mesh->bounds();
}

SplineMeshData::SplineMeshData(const SplineMeshData& base, int copies,
                               const std::vector<const SplineMeshData*>& extras) {
    size_t v = 0, u = 0, t = 0;
    Sizes(base, copies, extras, v, u, t);
    vertices.resize(v);
    uv.resize(u);
    triangles.resize(t);
}

void SplineMeshData::Sizes(const SplineMeshData& base, int copies, const std::vector<const SplineMeshData*>& extras,
                           size_t& vertices, size_t& uv, size_t& triangles) {
    // A negative count would wrap to a huge size_t, so it is taken as 0. With 3 copies of an
    // 8-vertex base and one 5-vertex cap, the result is 3 * 8 + 5 = 29 vertices and 29 uvs.
    const size_t n = size_t(std::max(copies, 0));
    vertices = n * base.vertices.size();
    triangles = n * base.triangles.size();
    for (const SplineMeshData* extra : extras) {
        vertices += extra->vertices.size();
        triangles += extra->triangles.size();
    }
    // Every bent vertex gets a uv, also from a base mesh without one.
    uv = vertices;
}

bool SplineMeshData::Fits(const SplineMeshData& base, int copies,
                          const std::vector<const SplineMeshData*>& extras) const {
    size_t v = 0, u = 0, t = 0;
    Sizes(base, copies, extras, v, u, t);
    return vertices.size() == v && uv.size() == u && triangles.size() == t;
}

void SplineMeshData::WriteTo(engine::Mesh& mesh) const {
    // 16-bit indices cannot address vertices past 65535, so the format has to change before the
    // indices are set.
    if (vertexCount > 65535) mesh.set_indexFormat(IndexFormat::UInt32);
    mesh.SetVertices(std::span<const Vector3>(vertices.data(), size_t(vertexCount)));
    mesh.SetUVs(0, std::span<const Vector2>(uv.data(), size_t(vertexCount)));
    mesh.SetTriangles(std::span<const int>(triangles.data(), size_t(triangleCount)), 0, false);
    mesh.RecalculateBounds();
}

// --- life cycle ------------------------------------------------------------------------

void SplineMesh::OnEnable() { ComeIntoPlay(); }

void SplineMesh::Start() { ComeIntoPlay(); }

// Shared by OnEnable and Start. The spline is brought up to date first because UpdateMesh samples
// it.
void SplineMesh::ComeIntoPlay() {
    if (spline) spline->UpdateSpline();
    UpdateMesh();
}

namespace {

// A period of 0 or less would divide by zero: it never rebuilds.
bool NthFrameDue(int deltaFrames) { return deltaFrames > 0 && Time::frameCount() % deltaFrames == 0; }

}  // namespace

void SplineMesh::Update() {
    if (SplineMeshRebuildDue(updateMode, NthFrameDue(deltaFrames), deltaTime, spline.get(), lastUpdateTime,
                             lastSplineRevision_, lastSplineUpdateFrame))
        UpdateMesh();
}

// bentMesh was created by this component in EnsureMesh, so it is destroyed here; the base meshes
// are merely referenced and stay.
void SplineMesh::OnDestroy() {
    if (bentMesh) Object::Destroy(bentMesh.get());
    bentMesh = {};
}

// --- rebuild ---------------------------------------------------------------------------

void SplineMesh::EnsureMesh() {
    if (!bentMesh) {
        bentMesh = Ref(World::current().Create<engine::Mesh>("SplineMesh " + gameObject()->name()));
        bentMesh->MarkDynamic();
    }
    if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh.get() != bentMesh.get())
        filter->sharedMesh = bentMesh;
}

void SplineMesh::UpdateMesh() {
    if (!isActiveAndEnabled()) return;
    EnsureMesh();
    // Cleared before the checks, so that a missing base mesh, an unusable range or a count of 0
    // leaves an empty mesh instead of the previous shape.
    bentMesh->Clear();
    if (!baseMesh || !spline || (segmentCount <= 0 && !useSegmentLength)) return;

    SplineMeshRange range;
    if (!SplineMeshRange::Find(*spline, rangeMode, rangeStart, rangeEnd, segmentIndex, range)) return;
    const int count = SplineMeshRange::Columns(*spline, range, segmentCount, useSegmentLength, segmentLength,
                                               cachedSegmentCount, boundaries_);
    currentSegmentCount = count;
    if (count <= 0) return;

    PrepareData(count);
    // Collected anew at each rebuild, so modifiers added or removed since the last one are taken
    // into account.
    modifiers_ = gameObject()->GetComponentsInChildren<SplineMeshModifier>();

    // Each boundary is the end of one segment and the start of the next:
    // its spline frame is evaluated once.
    frameInverse_ = Quaternion::Inverse(spline->transform()->rotation());
    // With highAccuracy Bend evaluates the spline for each vertex and does not touch these tables.
    // Otherwise 10 segments need 11 evaluations, however many vertices the base has.
    if (!highAccuracy) {
        boundaryPositions_.resize(boundaries_.size());
        boundaryRotations_.resize(rotateVertices ? boundaries_.size() : 0);
        for (size_t i = 0; i < boundaries_.size(); ++i) {
            boundaryPositions_[i] = LocalPosition(boundaries_[i]);
            if (rotateVertices) boundaryRotations_[i] = LocalRotation(boundaries_[i]);
        }
    }

    // The start piece is tested first, so it wins when one segment is both first and last. With 5
    // segments and both caps the order is start, base, base, base, end.
    const bool hasStart = bool(startBaseMesh), hasEnd = bool(endBaseMesh);
    for (int k = 0; k < count; ++k) {
        const SplineMeshData* data = baseMeshData.get();
        if (k == 0 && hasStart)
            data = startMeshData.get();
        else if (k == count - 1 && hasEnd)
            data = endMeshData.get();
        Bend(*data, k);
    }
    outputMeshData->WriteTo(*bentMesh);

    // Null first, so that the collider cooks the mesh as it is now.
    if (auto* collider = GetComponent<MeshCollider>()) {
        collider->set_sharedMesh(nullptr);
        collider->set_sharedMesh(bentMesh.get());
    }
}

// Must run before the first Bend of a rebuild: it makes the output buffer long enough and puts its
// counters back to 0.
void SplineMesh::PrepareData(int count) {
    auto copy = [](std::shared_ptr<SplineMeshData>& data, const Ref<engine::Mesh>& mesh) {
        if (!data || !data->IsFor(mesh.get())) data = std::make_shared<SplineMeshData>(mesh.get());
    };
    copy(startMeshData, startBaseMesh);
    copy(baseMeshData, baseMesh);
    copy(endMeshData, endBaseMesh);

    // Exactly what the segments emit: a single segment with both caps shows
    // only the start cap, and no count of base copies is negative.
    const bool startShown = bool(startBaseMesh);
    const bool endShown = bool(endBaseMesh) && !(startShown && count == 1);
    std::vector<const SplineMeshData*> caps;
    if (startShown) caps.push_back(startMeshData.get());
    if (endShown) caps.push_back(endMeshData.get());
    // 5 segments with both caps take 3 base copies; 1 segment with both takes the start cap and 0
    // copies.
    const int copies = std::max(count - int(caps.size()), 0);
    if (outputMeshData && outputMeshData->Fits(*baseMeshData, copies, caps))
        outputMeshData->Reset();
    else
        outputMeshData = std::make_shared<SplineMeshData>(*baseMeshData, copies, caps);
}

// Positions are relative to the spline's transform, not to this object's, so the mesh lies on the
// spline when the two transforms coincide.
Vector3 SplineMesh::LocalPosition(float p) const {
    return spline->transform()->InverseTransformPoint(spline->GetPositionOnSpline(p));
}

Quaternion SplineMesh::LocalRotation(float p) const {
    // Into the spline transform's frame: the frame's inverse applied to the
    // spline's world orientation.
    return frameInverse_ * spline->GetOrientationOnSpline(p);
}

void SplineMesh::Bend(const SplineMeshData& data, int k) {
    const float p0 = boundaries_[size_t(k)], p1 = boundaries_[size_t(k) + 1];
    SplineMeshData& out = *outputMeshData;
    // Indices in data count from 0, so they are shifted by the vertices already emitted: in the
    // second copy of an 8-vertex mesh, index 3 becomes 11.
    const int offset = out.vertexCount;
    for (size_t i = 0; i < data.vertices.size(); ++i) {
        const Vector3& v = data.vertices[i];
        Vector2 w = i < data.uv.size() ? data.uv[i] : Vector2(0.0f, 0.0f);
        // z from -0.5 to +0.5 becomes s from 0 to 1. Between boundaries 0.2 and 0.4, z = 0 gives s
        // = 0.5 and t = 0.3. Nothing clamps s, so a base reaching beyond that span runs on past
        // the boundary.
        const float s = v.z + 0.5f;
        const float t = p0 + (p1 - p0) * s;
        // The parameter replaces one coordinate before scaling, so uvScale tiles it as well.
        if (uvMode == kParameterInV)
            w.y = t;
        else if (uvMode == kParameterInU)
            w.x = t;
        w.x *= uvScale.x;
        w.y *= uvScale.y;

        // z is already spent on t, so the cross-section starts flat. Modifiers then run in
        // sequence, each receiving the result of the one before.
        Vector3 local(v.x * xyScale.x, v.y * xyScale.y, 0.0f);
        for (SplineMeshModifier* modifier : modifiers_) local = modifier->ModifyVertex(*this, local, t);
        Vector3 placed;
        // The accurate path follows the curve at t; the other takes the straight line between the
        // segment's two boundary points. With rotation, a z set by a modifier is dropped; without
        // it, that z is added to the position.
        if (highAccuracy) {
            const Vector3 P = LocalPosition(t);
            placed = rotateVertices ? LocalRotation(t) * Vector3(local.x, local.y, 0.0f) + P : local + P;
        } else {
            const Vector3& P0 = boundaryPositions_[size_t(k)];
            const Vector3 P = P0 + (boundaryPositions_[size_t(k) + 1] - P0) * s;
            placed = rotateVertices ? Quaternion::LerpUnclamped(boundaryRotations_[size_t(k)],
                                                                boundaryRotations_[size_t(k) + 1], s) *
                                              Vector3(local.x, local.y, 0.0f) +
                                          P
                                    : local + P;
        }
        out.vertices[size_t(out.vertexCount)] = placed;
        out.uv[size_t(out.vertexCount)] = w;
        ++out.vertexCount;
    }
    for (int index : data.triangles) out.triangles[size_t(out.triangleCount++)] = offset + index;
}

// A qualifier such as Tooltip follows the field it belongs to, so a new field must not come
// between the two.
ENGINE_REGISTER(SplineMesh) {
    type.MenuPath("SuperSplines/Spline Mesh")
        .Require<MeshFilter>()
        .ExecuteInEditMode()
        .Field("spline", &SplineMesh::spline)
        .Field("updateMode", &SplineMesh::updateMode)
        .Field("deltaFrames", &SplineMesh::deltaFrames)
        .Field("deltaTime", &SplineMesh::deltaTime)
        .Field("lastSplineUpdateFrame", &SplineMesh::lastSplineUpdateFrame)
        .RuntimeState()
        .Field("lastUpdateTime", &SplineMesh::lastUpdateTime)
        .RuntimeState()
        .Field("startBaseMesh", &SplineMesh::startBaseMesh)
        .Field("baseMesh", &SplineMesh::baseMesh)
        .Field("endBaseMesh", &SplineMesh::endBaseMesh)
        .Field("segmentCount", &SplineMesh::segmentCount)
        .Field("useSegmentLength", &SplineMesh::useSegmentLength)
        .Field("segmentLength", &SplineMesh::segmentLength)
        .Tooltip("length of each segment in world units")
        .Field("currentSegmentCount", &SplineMesh::currentSegmentCount)
        .RuntimeState()
        .Field("cachedSegmentCount", &SplineMesh::cachedSegmentCount)
        .RuntimeState()
        .Field("uvMode", &SplineMesh::uvMode)
        .Field("uvScale", &SplineMesh::uvScale)
        .Field("xyScale", &SplineMesh::xyScale)
        .Field("highAccuracy", &SplineMesh::highAccuracy)
        .Field("rangeMode", &SplineMesh::rangeMode)
        .Field("rangeStart", &SplineMesh::rangeStart)
        .Field("rangeEnd", &SplineMesh::rangeEnd)
        .Field("segmentIndex", &SplineMesh::segmentIndex)
        .Field("rotateVertices", &SplineMesh::rotateVertices)
        .Property("SegmentCount", &SplineMesh::SegmentCount, &SplineMesh::set_SegmentCount)
        .Method("UpdateMesh", &SplineMesh::UpdateMesh);
}

}  // namespace game
