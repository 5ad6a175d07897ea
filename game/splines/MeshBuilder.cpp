/*
 * Gathers vertices, per-vertex streams and indices in lists, which Fill then writes to an engine
 * mesh. The geometry methods append, taking their indices from the vertex count before they add
 * anything, so shapes can follow one another in one builder. A stream reaches the mesh when it is
 * exactly as long as the vertex list, so whoever uses one must fill it for every vertex. Sub-mesh
 * triangles live in lists of their own, apart from `triangles`, and need SetSubMeshCount first.
 * Clear empties the builder for the next build and keeps its storage.
 */
#include "game/splines/MeshBuilder.h"

#include <string>

#include "engine/core/World.h"
#include "game/framework/Exceptions.h"

namespace game {

namespace {

// std::vector has no exact capacity setter: growing reserves exactly, and
// shrinking moves the elements into a list of exactly that capacity.
template <class T>
void SetCapacity(std::vector<T>& list, int n, const char* what) {
    // The sign is tested before the cast, which would turn -1 into a huge size. A capacity below
    // the current size is refused, so no entry is ever cut off.
    if (n < 0 || size_t(n) < list.size())
        throw ArgumentOutOfRangeError("n", std::string("the capacity of the builder's ") + what + " cannot be " +
                                               std::to_string(n) + " with " + std::to_string(list.size()) + " entries");
    if (size_t(n) == list.capacity()) return;
    if (size_t(n) > list.capacity()) {
        list.reserve(size_t(n));
        return;
    }
    std::vector<T> exact;
    // Reserved before the copy, because assign alone would make room for the entries and no more:
    // 40 entries shrunk to a capacity of 50 need the 50 asked for first. After the swap the old
    // storage goes with `exact`.
    exact.reserve(size_t(n));
    exact.assign(list.begin(), list.end());
    list.swap(exact);
}

// Grows but never shrinks, and ignores zero and negative requests where SetCapacity throws on a
// negative one.
template <class T>
void EnsureCapacity(std::vector<T>& list, int n) {
    if (n > 0 && list.capacity() < size_t(n)) list.reserve(size_t(n));
}

}  // namespace

// --- writing -----------------------------------------------------------------

engine::Mesh* MeshBuilder::CreateMesh(const std::string& name, MeshTopology topology) {
    auto* mesh = engine::World::current().Create<engine::Mesh>();
    Fill(*mesh, topology, true);
    mesh->set_name(name);
    return mesh;
}

engine::Mesh* MeshBuilder::ApplyToMesh(engine::Mesh* mesh, MeshTopology topology) {
    // Checked here because Fill takes a reference.
    if (!mesh) throw NullReferenceError("the mesh builder has no mesh to write to");
    Fill(*mesh, topology, false);
    return mesh;
}

// `created` tells a new mesh from one that is being rewritten: the new one gets its sub-mesh count
// before the vertices, the other after them and only if the count differs.
void MeshBuilder::Fill(engine::Mesh& mesh, MeshTopology topology, bool created) {
    if (created && subMeshCount > 0) mesh.set_subMeshCount(subMeshCount);
    // Vertices go first: the indices refer to them, and the stream checks below compare with the
    // mesh's vertex count.
    mesh.SetVertices(vertices);
    // Bounds once, at the end, rather than after every index list.
    if (topology != MeshTopology::Triangles) {
        // Other topologies read `triangles` as a plain index list for sub-mesh 0; the sub-mesh
        // lists are not written.
        mesh.SetIndices(triangles, topology, 0, false);
    } else if (subMeshCount <= 0) {
        mesh.SetTriangles(triangles, 0, false);
    } else {
        if (!created && mesh.subMeshCount() != subMeshCount) mesh.set_subMeshCount(subMeshCount);
        // With sub-meshes, `triangles` is left out: what AddTriangle collected does not reach the
        // mesh.
        for (int i = 0; i < subMeshCount; ++i) mesh.SetTriangles(subMeshTriangles[size_t(i)], i, false);
    }
    // A stream of another length is skipped without an error: with 8 vertices and 4 normals,
    // SetNormals is not called.
    const size_t n = size_t(mesh.vertexCount());
    if (normals.size() == n) mesh.SetNormals(normals);
    if (tangents.size() == n) mesh.SetTangents(tangents);
    if (uv.size() == n) mesh.SetUVs(0, uv);
    if (uv2.size() == n) mesh.SetUVs(1, uv2);
    if (uv3.size() == n) mesh.SetUVs(2, uv3);
    if (colors.size() == n) mesh.SetColors(std::span<const Color32>(colors));
    mesh.RecalculateBounds();
}

// --- triangles -----------------------------------------------------------------

void MeshBuilder::AddTriangle(int a, int b, int c) {
    // The order of the three is the winding. Indices are not checked against the vertex list.
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
}

// Shared bounds check of the sub-mesh methods. The reference holds until SetSubMeshCount rebuilds
// the lists.
std::vector<int>& MeshBuilder::SubMesh(int subMesh) {
    if (subMesh < 0 || size_t(subMesh) >= subMeshTriangles.size())
        throw ArgumentOutOfRangeError("subMesh", "the mesh builder has no sub-mesh " + std::to_string(subMesh) +
                                                     " (it has " + std::to_string(subMeshTriangles.size()) + ")");
    return subMeshTriangles[size_t(subMesh)];
}

void MeshBuilder::AddSubMeshTriangle(int a, int b, int c, int subMesh) {
    std::vector<int>& list = SubMesh(subMesh);
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

// The corners must go round the quad in order. It is split along b-d, so 0, 1, 2, 3 gives 0, 1, 3
// and 1, 2, 3, with the same winding.
void MeshBuilder::AddQuad(int a, int b, int c, int d) {
    AddTriangle(a, b, d);
    AddTriangle(b, c, d);
}

// --- geometry ------------------------------------------------------------------

void MeshBuilder::AddLineQuad(const Vector3& start, const Vector3& end, const Vector3& up, float halfWidth) {
    // From (0, 0, 0) to (1, 0, 0) with up (0, 0, 1) and half width 0.5, side is (0, -0.5, 0) and
    // the quad is 1 wide. `up` must not be parallel to the line, or the cross product is zero and
    // gives no direction.
    const Vector3 side = Vector3::Cross(end - start, up).normalized() * halfWidth;
    const int q0 = int(vertices.size());
    vertices.push_back(start - side);
    vertices.push_back(start + side);
    vertices.push_back(end - side);
    vertices.push_back(end + side);
    // Both triangles share the diagonal from end + side to start - side and wind the same way.
    AddTriangle(q0 + 1, q0 + 3, q0);
    AddTriangle(q0 + 3, q0 + 2, q0);
}

void MeshBuilder::AddLineQuadWithNormal(const Vector3& start, const Vector3& end, const Vector3& up, float halfWidth,
                                        const Vector3& normal) {
    AddLineQuad(start, end, up, halfWidth);
    // One for each vertex just added; the normals match the vertices if they did before the call.
    for (int i = 0; i < 4; ++i) normals.push_back(normal);
}

// Like AddLineQuad, but without width yet: the two vertices at each end coincide, and the normals
// hold the offset to the side. Vertex plus normal gives the corner AddLineQuad would write, so
// these normals are halfWidth long, not unit length.
void MeshBuilder::AddExpandableLineQuad(const Vector3& start, const Vector3& end, const Vector3& up, float halfWidth) {
    const Vector3 side = Vector3::Cross(end - start, up).normalized() * halfWidth;
    const int q0 = int(vertices.size());
    vertices.push_back(start);
    vertices.push_back(start);
    vertices.push_back(end);
    vertices.push_back(end);
    normals.push_back(-side);
    normals.push_back(side);
    normals.push_back(-side);
    normals.push_back(side);
    AddTriangle(q0 + 1, q0 + 3, q0);
    AddTriangle(q0 + 3, q0 + 2, q0);
}

void MeshBuilder::AddExpandableLineQuadWithTangent(const Vector3& start, const Vector3& end, const Vector3& up,
                                                   float halfWidth, const Vector4& tangent) {
    AddExpandableLineQuad(start, end, up, halfWidth);
    // The same tangent four times, to stay level with the four vertices.
    for (int i = 0; i < 4; ++i) tangents.push_back(tangent);
}

// Adds a pair of indices rather than three, so the list must be written with a line topology and
// not mixed with triangles.
void MeshBuilder::AddLine(const Vector3& a, const Vector3& b) {
    const int first = int(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    triangles.push_back(first);
    triangles.push_back(first + 1);
}

// Builds a face and a rim around it on the same four positions. The rim has no area until its
// vertices are moved along their normals, which point diagonally outwards. Those normals are
// fixed, not derived from the edges: they fit edgeU along +y and edgeV along +x.
void MeshBuilder::AddOutlinedQuad(const Vector3& origin, const Vector3& edgeU, const Vector3& edgeV) {
    const int f0 = int(vertices.size());
    const int f1 = f0 + 1, f2 = f0 + 2, f3 = f0 + 3;
    const int r0 = f0 + 4, r1 = f0 + 5, r2 = f0 + 6, r3 = f0 + 7;
    // The four corners, once for the face and once for the rim.
    for (int pass = 0; pass < 2; ++pass) {
        // Walks round the corners: origin, + edgeU, + edgeU + edgeV, + edgeV. The normals below
        // follow this order.
        scratch = origin;
        vertices.push_back(scratch);
        scratch += edgeU;
        vertices.push_back(scratch);
        scratch += edgeV;
        vertices.push_back(scratch);
        scratch -= edgeU;
        vertices.push_back(scratch);
    }
    for (int i = 0; i < 4; ++i) normals.push_back({0.0f, 0.0f, 1.0f});
    // Rim normals, corner by corner; the origin's points to (-1, -1), away from the face. Their
    // length is about 1.41, not 1.
    normals.push_back({-1.0f, -1.0f, 0.0f});
    normals.push_back({-1.0f, 1.0f, 0.0f});
    normals.push_back({1.0f, 1.0f, 0.0f});
    normals.push_back({1.0f, -1.0f, 0.0f});
    // Two triangles for the face, then two for each side of the rim, joining face and rim
    // vertices: 10 triangles, 30 indices.
    AddTriangle(f0, f1, f3);
    AddTriangle(f3, f1, f2);
    AddTriangle(r0, r1, f1);
    AddTriangle(r0, f1, f0);
    AddTriangle(r1, r2, f2);
    AddTriangle(r1, f2, f1);
    AddTriangle(f2, r2, f3);
    AddTriangle(r2, r3, f3);
    AddTriangle(f0, f3, r3);
    AddTriangle(f0, r3, r0);
}

// --- capacity ------------------------------------------------------------------

void MeshBuilder::SetVertexCapacity(int n) { SetCapacity(vertices, n, "vertices"); }
void MeshBuilder::SetNormalCapacity(int n) { SetCapacity(normals, n, "normals"); }
void MeshBuilder::SetTangentCapacity(int n) { SetCapacity(tangents, n, "tangents"); }
void MeshBuilder::SetUvCapacity(int n) { SetCapacity(uv, n, "uv"); }
void MeshBuilder::SetUv2Capacity(int n) { SetCapacity(uv2, n, "uv2"); }
void MeshBuilder::SetUv3Capacity(int n) { SetCapacity(uv3, n, "uv3"); }
void MeshBuilder::SetColorCapacity(int n) { SetCapacity(colors, n, "colors"); }
void MeshBuilder::SetSubMeshTriangleCapacity(int n, int subMesh) {
    // SubMesh throws first if there is no such list.
    SetCapacity(SubMesh(subMesh), n, "sub-mesh triangles");
}

// For the Ensure methods n is the total number of entries wanted, not how many more.
void MeshBuilder::EnsureVertexCapacity(int n) { EnsureCapacity(vertices, n); }
void MeshBuilder::EnsureNormalCapacity(int n) { EnsureCapacity(normals, n); }
void MeshBuilder::EnsureTangentCapacity(int n) { EnsureCapacity(tangents, n); }
void MeshBuilder::EnsureUvCapacity(int n) { EnsureCapacity(uv, n); }
void MeshBuilder::EnsureUv2Capacity(int n) { EnsureCapacity(uv2, n); }
void MeshBuilder::EnsureUv3Capacity(int n) { EnsureCapacity(uv3, n); }
void MeshBuilder::EnsureColorCapacity(int n) { EnsureCapacity(colors, n); }
void MeshBuilder::EnsureTriangleCapacity(int n) { EnsureCapacity(triangles, n); }
void MeshBuilder::EnsureSubMeshTriangleCapacity(int n, int subMesh) { EnsureCapacity(SubMesh(subMesh), n); }

void MeshBuilder::SetSubMeshCount(int count) {
    count = std::max(count, 0);
    // Emptied before the capacity is set, because SetCapacity refuses a value below the size:
    // going from 4 lists to 2 would throw. Triangles collected in the old lists are dropped.
    subMeshTriangles.clear();
    SetCapacity(subMeshTriangles, count, "sub-mesh lists");
    subMeshCount = count;
    // Keeps as many lists as subMeshCount says, which Fill relies on when it indexes them.
    subMeshTriangles.resize(size_t(count));
}

// --- resetting -------------------------------------------------------------------

void MeshBuilder::Clear() {
    vertices.clear();
    triangles.clear();
    // The lists are emptied one by one, not removed, so that their number still matches
    // subMeshCount.
    for (auto& list : subMeshTriangles) list.clear();
    normals.clear();
    tangents.clear();
    uv.clear();
    uv2.clear();
    uv3.clear();
    colors.clear();
}

void MeshBuilder::Release() {
    // Comes first, since shrink_to_fit can give back only what the entries no longer need.
    Clear();
    vertices.shrink_to_fit();
    triangles.shrink_to_fit();
    normals.shrink_to_fit();
    tangents.shrink_to_fit();
    uv.shrink_to_fit();
    uv2.shrink_to_fit();
    uv3.shrink_to_fit();
    colors.shrink_to_fit();
    // While there are sub-meshes their lists stay in place, ready for the next build.
    if (subMeshTriangles.empty()) subMeshTriangles.shrink_to_fit();
}

}  // namespace game
