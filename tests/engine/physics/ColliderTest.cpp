/*
 * Builds box, sphere and capsule colliders and checks what they report on their own (bounds,
 * closest points, raycasts, materials) and what the simulation sees of them. The fixture supplies
 * the world, the StaticBox helper and Steps, which advances the physics. Two update paths matter
 * when adding a case: changes made on the collider reach scene queries at once, while a changed
 * transform reaches them after a step or Physics::SyncTransforms. Expected values are worked out
 * by hand from the pose, scale and size given in the test.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"

namespace physics_test {
namespace {

using ColliderTest = PhysicsTest;

// The requirement names the base class Collider, so a collider of another shape satisfies it as
// well as a box does.
class NeedsSomeCollider : public engine::MonoBehaviour {
    ENGINE_OBJECT(NeedsSomeCollider, engine::MonoBehaviour)
};
ENGINE_REGISTER(NeedsSomeCollider) { type.Require<Collider>(); }

TEST_F(ColliderTest, RequiringAnyColliderAddsABoxOnlyWhereNoneIs) {
    GameObject* bare = GameObject::Create("bare");
    bare->AddComponent<NeedsSomeCollider>();
    // The box added for the first component satisfies the second one too, so the count stays at 1.
    bare->AddComponent<NeedsSomeCollider>();
    EXPECT_EQ(bare->GetComponents<Collider>().size(), 1u);
    EXPECT_NE(bare->GetComponent<BoxCollider>(), nullptr);

    GameObject* round = GameObject::Create("round");
    round->AddComponent<SphereCollider>();
    round->AddComponent<NeedsSomeCollider>();
    EXPECT_EQ(round->GetComponents<Collider>().size(), 1u);
    EXPECT_EQ(round->GetComponent<BoxCollider>(), nullptr);
}

// Compares component by component with an absolute tolerance. The checks are non-fatal, so a
// failing row does not stop the rest of a table.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(ColliderTest, BoundsWrapTheScaledTurnedShape) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
        Vector3 center;
        Vector3 extents;
    };
    // Each collider: a box of size (2, 1, 1) centred at (0, 1, 0), a sphere of
    // radius 0.5 and a Y capsule of radius 0.5 and height 3.
    const Case boxes[] = {
        {"plain", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 3, 3}, {1, 0.5f, 0.5f}},
        {"turned a quarter about y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 1, 0}, {0.5f, 0.5f, 1}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 1}, {0, 3, 0}, {2, 1.5f, 0.5f}},
    };
    // Half the box is (1, 0.5, 0.5). A quarter turn about y swaps x and z, giving (0.5, 0.5, 1).
    // Scale (2, 3, 1) gives (2, 1.5, 0.5) and also moves the centre from y = 1 to y = 3.
    for (const Case& c : boxes) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        go->transform()->set_position(c.position);
        go->transform()->set_eulerAngles(c.euler);
        go->transform()->set_localScale(c.scale);
        // The collider is added after the transform is posed, so it starts out with the right pose
        // and the bounds can be read without a step or sync.
        auto* box = go->AddComponent<BoxCollider>();
        box->set_size({2, 1, 1});
        box->set_center({0, 1, 0});
        Bounds b = box->bounds();
        ExpectNear(b.center, c.center);
        ExpectNear(b.extents, c.extents);
    }
    GameObject* go = GameObject::Create("Round");
    go->transform()->set_localScale({1, 3, 2});
    auto* sphere = go->AddComponent<SphereCollider>();
    // The largest axis of the scale scales the radius.
    ExpectNear(sphere->bounds().extents, {1.5f, 1.5f, 1.5f});
    GameObject* capsuleObject = GameObject::Create("Capsule");
    auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();
    // The height includes the round ends: 3 gives a half extent of 1.5 along the capsule's axis,
    // not 1.5 plus the radius.
    capsule->set_height(3);
    ExpectNear(capsule->bounds().extents, {0.5f, 1.5f, 0.5f});
    capsule->set_direction(2);
    ExpectNear(capsule->bounds().extents, {0.5f, 0.5f, 1.5f});
    // Shorter than its width: a sphere.
    capsule->set_height(0.5f);
    ExpectNear(capsule->bounds().extents, {0.5f, 0.5f, 0.5f});
    // Directions 0 to 2 stand for x, y and z, so 3 is the first value out of range.
    EXPECT_THROW(capsule->set_direction(3), std::out_of_range);
}

TEST_F(ColliderTest, ClosestPointIsOnTheSurfaceOrThePointInside) {
    GameObject* boxObject = StaticBox("Box", {0, 0, 0}, {2, 2, 2});
    // Turned by 45 degrees, the box points a vertical edge along +x. That edge is sqrt(2) from the
    // centre, which is the r expected below, while the top face stays at y = 1.
    boxObject->transform()->set_eulerAngles({0, 45, 0});
    GameObject* sphereObject = GameObject::Create("Sphere");
    sphereObject->transform()->set_position({10, 0, 0});
    auto* sphere = sphereObject->AddComponent<SphereCollider>();
    sphere->set_radius(2);
    GameObject* capsuleObject = GameObject::Create("Capsule");
    capsuleObject->transform()->set_position({20, 0, 0});
    auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();
    auto* box = boxObject->GetComponent<BoxCollider>();
    // The turn reaches the simulation at the next step or sync.
    Physics::SyncTransforms();
    const float r = 1.41421356f;
    struct Case {
        const char* name;
        Collider* collider;
        Vector3 query;
        Vector3 expected;
    };
    const Case cases[] = {
        {"inside the box", box, {0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}},
        {"off a turned box's corner", box, {5, 0, 0}, {r, 0, 0}},
        {"above the box", box, {0, 5, 0}, {0, 1, 0}},
        {"off the sphere", sphere, {10, 0, 7}, {10, 0, 2}},
        {"inside the sphere", sphere, {11, 0, 0}, {11, 0, 0}},
        {"beside the capsule", capsule, {23, 0.2f, 0}, {20.5f, 0.2f, 0}},
        {"above the capsule", capsule, {20, 4, 0}, {20, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.collider->ClosestPoint(c.query), c.expected);
    }
    // The answer lies on the bounding box, not on the sphere: the bounds reach from (8, -2, -2) to
    // (12, 2, 2), so the query is clamped to (10, 2, 2), outside the radius of 2.
    ExpectNear(sphere->ClosestPointOnBounds({10, 5, 5}), {10, 2, 2});
}

TEST_F(ColliderTest, RaycastOnAColliderIgnoresLayersAndTriggerFlags) {
    GameObject* go = StaticBox("Box", {0, 0, 5}, Vector3::one());
    auto* box = go->GetComponent<BoxCollider>();
    box->set_isTrigger(true);
    go->set_layer(2);
    RaycastHit hit;
    ASSERT_TRUE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 10));
    EXPECT_NEAR(hit.distance(), 4.5f, 1e-5f);
    EXPECT_EQ(hit.collider(), box);
    // The near face is at z = 4.5, so a ray of length 4 ends before it.
    EXPECT_FALSE(box->Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 4));
    EXPECT_FALSE(box->Raycast(Ray({0, 0, 0}, {0, 1, 0}), hit, 10));
}

TEST_F(ColliderTest, ADisabledColliderIsOutOfTheSimulation) {
    GameObject* go = StaticBox("Box", {0, 0, 5}, Vector3::one());
    auto* box = go->GetComponent<BoxCollider>();
    box->set_enabled(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // While it is disabled the collider has no shape in the simulation, and its bounds shrink to
    // zero extents.
    EXPECT_EQ(box->bounds().extents, Vector3::zero());
    EXPECT_EQ(box->ClosestPoint({0, 0, 0}), Vector3::zero());
    box->set_enabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    go->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(ColliderTest, ShapeChangesTakeEffectAtOnce) {
    GameObject* go = StaticBox("Box", {0, 0, 5}, Vector3::one());
    auto* box = go->GetComponent<BoxCollider>();
    RaycastHit hit;
    // No step is taken before the raycasts that follow. Depth 3 puts the near face at 5 - 1.5 =
    // 3.5, and moving the centre by -1 brings it to 2.5.
    box->set_size({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance(), 3.5f, 1e-5f);
    box->set_center({0, 0, -1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance(), 2.5f, 1e-5f);
    // Scaling the transform scales the shape at the next step.
    go->transform()->set_localScale({1, 1, 2});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The scale doubles both the centre offset (1 to 2) and the half depth (1.5 to 3), so the near
    // face lands on the ray's origin.
    EXPECT_NEAR(hit.distance(), 5 - 2 - 3, 1e-5f);
}

TEST_F(ColliderTest, MaterialGivesTheColliderItsOwnCopy) {
    GameObject* go = StaticBox("Box", {0, 0, 0}, Vector3::one());
    auto* box = go->GetComponent<BoxCollider>();
    auto* shared = world.Create<PhysicMaterial>(std::string("Ice"));
    shared->set_dynamicFriction(0.05f);
    box->set_sharedMaterial(shared);
    // The first call to material() makes the copy and puts it in place of the shared one. Later
    // calls return that same copy, and so does sharedMaterial().
    PhysicMaterial* own = box->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->dynamicFriction(), 0.05f);
    EXPECT_EQ(own->name(), "Ice (Instance)");
    EXPECT_EQ(box->material(), own);
    EXPECT_EQ(box->sharedMaterial(), own);
    own->set_dynamicFriction(1);
    EXPECT_EQ(shared->dynamicFriction(), 0.05f);
    // The Ref turns null when its object is destroyed, which shows that the copy goes away with
    // the collider it was made for.
    Ref<PhysicMaterial> kept(own);
    Object::DestroyImmediate(go);
    Steps(1);
    EXPECT_FALSE(kept);
}

}  // namespace
}  // namespace physics_test
