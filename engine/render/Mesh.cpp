/*
 * Holds a mesh's vertex streams and its indices on the CPU, and records which of them changed.
 * Each optional stream is either empty or has one value per vertex, so vertices are set before
 * normals, tangents, colours and uvs. The indices of the sub-meshes lie back to back in one array,
 * and each sub-mesh records its start, count and topology; resizing one shifts those after it.
 * Setters check their input before storing it, throw std::invalid_argument when it does not fit,
 * and finish with Changed(), which collects dirty bits and raises the version that the triangle
 * cache compares. Normals and tangents can be derived from the triangles, normals first because
 * tangents need them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/internal/GpuMesh.h"

namespace engine {

ENGINE_REGISTER(Mesh) {
    type.Property("vertexCount", &Mesh::vertexCount)
        .Property("subMeshCount", &Mesh::subMeshCount, &Mesh::set_subMeshCount)
        .Property("bounds", &Mesh::bounds, &Mesh::set_bounds)
        .Method("RecalculateBounds", &Mesh::RecalculateBounds)
        .Method("RecalculateNormals", &Mesh::RecalculateNormals)
        .Method("MarkDynamic", &Mesh::MarkDynamic);
}

namespace {

// The streams sized by the vertex count, marked together when that count changes or the whole
// content is replaced. Indices have their own bit.
constexpr uint32_t kVertexStreams =
    Mesh::kPositions | Mesh::kNormals | Mesh::kTangents | Mesh::kColors | Mesh::kUV0 | Mesh::kUV1 | Mesh::kUV2;

}  // namespace

// Starting with one sub-mesh lets SetIndices and SetTriangles fill sub-mesh 0 without a call to
// set_subMeshCount first.
Mesh::Mesh() : subMeshes_(1) {}

Mesh::Mesh(std::string name) : Object(std::move(name)), subMeshes_(1) {}

// Defined here, where GpuMesh is a complete type, because destroying gpu_ needs its definition.
Mesh::~Mesh() = default;

// Made on first request, so a mesh nobody asks this of carries no GPU object.
detail::GpuMesh& Mesh::gpu() const {
    if (!gpu_) gpu_ = std::make_unique<detail::GpuMesh>();
    return *gpu_;
}

// Bits add up over several edits, while the version rises on each call, even when the same stream
// changes twice.
void Mesh::Changed(uint32_t streams) {
    dirty_ |= streams;
    version_++;
}

void Mesh::CheckCount(size_t count, const char* stream) const {
    if (count != vertices_.size())
        throw std::invalid_argument("Mesh." + std::string(stream) + " of mesh '" + name() + "' needs " +
                                    std::to_string(vertices_.size()) + " values, one a vertex, not " +
                                    std::to_string(count));
}

// An empty value skips the count check and removes the stream. The check comes before the
// assignment, so a wrong count leaves the old values in place.
template <class T>
void Mesh::Assign(std::vector<T>& stream, std::span<const T> value, uint32_t bit, const char* name) {
    if (!value.empty()) CheckCount(value.size(), name);
    stream.assign(value.begin(), value.end());
    Changed(bit);
}

// Unlike SetVertices, which leaves the bounds as they were, this also refits them.
void Mesh::set_vertices(std::vector<Vector3> value) {
    SetVertices(value);
    RecalculateBounds();
}

void Mesh::SetVertices(std::span<const Vector3> value) {
    size_t n = value.size();
    // Only shrinking can leave an index without its vertex: going to 3 vertices while some index
    // is 3 throws. The test runs before anything is modified, so the mesh stays whole.
    if (n < vertices_.size() && std::any_of(indices_.begin(), indices_.end(), [n](int i) { return size_t(i) >= n; }))
        throw std::invalid_argument("Mesh.vertices: the indices of mesh '" + name() + "' name more than " +
                                    std::to_string(n) + " vertices");
    if (n != vertices_.size()) {
        // Keeps the rule that a stream is empty or matches the vertex count. Surviving vertices
        // keep their values, and added ones get default values until they are set.
        auto fit = [n](auto& stream) {
            if (!stream.empty()) stream.resize(n);
        };
        fit(normals_);
        fit(tangents_);
        fit(colors_);
        for (auto& uv : uv_) fit(uv);
        Changed(kVertexStreams);
    }
    vertices_.assign(value.begin(), value.end());
    // A warning is enough here, since having many vertices does no harm until an index names one
    // out of reach, and CheckIndices refuses those.
    if (indexFormat_ == IndexFormat::UInt16 && n > 65535)
        Debug::LogWarning("Mesh '" + name() + "' has " + std::to_string(n) +
                              " vertices: 16-bit indices reach only the first 65535 (use IndexFormat.UInt32)",
                          this);
    Changed(kPositions);
}

void Mesh::SetNormals(std::span<const Vector3> value) { Assign(normals_, value, kNormals, "normals"); }

void Mesh::SetTangents(std::span<const Vector4> value) { Assign(tangents_, value, kTangents, "tangents"); }

// Both tables are indexed by channel, so their order must match uv_.
void Mesh::SetUVs(int channel, std::span<const Vector2> value) {
    static constexpr uint32_t kBits[kUvChannels] = {kUV0, kUV1, kUV2};
    static constexpr const char* kNames[kUvChannels] = {"uv", "uv2", "uv3"};
    if (channel < 0 || channel >= kUvChannels)
        throw std::invalid_argument("Mesh.SetUVs: channel " + std::to_string(channel) +
                                    " does not exist (0, 1 and 2 do)");
    Assign(uv_[channel], value, kBits[channel], kNames[channel]);
}

// A channel that does not exist gives an empty list here, where SetUVs throws.
void Mesh::GetUVs(int channel, std::vector<Vector2>& out) const {
    out.clear();
    if (channel >= 0 && channel < kUvChannels) out.assign(uv_[channel].begin(), uv_[channel].end());
}

std::vector<Color32> Mesh::colors32() const { return std::vector<Color32>(colors_.begin(), colors_.end()); }

void Mesh::SetColors(std::span<const Color> value) { Assign(colors_, value, kColors, "colors"); }

// Colours are stored as Color, so this converts element by element instead of going through
// Assign, whose source and stream share one type.
void Mesh::SetColors(std::span<const Color32> value) {
    if (!value.empty()) CheckCount(value.size(), "colors32");
    colors_.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) colors_[i] = value[i];
    Changed(kColors);
}

// Negative counts become 0. With index counts 6, 3, 3, going down to 2 keeps the first 6 + 3 = 9
// indices.
void Mesh::set_subMeshCount(int count) {
    count = std::max(count, 0);
    if (count < subMeshCount()) {
        // Indices of dropped sub-meshes go with them.
        uint32_t end = count > 0 ? subMeshes_[size_t(count) - 1].start + subMeshes_[size_t(count) - 1].count : 0;
        indices_.resize(end);
    }
    // Read after the cut above, so that added sub-meshes start empty at the end of what is left.
    uint32_t end = uint32_t(indices_.size());
    subMeshes_.resize(size_t(count), SubMesh{end, 0, MeshTopology::Triangles});
    Changed(kIndices);
}

// Changes nothing, so callers run it before editing and a bad index leaves the mesh as it was.
void Mesh::CheckIndices(std::span<const int> indices) const {
    for (int i : indices) {
        if (i < 0 || size_t(i) >= vertices_.size())
            throw std::invalid_argument("the indices of mesh '" + name() + "' name vertex " + std::to_string(i) +
                                        " of " + std::to_string(vertices_.size()));
        // A 16-bit index above the limit would be cut to another vertex.
        if (indexFormat_ == IndexFormat::UInt16 && i > 65535)
            throw std::invalid_argument("mesh '" + name() + "' has 16-bit indices, which cannot name vertex " +
                                        std::to_string(i) + " (use IndexFormat.UInt32)");
    }
}

void Mesh::set_triangles(std::vector<int> value) {
    if (value.size() % 3 != 0)
        throw std::invalid_argument("the triangles of mesh '" + name() + "' need a multiple of 3 indices, not " +
                                    std::to_string(value.size()));
    // SetIndices checks again, but by then set_subMeshCount(1) has dropped the other sub-meshes;
    // checking first keeps a bad list from costing them.
    CheckIndices(value);
    set_subMeshCount(1);
    SetIndices(value, MeshTopology::Triangles, 0, true);
}

void Mesh::SetTriangles(std::span<const int> triangles, int submesh, bool calculateBounds) {
    if (triangles.size() % 3 != 0)
        throw std::invalid_argument("the triangles of mesh '" + name() + "' need a multiple of 3 indices, not " +
                                    std::to_string(triangles.size()));
    SetIndices(triangles, MeshTopology::Triangles, submesh, calculateBounds);
}

// Replaces one sub-mesh's range inside the shared array. With starts 0, 6, 9 and counts 6, 3, 3,
// giving sub-mesh 1 six indices has delta 3: a gap opens at 9 and sub-mesh 2 moves to start 12.
void Mesh::SetIndices(std::span<const int> indices, MeshTopology topology, int submesh, bool calculateBounds) {
    if (submesh < 0 || submesh >= subMeshCount())
        throw std::invalid_argument("mesh '" + name() + "' has no sub-mesh " + std::to_string(submesh) + " (it has " +
                                    std::to_string(subMeshCount()) + ")");
    CheckIndices(indices);
    SubMesh& s = subMeshes_[size_t(submesh)];
    long delta = long(indices.size()) - long(s.count);
    if (delta != 0) {
        auto at = indices_.begin() + long(s.start);
        if (delta > 0)
            indices_.insert(at + long(s.count), size_t(delta), 0);
        else
            indices_.erase(at + long(indices.size()), at + long(s.count));
        // A negative delta works too, because unsigned addition wraps: start 9 with delta -3
        // becomes 6.
        for (size_t k = size_t(submesh) + 1; k < subMeshes_.size(); ++k) subMeshes_[k].start += uint32_t(delta);
    }
    // Takes begin() anew, since the insertion may have moved the array and left `at` dangling.
    std::copy(indices.begin(), indices.end(), indices_.begin() + long(s.start));
    s.count = uint32_t(indices.size());
    s.topology = topology;
    Changed(kIndices);
    if (calculateBounds) RecalculateBounds();
}

// When no sub-mesh has another topology, the shared array is the answer and nothing is copied.
// Otherwise the triangle ranges are joined in a cache, and the returned reference shows later
// edits only after another call.
const std::vector<int>& Mesh::triangles() const {
    bool allTriangles = std::all_of(subMeshes_.begin(), subMeshes_.end(),
                                    [](const SubMesh& s) { return s.topology == MeshTopology::Triangles; });
    if (allTriangles) return indices_;
    // Any change raises the version, so an edit to the positions alone also causes a rebuild.
    if (triangleCacheVersion_ != version_) {
        triangleCache_.clear();
        for (const SubMesh& s : subMeshes_)
            if (s.topology == MeshTopology::Triangles)
                triangleCache_.insert(triangleCache_.end(), indices_.begin() + long(s.start),
                                      indices_.begin() + long(s.start + s.count));
        triangleCacheVersion_ = version_;
    }
    return triangleCache_;
}

// A sub-mesh of another topology gives an empty list, as does one that does not exist.
std::vector<int> Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount() || subMeshes_[size_t(submesh)].topology != MeshTopology::Triangles)
        return {};
    return GetIndices(submesh);
}

std::vector<int> Mesh::GetIndices(int submesh) const {
    std::vector<int> out;
    GetIndices(out, submesh);
    return out;
}

// Fills the caller's vector, so its storage can be reused between calls.
void Mesh::GetIndices(std::vector<int>& out, int submesh) const {
    out.clear();
    if (submesh < 0 || submesh >= subMeshCount()) return;
    const SubMesh& s = subMeshes_[size_t(submesh)];
    out.assign(indices_.begin() + long(s.start), indices_.begin() + long(s.start + s.count));
}

// This and the two getters below answer with a neutral value for a sub-mesh that does not exist,
// instead of throwing.
MeshTopology Mesh::GetTopology(int submesh) const {
    return submesh >= 0 && submesh < subMeshCount() ? subMeshes_[size_t(submesh)].topology : MeshTopology::Triangles;
}

uint32_t Mesh::GetIndexStart(int submesh) const {
    return submesh >= 0 && submesh < subMeshCount() ? subMeshes_[size_t(submesh)].start : 0;
}

uint32_t Mesh::GetIndexCount(int submesh) const {
    return submesh >= 0 && submesh < subMeshCount() ? subMeshes_[size_t(submesh)].count : 0;
}

// Going to 16 bits is refused while an index is above 65535, so 65535 passes and 65536 throws. The
// indices stay int in memory in either format.
void Mesh::set_indexFormat(IndexFormat value) {
    if (value == indexFormat_) return;
    if (value == IndexFormat::UInt16)
        if (auto big = std::find_if(indices_.begin(), indices_.end(), [](int i) { return i > 65535; });
            big != indices_.end())
            throw std::invalid_argument("mesh '" + name() + "' names vertex " + std::to_string(*big) +
                                        ", which 16-bit indices cannot");
    indexFormat_ = value;
    Changed(kIndices);
}

// Bounds are not a stream, so neither the dirty bits nor the version move. A box set by hand lasts
// until the next recalculation, which set_vertices and, on request, SetIndices bring about.
void Mesh::set_bounds(const Bounds& value) { bounds_ = value; }

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex matters: starting from zero would stretch the box to the origin.
    // Vertices that no index names count as well.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Sums face normals per vertex, so triangles sharing a vertex are smoothed together, while
// duplicated vertices keep a hard edge. Winding sets the direction: (0,0,0), (1,0,0), (0,1,0)
// gives (0,0,1), and swapping two corners flips it.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero());
    for (const SubMesh& s : subMeshes_) {
        if (s.topology != MeshTopology::Triangles) continue;
        // SetIndices does not require a multiple of 3, so the bound skips a leftover: with 7
        // indices, two triangles are read and the last index is ignored.
        for (uint32_t i = s.start; i + 3 <= s.start + s.count; i += 3) {
            size_t a = size_t(indices_[i]), b = size_t(indices_[i + 1]), c = size_t(indices_[i + 2]);
            // The cross product's length is twice the area: larger faces weigh more.
            Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (Vector3& v : n) v = v.normalized();
    normals_ = std::move(n);
    Changed(kNormals);
}

void Mesh::RecalculateTangents() {
    const auto& uv = uv_[0];
    if (uv.size() != vertices_.size() || normals_.size() != vertices_.size())
        throw std::invalid_argument("the tangents of mesh '" + name() + "' need uv and normals");
    std::vector<Vector3> tan(vertices_.size(), Vector3::zero()), bitan(vertices_.size(), Vector3::zero());
    for (const SubMesh& s : subMeshes_) {
        if (s.topology != MeshTopology::Triangles) continue;
        for (uint32_t i = s.start; i + 3 <= s.start + s.count; i += 3) {
            size_t a = size_t(indices_[i]), b = size_t(indices_[i + 1]), c = size_t(indices_[i + 2]);
            Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
            Vector2 d1 = uv[b] - uv[a], d2 = uv[c] - uv[a];
            // Twice the signed area of the triangle in uv space. At zero the uvs give no direction
            // and the division below would fail, so the triangle adds nothing.
            float det = d1.x * d2.y - d2.x * d1.y;
            if (det == 0.0f) continue;
            float r = 1.0f / det;
            // Solves e1 = d1.x * t + d1.y * bt and e2 = d2.x * t + d2.y * bt. Edges (2,0,0) and
            // (0,2,0) with uv steps (1,0) and (0,1) have det 1, giving t = (2,0,0) and bt =
            // (0,2,0).
            Vector3 t = (e1 * d2.y - e2 * d1.y) * r, bt = (e2 * d1.x - e1 * d2.x) * r;
            for (size_t v : {a, b, c}) {
                tan[v] += t;
                bitan[v] += bt;
            }
        }
    }
    tangents_.resize(vertices_.size());
    for (size_t v = 0; v < vertices_.size(); ++v) {
        const Vector3& nv = normals_[v];
        // Removes the part along the normal, because averaging over several faces can tilt the sum
        // out of the surface plane.
        Vector3 t = (tan[v] - nv * Vector3::Dot(nv, tan[v])).normalized();
        // Records handedness, so the bitangent can be rebuilt as cross(normal, tangent) * w.
        // Mirrored uvs give -1; a dot product of zero counts as +1.
        float w = Vector3::Dot(Vector3::Cross(nv, t), bitan[v]) < 0.0f ? -1.0f : 1.0f;
        tangents_[v] = Vector4(t.x, t.y, t.z, w);
    }
    Changed(kTangents);
}

// The streams end up empty either way; keepVertexLayout decides just whether the optional ones
// keep their allocated memory. One empty sub-mesh remains, as after construction, and the index
// format is kept.
void Mesh::Clear(bool keepVertexLayout) {
    vertices_.clear();
    indices_.clear();
    subMeshes_.assign(1, SubMesh{});
    auto drop = [keepVertexLayout](auto& stream) {
        stream.clear();
        if (!keepVertexLayout) stream.shrink_to_fit();
    };
    drop(normals_);
    drop(tangents_);
    drop(colors_);
    for (auto& uv : uv_) drop(uv);
    bounds_ = Bounds();
    Changed(kVertexStreams | kIndices);
}

// Takes the geometry, index format and bounds, but not the name or the GPU object. The version is
// raised rather than copied, so a triangle cache built from the old content is not mistaken for
// current.
void Mesh::CopyFrom(const Mesh& source) {
    if (&source == this) return;
    vertices_ = source.vertices_;
    normals_ = source.normals_;
    tangents_ = source.tangents_;
    colors_ = source.colors_;
    for (int c = 0; c < kUvChannels; ++c) uv_[c] = source.uv_[c];
    indices_ = source.indices_;
    subMeshes_ = source.subMeshes_;
    indexFormat_ = source.indexFormat_;
    bounds_ = source.bounds_;
    Changed(kVertexStreams | kIndices);
}

}  // namespace engine
