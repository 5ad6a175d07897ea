/*
 * Checks mesh colliders through ray casts and resting bodies, using a flat quad and a cube built
 * by hand. Triangle order and winding in these two meshes matter, because the tests compare
 * triangle indices and expect hits from the front side alone. The colliders go through the cases
 * of a plain triangle mesh, a convex hull, a mesh edited after use and a mesh with nothing in it.
 * Moved or scaled colliders need a step before a query sees them, while mesh changes show at the
 * next query.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"

namespace physics_test {
namespace {

// A 2 x 2 quad in the XZ plane facing up, with texture coordinates running
// from (0, 0) at x = z = -1 to (1, 1) at x = z = 1.
Mesh* Quad(World& world) {
    auto* mesh = world.Create<Mesh>(std::string("Quad"));
    mesh->set_vertices({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}});
    mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Triangle 0 covers the half where z is above x and triangle 1 the half where x is above z.
    // Both wind so that the cross product of their edges points up; reversed, rays from above
    // would miss.
    mesh->set_triangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

// A unit cube around the origin, faces outwards.
Mesh* Cube(World& world) {
    auto* mesh = world.Create<Mesh>(std::string("Cube"));
    std::vector<Vector3> v;
    // The bits of the index choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Index 5 is
    // binary 101, giving (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh->set_vertices(v);
    // Two triangles for each side, in the order -z, +z, -y, +y, -x, +x. The first, 0 2 1, has a
    // cross product along -z, which is outwards.
    mesh->set_triangles(
        {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
    return mesh;
}

class MeshColliderTest : public PhysicsTest {
protected:
    MeshCollider* QuadCollider(const Vector3& position = Vector3::zero()) {
        GameObject* go = GameObject::Create("Ground");
        go->transform()->set_position(position);
        auto* collider = go->AddComponent<MeshCollider>();
        collider->set_sharedMesh(Quad(world));
        return collider;
    }
};

TEST_F(MeshColliderTest, RaysHitTrianglesFromTheFrontWithTheirTextureCoordinates) {
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        int triangle;  // -1: no hit
        Vector2 uv;
        Vector3 barycentric;
    };
    // Barycentric weights follow the triangle's index order. At (0.5, -0.5) triangle 1 has corners
    // 0, 2 and 3 with weights 0.25, 0.25 and 0.5, so u = 0.25 x 0 + 0.25 x 1 + 0.5 x 1 = 0.75 and
    // v = 0.25 x 1 = 0.25. The corner case lies on both triangles and expects the first.
    const Case cases[] = {
        {"second triangle", {0.5f, 5, -0.5f}, {0, -1, 0}, 1, {0.75f, 0.25f}, {0.25f, 0.25f, 0.5f}},
        {"first triangle", {-0.5f, 5, 0.5f}, {0, -1, 0}, 0, {0.25f, 0.75f}, {0.25f, 0.5f, 0.25f}},
        {"a corner", {-1, 5, -1}, {0, -1, 0}, 0, {0, 0}, {1, 0, 0}},
        {"from behind", {0.5f, -5, -0.5f}, {0, 1, 0}, -1, {}, {}},
        {"beside", {3, 5, 0}, {0, -1, 0}, -1, {}, {}},
    };
    MeshCollider* ground = QuadCollider();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, hit);
        // The hit is read only when a hit was expected and found, as a miss leaves nothing to
        // compare.
        ASSERT_EQ(found, c.triangle >= 0);
        if (!found) continue;
        EXPECT_EQ(hit.collider(), ground);
        EXPECT_EQ(hit.triangleIndex(), c.triangle);
        EXPECT_NEAR(hit.distance(), 5, 1e-4f);
        EXPECT_NEAR((hit.normal() - Vector3::up()).magnitude(), 0, 1e-5f);
        EXPECT_NEAR(hit.textureCoord().x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit.textureCoord().y, c.uv.y, 1e-4f);
        EXPECT_NEAR((hit.barycentricCoordinate() - c.barycentric).magnitude(), 0, 1e-4f);
    }
}

TEST_F(MeshColliderTest, ScaleStretchesTheTrianglesNotTheirTextureCoordinates) {
    MeshCollider* ground = QuadCollider({0, 1, 0});
    ground->transform()->set_localScale({2, 1, 2});
    // Queries do not follow a changed transform by themselves by default; the step brings the new
    // scale into the physics scene.
    Steps(1);
    RaycastHit hit;
    // World (1, -1) is (0.5, -0.5) in the quad's own space once the scale of 2 is undone, hence
    // the same coordinates as in the unscaled case.
    ASSERT_TRUE(Physics::Raycast({1, 5, -1}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point().y, 1, 1e-5f);
    EXPECT_NEAR(hit.textureCoord().x, 0.75f, 1e-4f);
    EXPECT_NEAR(hit.textureCoord().y, 0.25f, 1e-4f);
    // The scaled quad ends at x = 2.
    EXPECT_FALSE(Physics::Raycast({2.5f, 5, 0}, {0, -1, 0}));
}

TEST_F(MeshColliderTest, AnEditedMeshIsCookedAgain) {
    MeshCollider* ground = QuadCollider();
    Mesh* mesh = ground->sharedMesh();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0.5f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point().y, 0, 1e-5f);
    // The edit is made on a copy, so nothing changes until set_vertices hands it back.
    std::vector<Vector3> raised = mesh->vertices();
    for (Vector3& v : raised) v.y = 2;
    mesh->set_vertices(raised);
    // No step runs in between: the next query must already see the new vertices.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0.5f}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point().y, 2, 1e-5f);
    EXPECT_NEAR(ground->bounds().center.y, 2, 1e-5f);
    // Without a mesh the collider has no shape, and giving the same mesh back restores it.
    ground->set_sharedMesh(nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0.5f}, {0, -1, 0}, hit));
    ground->set_sharedMesh(mesh);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0.5f}, {0, -1, 0}, hit));
}

TEST_F(MeshColliderTest, BodiesRestOnMeshes) {
    MeshCollider* ground = QuadCollider();
    ground->transform()->set_localScale({10, 1, 10});
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    // The fall of 1.5 m takes about 0.55 s; the rest of the 2.4 s lets the ball settle with its
    // centre one radius above the quad.
    Steps(120);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(MeshColliderTest, ConvexMeshesCollideAsTheirHull) {
    Floor();
    GameObject* go = GameObject::Create("Crate");
    go->transform()->set_position({0, 3, 0});
    auto* crate = go->AddComponent<MeshCollider>();
    crate->set_sharedMesh(Cube(world));
    // Set before the body is added, since a dynamic body on a non-convex mesh logs a warning.
    crate->set_convex(true);
    Rigidbody* body = go->AddComponent<Rigidbody>();
    Steps(150);
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(body->transform()->position() + Vector3(5, 0, 0), {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider(), crate);
    EXPECT_NEAR((hit.normal() - Vector3::right()).magnitude(), 0, 1e-3f);
    // A hull hit names no triangle, unlike a hit on the mesh itself.
    EXPECT_EQ(hit.triangleIndex(), -1);
    // The query point is 3 above the centre, so the nearest point of the crate is on its top face,
    // half a unit up.
    EXPECT_NEAR(crate->ClosestPoint(body->transform()->position() + Vector3(0, 3, 0)).y,
                body->transform()->position().y + 0.5f, 1e-3f);
}

TEST_F(MeshColliderTest, ANonConvexMeshOnADynamicBodyIsTreatedAsConvex) {
    Floor();
    GameObject* go = GameObject::Create("Crate");
    go->transform()->set_position({0, 3, 0});
    go->AddComponent<MeshCollider>()->set_sharedMesh(Cube(world));
    Rigidbody* body = go->AddComponent<Rigidbody>();
    // Adding the body raises the warning, before any step has run.
    EXPECT_EQ(CountLogs(LogType::Warning, "treated as convex"), 1);
    Steps(150);
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.02f);
    // Kinematic bodies take it as it is.
    body->set_isKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    // An index of 0 or more shows that the ray met the real triangles, as a hull would report -1.
    EXPECT_GE(hit.triangleIndex(), 0);
}

TEST_F(MeshColliderTest, MeshesWithoutTrianglesCollideWithNothing) {
    GameObject* go = GameObject::Create("Empty");
    auto* collider = go->AddComponent<MeshCollider>();
    collider->set_sharedMesh(world.Create<Mesh>(std::string("Nothing")));
    EXPECT_EQ(CountLogs(LogType::Warning, "'Nothing' has no triangles"), 1);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    // The collider still answers for its bounds, with zero size.
    EXPECT_EQ(collider->bounds().extents, Vector3::zero());
}

}  // namespace
}  // namespace physics_test
