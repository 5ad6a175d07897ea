#include "engine/physics/Primitive.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

struct PrimitiveAssets {
    Ref<Mesh> cube;
    Ref<Material> material;
};

// Four vertices a face, so that each face keeps its own normal.
Mesh* CubeMesh() {
    Ref<Mesh>& cube = World::current().Module<PrimitiveAssets>().cube;
    if (cube) return cube.get();
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * side;
            const Vector3 u = axes[(axis + 1) % 3] * 0.5f;
            const Vector3 v = Vector3::Cross(n, u);
            const int first = int(vertices.size());
            const Vector3 centre = n * 0.5f;
            for (auto [a, b] :
                 {std::pair{-1.0f, -1.0f}, std::pair{1.0f, -1.0f}, std::pair{1.0f, 1.0f}, std::pair{-1.0f, 1.0f}}) {
                vertices.push_back(centre + u * a + v * b);
                normals.push_back(n);
                uv.emplace_back((a + 1) / 2, (b + 1) / 2);
            }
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

}  // namespace

GameObject* CreatePrimitive(PrimitiveType) {
    GameObject* go = GameObject::Create("Cube");
    go->AddComponent<MeshFilter>()->sharedMesh = Ref(CubeMesh());
    go->AddComponent<MeshRenderer>()->set_sharedMaterial(EnsureWorldMaterial(
        World::current().Module<PrimitiveAssets>().material, Shader::Find("Unlit/Color"), "Default-Material"));
    go->AddComponent<BoxCollider>();
    return go;
}

}  // namespace engine
