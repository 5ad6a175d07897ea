// What the simulation keeps for each body, collider and joint. Components
// own their state; the simulation holds pointers to the states of the components
// that take part in it, and every Bullet object points back at an
// ObjectInfo.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Collider;
class Joint;
class Mesh;
}  // namespace engine

namespace engine::physics {

class Simulation;
struct BodyState;
struct ColliderState;

// Exact equality: the engine's == is approximate, and poses are compared to
// learn whether code moved them at all.
inline bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

enum class ShapeKind { None, Box, Sphere, Capsule, ConvexMesh, ConcaveMesh };

// A collider's shape in its own terms, before the transform's scale.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::None;
    Vector3 center;
    Vector3 size;
    float radius = 0;
    float height = 0;
    int direction = 1;
    const Mesh* mesh = nullptr;
    int meshId = 0;
    uint64_t meshVersion = 0;

    bool operator==(const ShapeDesc&) const = default;
};

// A shape as the simulation and the queries use it: scaled, in the
// collider's frame (the object's pose moved by the scaled centre).
struct Geometry {
    ShapeKind kind = ShapeKind::None;
    Vector3 center;         // scaled, in the object's frame
    Vector3 halfExtents;    // box
    float radius = 0;       // sphere, capsule
    float halfSegment = 0;  // capsule: from the centre to each cap's centre
    int axis = 1;           // capsule
    float volume = 0;

    // Convex meshes: the hull, scaled, with outward face planes (normal, offset)
    // and its faces as triangles of hull points.
    std::vector<Vector3> hullPoints;
    std::vector<btVector4> hullPlanes;
    std::vector<int> hullTriangles;

    // Non-convex meshes: the mesh's own vertices, cooked into a tree; scale
    // applies on top.
    Vector3 meshScale{1, 1, 1};
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::vector<Vector2> uv;
    Bounds meshBounds;
    std::unique_ptr<btTriangleIndexVertexArray> triangleArray;
    std::unique_ptr<btBvhTriangleMeshShape> tree;

    std::unique_ptr<btCollisionShape> shape;
};

// The user pointer of every Bullet object.
struct ObjectInfo {
    BodyState* body = nullptr;          // what the object moves with; null when static
    ColliderState* collider = nullptr;  // null for a body's compound of colliders
    bool trigger = false;
};

enum class Placement {
    None,       // not in the simulation (no shape to collide with)
    Static,     // its own static object
    Child,      // a child shape of its body's compound
    Satellite,  // its own kinematic object that follows its body (triggers, non-convex meshes)
};

struct ColliderState {
    Collider* owner = nullptr;
    Simulation* simulation = nullptr;  // while the collider takes part
    bool cooked = false;
    ShapeDesc desc;
    Vector3 scale{1, 1, 1};
    bool convexOnly = false;  // cooked for a dynamic body
    Geometry geometry;

    Placement placement = Placement::None;
    BodyState* body = nullptr;
    // The collider's frame relative to its body's transform (Child,
    // Satellite), and relative to the body's centre-of-mass frame (Child).
    btTransform local = btTransform::getIdentity();
    btTransform inBody = btTransform::getIdentity();
    std::unique_ptr<btRigidBody> object;  // Static, Satellite
    ObjectInfo info;
    bool trigger = false;
    int layer = 0;

    // Where the transform was at the last sync (Static).
    Vector3 syncedPosition;
    Quaternion syncedRotation;
};

struct JointState;

struct BodyState {
    Rigidbody* owner = nullptr;
    Simulation* simulation = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectInfo info;
    std::vector<ColliderState*> children;
    std::vector<ColliderState*> satellites;
    std::vector<JointState*> joints;
    bool inWorld = false;
    uint32_t layers = 0;  // of the children
    int depth = 0;        // in the hierarchy, so parents write back first

    // The centre of mass in the transform's frame (rotation only, world units).
    bool explicitCenterOfMass = false;
    Vector3 centerOfMass;
    // The diagonal of the inertia tensor per kilogram of mass.
    Vector3 unitInertia{1, 1, 1};

    // The settings the Bullet body has now.
    struct Applied {
        float mass = -1, drag = -1, angularDrag = -1, sleepThreshold = -1, dt = -1;
        bool useGravity = true, isKinematic = false;
        RigidbodyConstraints constraints = RigidbodyConstraints::None;
        CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
        bool operator==(const Applied&) const = default;
    } applied;

    // The pose the transform had when the body last wrote or read it (for
    // kinematic bodies: the last target taken).
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 preStepVelocity;
};

// What a joint type needs to make its constraint and apply its forces.
struct JointBuild {
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;  // Bullet's fixed body for the world
    // The joint frame in each body's centre-of-mass frame.
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
    std::unique_ptr<btTypedConstraint> constraint;
    // What ApplyForces applied to body A in the last step.
    Vector3 force;
};

struct JointState {
    Joint* owner = nullptr;
    Simulation* simulation = nullptr;
    BodyState* a = nullptr;
    BodyState* b = nullptr;  // null: the world
    bool dirty = true;
    bool built = false;
    bool broken = false;
    bool anchorConfigured = false;
    bool warned = false;
    // The connected body's frame as first made, kept while the joint's own
    // frame settings stay, so that remaking the joint for a new limit or
    // spring leaves its angles measured from the pose it was made in.
    bool referenceKept = false;
    btTransform referenceFrameB;
    Vector3 referenceAnchor, referenceAxis, referenceSecondary, referenceConnected;
    JointBuild build;
    btJointFeedback feedback;
    Vector3 force;
    Vector3 torque;
};

}  // namespace engine::physics
