/*
 * Checks the ready-made cube and sphere objects: their names, shared meshes and colliders, and the
 * geometry of the meshes. Both shapes are centred on the origin, so the tests can tell outwards
 * from inwards by comparing a face's direction with its position. The winding of each triangle
 * gives the face direction, through the cross product of two edges.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Primitive.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class PrimitiveTest : public testing_support::WorldTest {};

TEST_F(PrimitiveTest, ACubeIsAUnitMeshWithOutwardFacesARendererAndABoxCollider) {
    GameObject* a = CreatePrimitive(PrimitiveType::Cube);
    GameObject* b = CreatePrimitive(PrimitiveType::Cube);
    EXPECT_EQ(a->name(), "Cube");
    Mesh* mesh = a->GetComponent<MeshFilter>()->sharedMesh.get();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, b->GetComponent<MeshFilter>()->sharedMesh.get()) << "one mesh a world";
    // Six sides with four corners of their own make 24, since corners shared between sides could
    // not hold three different normals. Two triangles a side make 12, or 36 indices.
    EXPECT_EQ(mesh->vertexCount(), 24);
    EXPECT_EQ(mesh->triangles().size(), 36u);
    EXPECT_EQ(mesh->bounds().size(), Vector3(1, 1, 1));
    const std::vector<Vector3> vertices = mesh->vertices();
    const std::vector<Vector3> normals = mesh->normals();
    const std::vector<int> triangles = mesh->triangles();
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const Vector3 p0 = vertices[size_t(triangles[t])], p1 = vertices[size_t(triangles[t + 1])],
                      p2 = vertices[size_t(triangles[t + 2])];
        // The cross product points to the side from which the corners run in front-face order. It
        // has to agree with the stored normal, or the side would be seen from within.
        const Vector3 face = Vector3::Cross(p1 - p0, p2 - p0);
        EXPECT_GT(Vector3::Dot(face, normals[size_t(triangles[t])]), 0) << "triangle " << t / 3;
        // A corner's position has a component of 0.5 along the outward normal of its side, so the
        // product is positive only for a normal that points away from the centre.
        EXPECT_GT(Vector3::Dot(normals[size_t(triangles[t])], p0), 0) << "normals point outwards";
    }
    ASSERT_NE(a->GetComponent<MeshRenderer>()->sharedMaterial(), nullptr);
    ASSERT_NE(a->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(a->GetComponent<BoxCollider>()->size(), Vector3(1, 1, 1));
}

TEST_F(PrimitiveTest, ASphereHasUnitDiameterOutwardFacesAndASphereCollider) {
    GameObject* a = CreatePrimitive(PrimitiveType::Sphere);
    EXPECT_EQ(a->name(), "Sphere");
    Mesh* mesh = a->GetComponent<MeshFilter>()->sharedMesh.get();
    ASSERT_NE(mesh, nullptr);
    // A second sphere must share the first one's mesh.
    EXPECT_EQ(mesh, CreatePrimitive(PrimitiveType::Sphere)->GetComponent<MeshFilter>()->sharedMesh.get());
    const std::vector<Vector3> vertices = mesh->vertices();
    const std::vector<int> triangles = mesh->triangles();
    // Unit diameter means that each vertex lies 0.5 from the centre.
    for (const Vector3& v : vertices) EXPECT_NEAR(v.magnitude(), 0.5f, 1e-5f);
    int faces = 0;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const Vector3 p0 = vertices[size_t(triangles[t])], p1 = vertices[size_t(triangles[t + 1])],
                      p2 = vertices[size_t(triangles[t + 2])];
        const Vector3 face = Vector3::Cross(p1 - p0, p2 - p0);
        // The rings' triangles that meet at a pole have no area.
        if (face.magnitude() < 1e-6f) continue;
        // Counting the triangles that were really tested keeps the loop from passing on a mesh
        // that is empty or all slivers.
        ++faces;
        // The sum of the corners is three times the triangle's centre and so points outwards.
        // Unlike the cube's test, this one needs no stored normals.
        EXPECT_GT(Vector3::Dot(face, p0 + p1 + p2), 0) << "triangle " << t / 3;
    }
    EXPECT_GT(faces, 200);
    EXPECT_NEAR(mesh->bounds().size().y, 1.0f, 1e-5f);
    ASSERT_NE(a->GetComponent<SphereCollider>(), nullptr);
    // The sphere must not carry a box collider as well.
    EXPECT_EQ(a->GetComponent<BoxCollider>(), nullptr);
}

}  // namespace
