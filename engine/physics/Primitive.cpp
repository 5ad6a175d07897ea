/*
 * Builds cube and sphere objects whose meshes are computed in code. CreatePrimitive asks CubeMesh
 * or SphereMesh for the shape, and each of these returns the mesh kept in the current World's
 * PrimitiveAssets or builds and stores it on first use. Objects made in one World therefore share
 * geometry, and a change to a shared mesh shows on all that use it.
 */
#include "engine/physics/Primitive.h"

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

struct PrimitiveAssets {
    Ref<Mesh> cube;
    Ref<Mesh> sphere;
    Ref<Material> material;
};

// Four vertices a face, so that each face keeps its own normal.
Mesh* CubeMesh() {
    Ref<Mesh>& cube = World::current().Module<PrimitiveAssets>().cube;
    // A filled slot ends the call here, so the geometry below is built only while the slot is
    // empty.
    if (cube) return cube.get();
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * side;
            const Vector3 u = axes[(axis + 1) % 3] * 0.5f;
            // Taking v from n and u makes u x v point along n for both sides, so one index order
            // winds all six faces alike. For n = -x, u is y/2 and v is -z/2.
            const Vector3 v = Vector3::Cross(n, u);
            const int first = int(vertices.size());
            const Vector3 centre = n * 0.5f;
            for (auto [a, b] :
                 {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f}, std::pair{-1.0f, 1.0f}}) {
                vertices.push_back(centre + u * a + v * b);
                normals.push_back(n);
                uv.emplace_back((a + 1) / 2, (b + 1) / 2);
            }
            // Two triangles share the diagonal 0-2; six faces give 24 vertices and 36 indices.
            for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(first + i);
        }
    }
    Mesh* mesh = World::current().Create<Mesh>("Cube");
    mesh->set_vertices(vertices);
    mesh->set_normals(normals);
    mesh->set_uv(uv);
    mesh->set_triangles(triangles);
    mesh->RecalculateBounds();
    cube = Ref(mesh);
    return mesh;
}

// Rings of latitude from pole to pole, radius one half.
Mesh* SphereMesh() {
    Ref<Mesh>& sphere = World::current().Module<PrimitiveAssets>().sphere;
    if (sphere) return sphere.get();
    constexpr int kRings = 12, kSegments = 24;
    constexpr float kPi = 3.14159265358979f;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (int r = 0; r <= kRings; ++r) {
        const float polar = kPi * float(r) / float(kRings);
        // The loop includes s = kSegments, which repeats the position of s = 0 with texture u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= kSegments; ++s) {
            const float azimuth = 2 * kPi * float(s) / float(kSegments);
            const Vector3 n(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
            vertices.push_back(n * 0.5f);
            normals.push_back(n);
            uv.emplace_back(float(s) / float(kSegments), 1 - float(r) / float(kRings));
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // A ring holds kSegments + 1 = 25 vertices, so r = 1, s = 0 gives a = 25 and b = 50,
            // the vertex below it.
            const int a = r * (kSegments + 1) + s, b = a + kSegments + 1;
            for (int i : {a, a + 1, b, a + 1, b + 1, b}) triangles.push_back(i);
        }
    Mesh* mesh = World::current().Create<Mesh>("Sphere");
    mesh->set_vertices(vertices);
    mesh->set_normals(normals);
    mesh->set_uv(uv);
    mesh->set_triangles(triangles);
    mesh->RecalculateBounds();
    sphere = Ref(mesh);
    return mesh;
}

}  // namespace

GameObject* CreatePrimitive(PrimitiveType type) {
    // Any value other than Sphere yields a cube, in name, mesh and collider alike.
    const bool sphere = type == PrimitiveType::Sphere;
    GameObject* go = GameObject::Create(sphere ? "Sphere" : "Cube");
    go->AddComponent<MeshFilter>()->sharedMesh = Ref(sphere ? SphereMesh() : CubeMesh());
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(EnsureWorldMaterial(
        World::current().Module<PrimitiveAssets>().material, Shader::Find("Unlit/Color"), "Default-Material"));
    if (sphere)
        go->AddComponent<SphereCollider>();
    else
        go->AddComponent<BoxCollider>();
    return go;
}

}  // namespace engine
