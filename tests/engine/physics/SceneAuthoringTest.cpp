// Scenes author bodies, colliders, joints and materials through the registry.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "support/TempContent.h"

namespace physics_test {
namespace {

using SceneAuthoringTest = PhysicsTest;

// Objects carry an optional id so that others can point at them: the crate's hinge names the post
// with a "ref", while the material is named as an "asset" file. A component's "enabled" sits
// beside its "fields", not among them. Weight has no id because nothing refers to it, and its
// joints name no connected body.
const char* kScene = R"({
  "format": 1,
  "objects": [
    {"id": "floor", "name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "BoxCollider", "fields": {"size": [10, 1, 10], "center": [0, 0.25, 0],
                                         "sharedMaterial": {"asset": "ice.physicMaterial.json"}}}]},
    {"id": "post", "name": "Post", "position": [0, 3, 0], "components": [
      {"type": "Rigidbody", "fields": {"isKinematic": true}},
      {"type": "SphereCollider", "fields": {"radius": 0.25, "isTrigger": true, "center": [0, 1, 0]}}]},
    {"id": "crate", "name": "Crate", "position": [1, 3, 0], "components": [
      {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "angularDrag": 1, "useGravity": false,
                                       "constraints": 6, "collisionDetectionMode": "Continuous",
                                       "maxAngularVelocity": 20, "sleepThreshold": 0.01}},
      {"type": "CapsuleCollider", "enabled": false,
       "fields": {"radius": 0.3, "height": 1.5, "direction": 2, "center": [0, 0.5, 0]}},
      {"type": "MeshCollider", "fields": {"convex": true, "sharedMesh": null}},
      {"type": "HingeJoint", "fields": {
        "connectedBody": {"ref": "post"}, "anchor": [-1, 0, 0], "axis": [0, 0, 1],
        "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, 0, 0],
        "breakForce": 100, "breakTorque": 50, "enableCollision": true,
        "useLimits": true, "limits": {"min": -10, "max": 20, "bounciness": 0.5},
        "useMotor": true, "motor": {"targetVelocity": 30, "force": 5, "freeSpin": true},
        "useSpring": true, "spring": {"spring": 3, "damper": 1, "targetPosition": 15}}}]},
    {"name": "Weight", "position": [3, 3, 0], "components": [
      {"type": "Rigidbody"},
      {"type": "SpringJoint", "fields": {"spring": 40, "damper": 2, "minDistance": 0.1, "maxDistance": 0.5,
                                         "tolerance": 0.01}},
      {"type": "FixedJoint", "fields": {"breakTorque": 7}},
      {"type": "ConfigurableJoint", "fields": {
        "secondaryAxis": [0, 0, 1], "xMotion": "Limited", "angularZMotion": "Locked",
        "linearLimit": {"limit": 0.3}, "angularYLimit": {"limit": 45},
        "xDrive": {"positionSpring": 10, "positionDamper": 1}, "targetPosition": [1, 0, 0],
        "targetRotation": {"q": [0, 0, 0, 1]}}}]}
  ]
})";

// Loads the scene above and reads the values back through the components' getters. Checks on
// fields that the scene leaves out show which defaults survive loading.
TEST_F(SceneAuthoringTest, ScenesSetEveryPhysicsField) {
    testing_support::TempContent content;
    // The material has to be in the content folder before the scene loads, since the floor refers
    // to it by this file name.
    content.Write("ice.physicMaterial.json", R"({"dynamicFriction": 0.02, "frictionCombine": "Minimum"})");
    auto file = content.Write("test.scene.json", kScene);
    LoadReport report;
    std::string fatal;
    // Loading reports on two levels: a false result with a fatal message when the scene cannot be
    // used, and a list of problems for single fields. The test stops on the first kind, because
    // the lookups below would find no objects to read.
    ASSERT_TRUE(SceneFile::Load(file, world.activeScene(), report, fatal)) << fatal;
    // The scene uses an explicit null for sharedMesh and leaves many fields out, so neither of
    // these may count as a problem.
    EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());

    auto* floor = GameObject::Find("Floor")->GetComponent<BoxCollider>();
    EXPECT_EQ(floor->size(), Vector3(10, 1, 10));
    EXPECT_EQ(floor->center(), Vector3(0, 0.25f, 0));
    // This has to stop the test when the material was not found, since the next check reads
    // through the pointer.
    ASSERT_NE(floor->sharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(floor->sharedMaterial()->dynamicFriction(), 0.02f);
    // The top of the box is the object's y, plus the centre's offset, plus half the height: -0.5 +
    // 0.25 + 0.5 = 0.25. The bounds are right before any step has run.
    EXPECT_NEAR(floor->bounds().max().y, 0.25f, 1e-5f);

    GameObject* post = GameObject::Find("Post");
    auto* trigger = post->GetComponent<SphereCollider>();
    EXPECT_TRUE(trigger->isTrigger());
    // The collider finds the body on its own object although the scene sets no link between them.
    EXPECT_EQ(trigger->attachedRigidbody(), post->GetComponent<Rigidbody>());
    EXPECT_TRUE(post->GetComponent<Rigidbody>()->isKinematic());

    GameObject* crate = GameObject::Find("Crate");
    auto* body = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass(), 2);
    EXPECT_EQ(body->drag(), 0.5f);
    EXPECT_EQ(body->angularDrag(), 1);
    EXPECT_FALSE(body->useGravity());
    // The scene gives the flags as the number 6, which has to equal these two flags combined. The
    // collision mode in the next check is given by name instead.
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(body->maxAngularVelocity(), 20);
    EXPECT_EQ(body->sleepThreshold(), 0.01f);
    auto* capsule = crate->GetComponent<CapsuleCollider>();
    // A disabled component is still created and its fields are still filled in, as the checks that
    // follow show.
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(capsule->radius(), 0.3f);
    EXPECT_EQ(capsule->height(), 1.5f);
    EXPECT_EQ(capsule->direction(), 2);
    EXPECT_EQ(capsule->center(), Vector3(0, 0.5f, 0));
    EXPECT_TRUE(crate->GetComponent<MeshCollider>()->convex());
    auto* hinge = crate->GetComponent<HingeJoint>();
    // The scene refers to an object's id, but the field holds a Rigidbody, so loading has to turn
    // the reference into that component of the post.
    EXPECT_EQ(hinge->connectedBody(), post->GetComponent<Rigidbody>());
    // The crate is at (1, 3, 0), so this anchor lies at (0, 3, 0) in the world, which is the
    // post's own position. The connected anchor of zero is the same point, so the hinge starts
    // without strain.
    EXPECT_EQ(hinge->anchor(), Vector3(-1, 0, 0));
    EXPECT_EQ(hinge->axis(), Vector3(0, 0, 1));
    EXPECT_FALSE(hinge->autoConfigureConnectedAnchor());
    EXPECT_EQ(hinge->connectedAnchor(), Vector3(0, 0, 0));
    EXPECT_EQ(hinge->breakForce(), 100);
    EXPECT_EQ(hinge->breakTorque(), 50);
    EXPECT_TRUE(hinge->enableCollision());
    EXPECT_TRUE(hinge->useLimits());
    // Limits, motor and spring are nested objects in the scene and are read back here as plain
    // structs with named members.
    EXPECT_EQ(hinge->limits().min, -10);
    EXPECT_EQ(hinge->limits().max, 20);
    EXPECT_EQ(hinge->limits().bounciness, 0.5f);
    EXPECT_TRUE(hinge->useMotor());
    EXPECT_EQ(hinge->motor().targetVelocity, 30);
    EXPECT_EQ(hinge->motor().force, 5);
    EXPECT_TRUE(hinge->motor().freeSpin);
    EXPECT_TRUE(hinge->useSpring());
    EXPECT_EQ(hinge->spring().spring, 3);
    EXPECT_EQ(hinge->spring().targetPosition, 15);

    // Weight carries three joints of different types at once, so each is fetched by its own type.
    GameObject* weight = GameObject::Find("Weight");
    auto* spring = weight->GetComponent<SpringJoint>();
    EXPECT_EQ(spring->spring(), 40);
    EXPECT_EQ(spring->damper(), 2);
    EXPECT_EQ(spring->minDistance(), 0.1f);
    EXPECT_EQ(spring->maxDistance(), 0.5f);
    EXPECT_EQ(spring->tolerance(), 0.01f);
    EXPECT_EQ(weight->GetComponent<FixedJoint>()->breakTorque(), 7);
    auto* configurable = weight->GetComponent<ConfigurableJoint>();
    EXPECT_EQ(configurable->secondaryAxis(), Vector3(0, 0, 1));
    EXPECT_EQ(configurable->xMotion(), ConfigurableJointMotion::Limited);
    // The scene sets xMotion but not yMotion, so this is the default and shows that setting one
    // axis leaves its neighbour alone.
    EXPECT_EQ(configurable->yMotion(), ConfigurableJointMotion::Free);
    EXPECT_EQ(configurable->angularZMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(configurable->linearLimit().limit, 0.3f);
    EXPECT_EQ(configurable->angularYLimit().limit, 45);
    EXPECT_EQ(configurable->xDrive().positionSpring, 10);
    // The xDrive object in the scene has no maximumForce. Members missing from a nested object
    // keep their defaults, here no limit, and do not become zero.
    EXPECT_EQ(configurable->xDrive().maximumForce, Mathf::Infinity);
    EXPECT_EQ(configurable->targetPosition(), Vector3(1, 0, 0));
    // The joints run.
    Steps(5);
}

// Two fields of one component cannot be read: a word where a number belongs and an unknown
// constraint name. Loading still succeeds, with one problem for each.
TEST_F(SceneAuthoringTest, BadPhysicsFieldsAreReportedAndTheRestLoads) {
    testing_support::TempContent content;
    auto file = content.Write("bad.scene.json", R"({"format": 1, "objects": [
      {"name": "Body", "components": [
        {"type": "Rigidbody", "fields": {"mass": "heavy", "constraints": "FreezeEverything", "drag": 3}}]}]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(file, world.activeScene(), report, fatal)) << fatal;
    EXPECT_EQ(report.problems.size(), 2u);
    auto* body = GameObject::Find("Body")->GetComponent<Rigidbody>();
    // A field that fails to load keeps its default, here a mass of 1. The drag comes after both
    // bad fields and is still applied, so one failure does not end the reading of the component.
    EXPECT_EQ(body->mass(), 1);
    EXPECT_EQ(body->drag(), 3);
}

// Copies a frame with a hinged door and checks that settings are carried over and that the copied
// hinge points into the copy, not back at the original.
TEST_F(SceneAuthoringTest, InstantiatedBodiesKeepTheirSettingsAndJointsWithinTheCopy) {
    Rigidbody* frame = DynamicBox("Frame", {0, 5, 0});
    frame->set_isKinematic(true);
    GameObject* door = GameObject::CreateIn(world.activeScene(), "Door", frame->transform());
    door->transform()->set_localPosition({1, 0, 0});
    door->AddComponent<BoxCollider>()->set_size({1, 2, 0.1f});
    // The door has its own Rigidbody, so its collider belongs to that body and not to the frame's,
    // although the door is a child of the frame. Only the hinge holds the two together.
    door->AddComponent<Rigidbody>()->set_mass(4);
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->set_connectedBody(frame);
    // With a vertical axis gravity cannot swing the door, so it should stay where it was placed
    // during the steps below.
    hinge->set_axis({0, 1, 0});

    // The position applies to the copied root. The door keeps its local offset of 1, which puts
    // the copy's door at x = 11.
    GameObject* copy = Instantiate(frame->gameObject(), Vector3(10, 5, 0), Quaternion::identity());
    GameObject* copiedDoor = copy->transform()->GetChild(0)->gameObject();
    EXPECT_TRUE(copy->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(copiedDoor->GetComponent<Rigidbody>()->mass(), 4);
    EXPECT_EQ(copiedDoor->GetComponent<BoxCollider>()->size(), Vector3(1, 2, 0.1f));
    // The original hinge refers to a body inside the copied hierarchy, so the reference moves to
    // the matching body of the copy. Pointing at the old frame would tie the two doors to one
    // holder.
    EXPECT_EQ(copiedDoor->GetComponent<HingeJoint>()->connectedBody(), copy->GetComponent<Rigidbody>());
    Steps(20);
    // Each door hangs on its own frame.
    EXPECT_NEAR(copiedDoor->transform()->position().x, 11, 0.05f);
    EXPECT_NEAR(door->transform()->position().x, 1, 0.05f);
}

}  // namespace
}  // namespace physics_test
