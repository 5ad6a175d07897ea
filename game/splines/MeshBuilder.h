// Collects the vertex channels and triangle lists of one mesh and writes them
// into an engine Mesh. Owners keep one builder and refill it on every
// rebuild: the lists are cleared, never replaced, so once they have grown a
// rebuild of the same size allocates nothing. The builder never owns the
// meshes it writes.
//
// A channel (normals, tangents, uv, uv2, uv3, colours) is optional: it is
// written only when its length equals the vertex count, so callers may leave
// any of them empty.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Serializer.h"
#include "engine/core/math/Color32.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "engine/render/Mesh.h"
#include "game/framework/Common.h"

namespace game {

class MeshBuilder {
public:
    std::vector<Vector3> vertices;
    // Any per-vertex vector, not only normals.
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<Vector2> uv3;
    std::vector<Color32> colors;
    // The index list while subMeshCount is 0.
    std::vector<int> triangles;
    std::vector<std::vector<int>> subMeshTriangles;
    // 0: `triangles` is the mesh's only index list.
    int subMeshCount = 0;
    Vector3 scratch;

    // --- writing ---------------------------------------------------------
    // A new mesh of the current world, filled, with bounds and `name`.
    engine::Mesh* CreateMesh(const std::string& name, MeshTopology topology = MeshTopology::Triangles);
    // Fills `mesh` without clearing it first (a caller that shrinks a mesh
    // clears it). Throws NullReferenceError for a null mesh.
    engine::Mesh* ApplyToMesh(engine::Mesh* mesh, MeshTopology topology = MeshTopology::Triangles);

    // --- triangles -------------------------------------------------------
    void AddTriangle(int a, int b, int c);
    // Throws ArgumentOutOfRangeError for a sub-mesh that does not exist.
    void AddSubMeshTriangle(int a, int b, int c, int subMesh);
    // The triangles (a, b, d) and (b, c, d).
    void AddQuad(int a, int b, int c, int d);

    // --- geometry: vertices, then their triangles ----------------------------
    // A quad of width 2 halfWidth along start..end, across cross(end - start, up).
    void AddLineQuad(const Vector3& start, const Vector3& end, const Vector3& up, float halfWidth);
    void AddLineQuadWithNormal(const Vector3& start, const Vector3& end, const Vector3& up, float halfWidth,
                               const Vector3& normal);
    // The line quad collapsed onto its centre line, its side offsets in the
    // normal channel, for a shader to widen in screen space.
    void AddExpandableLineQuad(const Vector3& start, const Vector3& end, const Vector3& up, float halfWidth);
    void AddExpandableLineQuadWithTangent(const Vector3& start, const Vector3& end, const Vector3& up, float halfWidth,
                                          const Vector4& tangent);
    // Two vertices and their indices, for the Lines topology.
    void AddLine(const Vector3& a, const Vector3& b);
    // A face with normal (0, 0, 1), and a rim of zero area on the same
    // corners whose normals point outwards, for a shader to grow into an
    // outline.
    void AddOutlinedQuad(const Vector3& origin, const Vector3& edgeU, const Vector3& edgeV);

    // --- capacity --------------------------------------------------------
    // Exactly n, also below the current capacity; n below the list's length
    // throws ArgumentOutOfRangeError.
    void SetVertexCapacity(int n);
    void SetNormalCapacity(int n);
    void SetTangentCapacity(int n);
    void SetUvCapacity(int n);
    void SetUv2Capacity(int n);
    void SetUv3Capacity(int n);
    void SetColorCapacity(int n);
    void SetSubMeshTriangleCapacity(int n, int subMesh);
    // Grow only.
    void EnsureVertexCapacity(int n);
    void EnsureNormalCapacity(int n);
    void EnsureTangentCapacity(int n);
    void EnsureUvCapacity(int n);
    void EnsureUv2Capacity(int n);
    void EnsureUv3Capacity(int n);
    void EnsureColorCapacity(int n);
    void EnsureTriangleCapacity(int n);
    void EnsureSubMeshTriangleCapacity(int n, int subMesh);
    // `count` new empty index lists in place of the old ones.
    void SetSubMeshCount(int count);

    // --- resetting -------------------------------------------------------
    // Empties every list; the sub-mesh lists stay, and every capacity.
    void Clear();
    // Clear, then gives the memory back.
    void Release();

private:
    std::vector<int>& SubMesh(int subMesh);
    void Fill(engine::Mesh& mesh, MeshTopology topology, bool created);
};

}  // namespace game

// A component's builder is scratch that every rebuild fills again from the
// spline: a saved or copied component starts with an empty one.
template <>
struct engine::Serializer<game::MeshBuilder> {
    static std::string Name() { return "MeshBuilder"; }
    static Value ToValue(const game::MeshBuilder&, SerializeContext&) { return Value(); }
    static void FromValue(const Value&, game::MeshBuilder&, SerializeContext&) {}
};
