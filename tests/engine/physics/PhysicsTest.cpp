/*
 * Checks the physics queries and the rules for which colliders meet. The query tests share a row
 * of four objects along +z, built before each test, and compare what rays, swept spheres and
 * overlaps find there with distances worked out from the shapes' faces. Layer masks and the
 * trigger setting decide which of the four a query may see. The later tests use plain scenes with
 * a floor or a lone ball, where a body falling through or resting shows whether a pair collides.
 * Moved objects reach the queries only after a sync, a step or with automatic syncing on.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

namespace physics_test {
namespace {

// These are layer indices, not masks; a query mask needs them shifted, as in 1 << kProps.
constexpr int kDefault = 0;
constexpr int kIgnoreRaycast = 2;
constexpr int kProps = 8;

// Along +z from the origin: a trigger at 2.5, a box at 4.5, a box on the
// Props layer at 9.5, and a sphere on Ignore Raycast at 14.
class PhysicsQueryTest : public PhysicsTest {
protected:
    // The creation order matters: overlap results are sorted by instance id, so Trigger has to be
    // made before Near. Positions are centres, so a unit box at z = 5 is first met at 4.5 and the
    // sphere of radius 1 at 14.
    PhysicsQueryTest() {
        trigger = StaticBox("Trigger", {0, 0, 3}, Vector3::one());
        trigger->GetComponent<BoxCollider>()->set_isTrigger(true);
        near = StaticBox("Near", {0, 0, 5}, Vector3::one());
        props = StaticBox("Props", {0, 0, 10}, Vector3::one());
        props->set_layer(kProps);
        ignored = GameObject::Create("Ignored");
        ignored->transform()->set_position({0, 0, 15});
        ignored->AddComponent<SphereCollider>()->set_radius(1);
        ignored->set_layer(kIgnoreRaycast);
    }

    GameObject* trigger;
    GameObject* near;
    GameObject* props;
    GameObject* ignored;
};

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestColliderItMayHit) {
    using Q = QueryTriggerInteraction;
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        int mask;
        Q triggers;
        const char* expected;  // null: no hit
        float distance;
    };
    const float inf = Mathf::Infinity;
    const int def = Physics::DefaultRaycastLayers;
    // A ray ignores a box it starts in: from z = 5, inside Near, the first hit is Props at 9.5,
    // 4.5 away. The ray at x = 0.6 passes the boxes, which end at 0.5, and meets the sphere where
    // its half-depth is sqrt(1 - 0.36) = 0.8, so at 15 - 0.8 = 14.2. A zero direction or a
    // negative distance finds nothing.
    const Case cases[] = {
        {"triggers are hit by default", {0, 0, 0}, {0, 0, 1}, inf, def, Q::UseGlobal, "Trigger", 2.5f},
        {"asked to collide with triggers", {0, 0, 0}, {0, 0, 1}, inf, def, Q::Collide, "Trigger", 2.5f},
        {"asked to ignore triggers", {0, 0, 0}, {0, 0, 1}, inf, def, Q::Ignore, "Near", 4.5f},
        {"direction need not be unit", {0, 0, 0}, {0, 0, 7}, inf, def, Q::Ignore, "Near", 4.5f},
        {"mask of the Props layer only", {0, 0, 0}, {0, 0, 1}, inf, 1 << kProps, Q::UseGlobal, "Props", 9.5f},
        {"max distance short of all", {0, 0, 0}, {0, 0, 1}, 2.0f, def, Q::UseGlobal, nullptr, 0},
        {"max distance just reaching", {0, 0, 0}, {0, 0, 1}, 4.5f, def, Q::Ignore, "Near", 4.5f},
        {"default layers skip Ignore Raycast", {0, 0, 12}, {0, 0, 1}, inf, def, Q::UseGlobal, nullptr, 0},
        {"all layers include it", {0, 0, 12}, {0, 0, 1}, inf, Physics::AllLayers, Q::UseGlobal, "Ignored", 2.0f},
        {"origin inside a box skips it", {0, 0, 5}, {0, 0, 1}, inf, def, Q::UseGlobal, "Props", 4.5f},
        {"away from everything", {0, 0, 0}, {0, 0, -1}, inf, Physics::AllLayers, Q::UseGlobal, nullptr, 0},
        {"passing beside", {0.6f, 0, 0}, {0, 0, 1}, inf, Physics::AllLayers, Q::UseGlobal, "Ignored", 14.2f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, inf, Physics::AllLayers, Q::UseGlobal, nullptr, 0},
        {"negative max distance", {0, 0, 0}, {0, 0, 1}, -1.0f, Physics::AllLayers, Q::UseGlobal, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr);
        // The overload that takes a Ray and returns no hit details must agree with the full one.
        EXPECT_EQ(Physics::Raycast(Ray(c.origin, c.direction), c.maxDistance, c.mask, c.triggers), found);
        // The name below cannot be compared with null, so an unexpected hit, already reported
        // above, ends the case here.
        if (!found || !c.expected) continue;
        EXPECT_EQ(hit.collider()->gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance(), c.distance, 1e-2f);
        // Distance counts in world units along the normalized direction: a direction of length 7
        // still gives 4.5, not 4.5 / 7.
        EXPECT_NEAR((hit.point() - (c.origin + c.direction.normalized() * hit.distance())).magnitude(), 0, 1e-4f);
    }
}

TEST_F(PhysicsQueryTest, HitsReportTheSurfaceNormalAndTheirObjects) {
    RaycastHit hit;
    // The mask leaves out Props and Ignored, and Ignore drops the trigger, so Near alone can
    // answer.
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, 1 << kDefault, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.normal(), Vector3(0, 0, -1));
    EXPECT_EQ(hit.point(), Vector3(0, 0, 4.5f));
    EXPECT_EQ(hit.transform(), near->transform());
    // A collider on an object without a body has none to report.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.triangleIndex(), -1);
    // A sphere's normal points away from its centre.
    ASSERT_TRUE(Physics::Raycast({0.5f, 0, 12}, {0, 0, 1}, hit, Mathf::Infinity, 1 << kIgnoreRaycast));
    Vector3 expected = (hit.point() - Vector3(0, 0, 15)).normalized();
    EXPECT_NEAR((hit.normal() - expected).magnitude(), 0, 1e-4f);
    // A body's transform stands for its colliders.
    Rigidbody* body = near->AddComponent<Rigidbody>();
    // Kinematic keeps gravity from moving the box. The query that follows must find the new body
    // without a step in between.
    body->set_isKinematic(true);
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, 1 << kDefault, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.rigidbody(), body);
}

TEST_F(PhysicsQueryTest, QueriesHitTriggersIsTheDefaultForUseGlobal) {
    Physics::set_queriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider()->gameObject(), near);
    // An explicit choice on the call overrides the world-wide setting just turned off.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider()->gameObject(), trigger);
}

TEST_F(PhysicsQueryTest, RaycastAllReportsEachColliderOnceByDistanceThenInstanceId) {
    // Two boxes at the same place are met at the same distance.
    GameObject* twinA = StaticBox("TwinA", {0, 0, 20}, Vector3::one());
    GameObject* twinB = StaticBox("TwinB", {0, 0, 20}, Vector3::one());
    std::vector<RaycastHit> hits = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), Mathf::Infinity, Physics::AllLayers);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits) names.push_back(h.collider()->gameObject()->name());
    // TwinA and TwinB tie on distance and are ordered by id. The next two checks confirm that the
    // tie is exact and that the twin made first has the lower id.
    EXPECT_EQ(names, (std::vector<std::string>{"Trigger", "Near", "Props", "Ignored", "TwinA", "TwinB"}));
    EXPECT_LT(twinA->GetComponent<BoxCollider>()->GetInstanceID(), twinB->GetComponent<BoxCollider>()->GetInstanceID());
    EXPECT_EQ(hits[4].distance(), hits[5].distance());

    // Within 5 units lie the trigger at 2.5 and the box at 4.5; ignoring triggers leaves one.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 5.0f).size(), 2u);
    EXPECT_EQ(
        Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 5.0f, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)
            .size(),
        1u);

    // The buffer keeps the nearest hits, in the same order.
    std::array<RaycastHit, 3> buffer;
    // Six colliders lie on the ray but the buffer holds three, and the return value counts what
    // was written, not what was met.
    ASSERT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, {0, 0, 1}), buffer, Mathf::Infinity, Physics::AllLayers), 3);
    EXPECT_EQ(buffer[0].collider()->gameObject(), trigger);
    EXPECT_EQ(buffer[1].collider()->gameObject(), near);
    EXPECT_EQ(buffer[2].collider()->gameObject(), props);
}

TEST_F(PhysicsQueryTest, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    // The segment ends at z = 2, short of the trigger's face at 2.5.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 2}));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4.6f}, hit, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider()->gameObject(), near);
    // The end at 4 is short of Near, so the hit comes from the trigger, which counts by default.
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4}));
}

TEST_F(PhysicsQueryTest, SphereCastSweepsAroundEdgesAndSkipsWhatItStartsIn) {
    struct Case {
        const char* name;
        Vector3 origin;
        float radius;
        int mask;
        const char* expected;
        float distance;
        Vector3 point;
        Vector3 normal;
    };
    const int def = Physics::DefaultRaycastLayers;
    // Distance is how far the sphere's centre travels, so a face at 4.5 is met after 4. At x = 0.9
    // the box edge is 0.4 to the side; with a radius of 0.5 contact comes 0.3 before the edge, at
    // 4.2, and the normal is (0.4, -0.3) / 0.5 = (0.8, -0.6). From 4.2 the sphere already overlaps
    // Near, so it goes on to Props: 9.5 - 0.5 - 4.2 = 4.8.
    const Case cases[] = {
        {"onto a face", {0, 0, 0}, 0.5f, 1 << kDefault, "Near", 4.0f, {0, 0, 4.5f}, {0, 0, -1}},
        {"onto an edge", {0.9f, 0, 0}, 0.5f, 1 << kDefault, "Near", 4.2f, {0.5f, 0, 4.5f}, {0.8f, 0, -0.6f}},
        {"onto a sphere", {0, 0, 12}, 0.5f, 1 << kIgnoreRaycast, "Ignored", 1.5f, {0, 0, 14}, {0, 0, -1}},
        {"past a box it starts in", {0, 0, 4.2f}, 0.5f, def, "Props", 4.8f, {0, 0, 9.5f}, {0, 0, -1}},
        {"beside everything", {2, 0, 0}, 0.5f, Physics::AllLayers, nullptr, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool found = Physics::SphereCast(c.origin, c.radius, {0, 0, 1}, hit, Mathf::Infinity, c.mask,
                                         QueryTriggerInteraction::Ignore);
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider()->gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance(), c.distance, 1e-3f);
        EXPECT_NEAR((hit.point() - c.point).magnitude(), 0, 1e-3f);
        EXPECT_NEAR((hit.normal() - c.normal).magnitude(), 0, 1e-3f);
    }
    // This call leaves triggers at the default, so the trigger joins the two boxes. The limit of
    // 12 is enough for Props, reached after 9.
    std::vector<RaycastHit> all = Physics::SphereCastAll(Ray({0, 0, 0}, {0, 0, 1}), 0.5f, 12.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider()->gameObject(), trigger);
    EXPECT_EQ(all[2].collider()->gameObject(), props);
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsCollidersItTouchesByInstanceId) {
    // The centre lies midway between the trigger's far face at 3.5 and Near's front at 4.5. Each
    // is 0.5 away, so a radius of 0.6 touches both and 0.4 touches neither.
    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 4}, 0.6f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject(), trigger);
    EXPECT_EQ(found[1]->gameObject(), near);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 0.6f, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4}, 0.4f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4}, 0.6f, 1 << kProps).empty());
    // Inside a shape counts as touching it.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 15}, 0.1f).size(), 1u);
    // The two queries have different default masks: OverlapSphere found the sphere on Ignore
    // Raycast just above, while CheckSphere skips that layer unless asked for all.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 15}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 15}, 0.1f, Physics::AllLayers));
    std::array<Collider*, 1> one{};
    // With room for one result the collider with the lower id is kept.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 4}, 0.6f, one), 1);
    EXPECT_EQ(one[0]->gameObject(), trigger);
}

TEST_F(PhysicsQueryTest, QueriesSeeMovedStaticCollidersAfterASync) {
    near->transform()->set_position({0, 0, 7});
    RaycastHit hit;
    // Gives the distance to the nearest solid collider, or -1 on a miss, so that a miss fails the
    // comparison and no old hit is read.
    auto solid = [&] {
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Mathf::Infinity, Physics::DefaultRaycastLayers,
                                QueryTriggerInteraction::Ignore)
                   ? hit.distance()
                   : -1.0f;
    };
    // Near has moved to 7, but the query still meets its old face at 4.5.
    EXPECT_NEAR(solid(), 4.5f, 1e-4f);
    Physics::SyncTransforms();
    EXPECT_NEAR(solid(), 6.5f, 1e-4f);
    near->transform()->set_position({0, 0, 6});
    // A step syncs moved transforms as well.
    Steps(1);
    EXPECT_NEAR(solid(), 5.5f, 1e-4f);
    // From here on a query picks up moved transforms itself, so the last move needs neither a sync
    // call nor a step.
    Physics::set_autoSyncTransforms(true);
    near->transform()->set_position({0, 0, 5});
    EXPECT_NEAR(solid(), 4.5f, 1e-4f);
}

TEST_F(PhysicsTest, LayersTheMatrixIgnoresPassThroughEachOther) {
    GameObject* floor = Floor();
    floor->set_layer(kProps);
    Rigidbody* ghost = DynamicBox("Ghost", {0, 2, 0});
    ghost->gameObject()->set_layer(9);
    Rigidbody* solid = DynamicBox("Solid", {3, 2, 0});
    Physics::IgnoreLayerCollision(kProps, 9);
    // The pair is stored without order: set as (8, 9), it reads back as (9, 8).
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, kProps));
    // Ignoring one pair leaves the layer's other pairs alone, its pair with itself included.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kProps, kProps));
    // 2 s of free fall take Ghost almost 20 m down, while Solid, still on the default layer, lands
    // with its centre at 0.5.
    Steps(100);
    EXPECT_LT(ghost->transform()->position().y, -5.0f);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.02f);
    // Ignoring a pair that already rests drops it through too.
    Physics::IgnoreLayerCollision(kProps, kDefault);
    Steps(50);
    EXPECT_LT(solid->transform()->position().y, -1.0f);
    // Layers run from 0 to 31, so 32 is refused with an exception.
    EXPECT_THROW(Physics::IgnoreLayerCollision(32, 0), std::out_of_range);
}

TEST_F(PhysicsTest, ACollidersLayerChangeTakesEffect) {
    Floor()->set_layer(kProps);
    Rigidbody* box = DynamicBox("Box", {0, 2, 0});
    // The ignored pair has no effect at first, since the box is still on the default layer.
    Physics::IgnoreLayerCollision(kProps, 9);
    Steps(100);
    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
    // The contact with the floor already exists when the layer changes, and it must end then: the
    // box falls about 5 m in the next second.
    box->gameObject()->set_layer(9);
    Steps(50);
    EXPECT_LT(box->transform()->position().y, -1.0f);
}

TEST_F(PhysicsTest, IgnoreCollisionLetsTwoCollidersPass) {
    GameObject* floor = Floor();
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    Physics::IgnoreCollision(ball->GetComponent<Collider>(), floor->GetComponent<Collider>());
    // Asked in the opposite order to the call above, as the pair has no first or second.
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor->GetComponent<Collider>(), ball->GetComponent<Collider>()));
    Steps(60);
    EXPECT_LT(ball->transform()->position().y, -2.0f);
}

TEST_F(PhysicsTest, GravityIsASettingOfEachWorld) {
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    Rigidbody* ball = Ball("Ball", {0, 0, 0});
    Physics::set_gravity({2, 0, 0});
    Steps(1);
    // One step of 0.02 s under an acceleration of 2 gives a speed of 0.04.
    EXPECT_NEAR(ball->velocity().x, 2 * 0.02f, 1e-5f);
    EXPECT_NEAR(ball->velocity().y, 0, 1e-6f);
    {
        // The inner world becomes the current one and starts with default gravity. When it goes
        // out of scope the outer world is current again, with its own setting kept.
        World fresh;
        EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
    }
    EXPECT_EQ(Physics::gravity(), Vector3(2, 0, 0));
}

}  // namespace
}  // namespace physics_test
