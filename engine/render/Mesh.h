// Geometry shared by renderers and mesh colliders: vertex streams (positions,
// normals, tangents, three uv sets, colours), sub-meshes of indices with their
// topology (triangles three vertex indices each, clockwise seen from the
// front), and bounds. `version()` changes on every edit of vertices or
// indices, so users that cook the data (mesh colliders) know when to cook it
// again.
//
// Streams are set from lists. A stream whose size holds keeps its GPU buffer
// and is re-sent in place; only what changed is sent, once, when the mesh is
// next drawn.
//
// Rules:
// - Every non-empty stream has vertexCount entries. Setting vertices with a
//   new count resizes the other streams (new entries zero); an empty list
//   removes a stream.
// - Broken contracts throw std::invalid_argument and leave the mesh as it
//   was: another stream of the wrong size, an index that names no vertex,
//   fewer vertices than the indices name, a triangle list whose length is no
//   multiple of three, a sub-mesh that does not exist.
// - Setting vertices (set_vertices), triangles or indices recalculates the
//   bounds (indices unless asked not to); SetVertices does not.
// - 16-bit indices reach the first 65535 vertices; more need
//   IndexFormat::UInt32.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Color32.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

namespace engine {

namespace detail {
struct GpuMesh;
}

enum class MeshTopology { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };

enum class IndexFormat { UInt16 = 0, UInt32 = 1 };

class Mesh : public Object {
    ENGINE_OBJECT(Mesh, Object)
public:
    Mesh();
    explicit Mesh(std::string name);
    ~Mesh() override;

    int vertexCount() const { return int(vertices_.size()); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Recalculates the bounds, as the engine does.
    void set_vertices(std::vector<Vector3> value);
    void SetVertices(std::span<const Vector3> value);
    void GetVertices(std::vector<Vector3>& out) const { out.assign(vertices_.begin(), vertices_.end()); }

    const std::vector<Vector3>& normals() const { return normals_; }
    void set_normals(const std::vector<Vector3>& value) { SetNormals(value); }
    void SetNormals(std::span<const Vector3> value);

    const std::vector<Vector4>& tangents() const { return tangents_; }
    void set_tangents(const std::vector<Vector4>& value) { SetTangents(value); }
    void SetTangents(std::span<const Vector4> value);

    const std::vector<Vector2>& uv() const { return uv_[0]; }
    void set_uv(std::vector<Vector2> value) { SetUVs(0, value); }
    const std::vector<Vector2>& uv2() const { return uv_[1]; }
    void set_uv2(std::vector<Vector2> value) { SetUVs(1, value); }
    const std::vector<Vector2>& uv3() const { return uv_[2]; }
    void set_uv3(std::vector<Vector2> value) { SetUVs(2, value); }
    // Channel 0 is uv, 1 is uv2, 2 is uv3.
    static constexpr int kUvChannels = 3;
    void SetUVs(int channel, std::span<const Vector2> value);
    void GetUVs(int channel, std::vector<Vector2>& out) const;

    const std::vector<Color>& colors() const { return colors_; }
    void set_colors(const std::vector<Color>& value) { SetColors(std::span<const Color>(value)); }
    std::vector<Color32> colors32() const;
    void set_colors32(const std::vector<Color32>& value) { SetColors(std::span<const Color32>(value)); }
    void SetColors(std::span<const Color> value);
    void SetColors(std::span<const Color32> value);

    // Every triangle sub-mesh's indices, in sub-mesh order.
    const std::vector<int>& triangles() const;
    // Makes the mesh one sub-mesh of these triangles.
    void set_triangles(std::vector<int> value);

    int subMeshCount() const { return int(subMeshes_.size()); }
    // Dropped sub-meshes take their indices along; new ones are empty.
    void set_subMeshCount(int count);
    void SetTriangles(std::span<const int> triangles, int submesh, bool calculateBounds = true);
    void SetIndices(std::span<const int> indices, MeshTopology topology, int submesh, bool calculateBounds = true);
    std::vector<int> GetTriangles(int submesh) const;
    std::vector<int> GetIndices(int submesh) const;
    void GetIndices(std::vector<int>& out, int submesh) const;
    MeshTopology GetTopology(int submesh) const;
    // Where a sub-mesh's indices lie in the list of every index.
    uint32_t GetIndexStart(int submesh) const;
    uint32_t GetIndexCount(int submesh) const;

    IndexFormat indexFormat() const { return indexFormat_; }
    // Throws invalid_argument when 16-bit indices cannot name a vertex the
    // mesh uses; setting indices beyond them throws as well.
    void set_indexFormat(IndexFormat value);

    const Bounds& bounds() const { return bounds_; }
    void set_bounds(const Bounds& value);
    void RecalculateBounds();
    // Area-weighted smooth normals of the triangle sub-meshes; vertices that
    // share a position but not an index stay apart (hard edges).
    void RecalculateNormals();
    // From uv and normals; each tangent's w is its handedness.
    void RecalculateTangents();

    // A hint that the mesh is rebuilt often: its buffers are streamed.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    // Sends the mesh to the GPU at its next draw. Marked no longer readable,
    // scripts are to leave its data alone from then on; the data stays here,
    // since the upload waits for the draw.
    void UploadMeshData(bool markNoLongerReadable) {
        if (markNoLongerReadable) readable_ = false;
    }
    bool isReadable() const { return readable_; }

    // Drops every stream and sub-mesh (one empty sub-mesh stays). With
    // keepVertexLayout the streams keep their memory, so refilling them
    // allocates nothing.
    void Clear(bool keepVertexLayout = true);

    // Every stream, sub-mesh and the bounds of `source`.
    void CopyFrom(const Mesh& source);

    uint64_t version() const { return version_; }

    // For engine/render: the upload state, which streams changed since the
    // last upload, and every index in sub-mesh order.
    enum Stream : uint32_t {
        kPositions = 1u << 0,
        kNormals = 1u << 1,
        kTangents = 1u << 2,
        kColors = 1u << 3,
        kUV0 = 1u << 4,
        kUV1 = 1u << 5,
        kIndices = 1u << 6,
        kUV2 = 1u << 7,
    };
    detail::GpuMesh& gpu() const;
    uint32_t dirtyStreams() const { return dirty_; }
    void ClearDirty() { dirty_ = 0; }
    const std::vector<int>& indexData() const { return indices_; }

private:
    struct SubMesh {
        uint32_t start = 0;
        uint32_t count = 0;
        MeshTopology topology = MeshTopology::Triangles;
    };

    void CheckCount(size_t count, const char* stream) const;
    void CheckIndices(std::span<const int> indices) const;
    void Changed(uint32_t streams);
    template <class T>
    void Assign(std::vector<T>& stream, std::span<const T> value, uint32_t bit, const char* name);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_[kUvChannels];
    std::vector<int> indices_;
    std::vector<SubMesh> subMeshes_;
    // triangles() when some sub-mesh is not of triangles.
    mutable std::vector<int> triangleCache_;
    mutable uint64_t triangleCacheVersion_ = ~uint64_t(0);
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    Bounds bounds_;
    bool dynamic_ = false;
    bool readable_ = true;
    uint32_t dirty_ = 0;
    uint64_t version_ = 0;
    mutable std::unique_ptr<detail::GpuMesh> gpu_;
};

}  // namespace engine

ENGINE_ENUM(engine::MeshTopology, {"Triangles", int64_t(engine::MeshTopology::Triangles)},
            {"Quads", int64_t(engine::MeshTopology::Quads)}, {"Lines", int64_t(engine::MeshTopology::Lines)},
            {"LineStrip", int64_t(engine::MeshTopology::LineStrip)}, {"Points", int64_t(engine::MeshTopology::Points)})
ENGINE_ENUM(engine::IndexFormat, {"UInt16", int64_t(engine::IndexFormat::UInt16)},
            {"UInt32", int64_t(engine::IndexFormat::UInt32)})
