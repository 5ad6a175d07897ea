// The simulation of one World: Bullet's dynamics world, the bodies,
// colliders and joints that take part, the settings, and the fixed-step
// hook that syncs transforms, steps, writes poses back and sends messages.
// Made on first use in a World and destroyed with it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/State.h"

namespace engine {
class Collider;
class Joint;
class Rigidbody;
}  // namespace engine

namespace engine::physics {

class Simulation {
public:
    // The simulation of the current World, made on first use.
    static Simulation& Current();

    Simulation();
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // --- settings ---
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& value);
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;
    float bounceThreshold() const;
    void SetBounceThreshold(float value);
    bool LayersCollide(int a, int b) const { return (layerMasks_[a] >> b) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    bool Ignores(const Collider* a, const Collider* b) const;
    void SetIgnore(const Collider* a, const Collider* b, bool ignore);

    // --- membership, from the components' engine hooks and setters ---
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodyChanged(Rigidbody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    // With connectionChanged, an auto-configured connected anchor is set anew.
    void JointChanged(Joint& j, bool connectionChanged);

    // Teleports a body (and writes its transform).
    void Teleport(BodyState& b, const Vector3& position, const Quaternion& rotation);
    // The body's transform pose, from its centre-of-mass frame.
    void ObjectPose(const BodyState& b, Vector3& position, Quaternion& rotation) const;

    // --- stepping ---
    void SyncTransforms();
    void Step(float dt);

    // --- queries ---
    // Brings what queries read up to date (moved transforms when asked,
    // rebuilt meshes, bounding boxes after a step).
    void PrepareQuery();
    // The collider's shape frame in the world.
    btTransform FrameOf(const ColliderState& c) const;
    // Calls f(ColliderState&) for every collider whose object's box the ray
    // (swept by `extent` on each axis) passes through.
    template <class F>
    void ForEachAlong(const Vector3& from, const Vector3& to, float extent, F&& f);
    // Calls f(ColliderState&) for every collider whose object's box meets the box.
    template <class F>
    void ForEachInBox(const Vector3& min, const Vector3& max, F&& f);

    // Every collider of a Bullet object (all children of a body's compound).
    template <class F>
    static void ForEachCollider(const btCollisionObject* object, F&& f);
    // The collider of a contact point's side.
    static ColliderState* ColliderOf(const btCollisionObject* object, int index);

private:
    struct Filter;

    bool MayMeet(const ObjectInfo& a, const ObjectInfo& b) const;
    // The body's state while it is in this simulation.
    BodyState* LiveState(const Rigidbody* rb) const;
    void Insert(BodyState& b);
    void Extract(BodyState& b);
    // Rebuilds a body's compound, centre of mass and inertia from its children.
    void RebuildBody(BodyState& b);
    void ApplySettings(BodyState& b, bool force);
    void ApplyContinuous(BodyState& b);
    BodyState* BodyFor(const Collider& c) const;
    // The collider's frame relative to the body's transform.
    btTransform RelativeFrame(const BodyState& b, const ColliderState& c) const;
    btTransform SatelliteFrame(const ColliderState& c) const;
    // Cooks the collider's shape when its description, scale or body kind
    // changed; true when it did.
    bool Cook(ColliderState& c, BodyState* body);
    // Puts the collider into the simulation: on its body, or static. With
    // `rebuild`, a body it joins as a child is rebuilt at once.
    void Place(ColliderState& c, bool rebuild);
    void Unplace(ColliderState& c);
    void Replace(ColliderState& c);
    void AddObject(ColliderState& c);
    void RemoveObject(ColliderState& c);
    void SyncCollider(ColliderState& c);
    void SyncBody(BodyState& b);
    void SyncSatellites(BodyState& b);
    void WriteBack(BodyState& b);
    void BuildJoint(JointState& j);
    void ClearJoint(JointState& j);
    void BreakJoints();
    // Bullet keeps broadphase pairs it once allowed; re-adding re-filters.
    void Refilter(btRigidBody* object);
    // Wakes the bodies whose boxes meet the object's.
    void WakeAround(const btCollisionObject& object);
    void RefilterAll();

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    // Before the world, which the pair cache outlives.
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    Vector3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> layerMasks_;
    std::set<std::pair<int, int>> ignored_;

    // In the order they joined, parents before children for bodies.
    std::vector<BodyState*> bodies_;
    std::vector<ColliderState*> colliders_;
    std::vector<JointState*> joints_;
    std::vector<ColliderState*> meshColliders_;
    std::vector<std::shared_ptr<ObjectLife>> broken_;
    ContactTracker contacts_;
    bool aabbsStale_ = false;
    bool refilterAll_ = false;
};

template <class F>
void Simulation::ForEachCollider(const btCollisionObject* object, F&& f) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) return;
    if (info->collider) {
        f(*info->collider);
    } else if (info->body) {
        for (ColliderState* c : info->body->children) f(*c);
    }
}

template <class F>
void Simulation::ForEachAlong(const Vector3& from, const Vector3& to, float extent, F&& f) {
    struct Callback : btBroadphaseRayCallback {
        F* f;
        bool process(const btBroadphaseProxy* proxy) override {
            ForEachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
            return true;
        }
    } callback;
    callback.f = &f;
    btVector3 a = ToBt(from), b = ToBt(to);
    btVector3 dir = b - a;
    btScalar length = dir.length();
    dir = length > 0 ? dir / length : btVector3(1, 0, 0);
    // Bullet's box test is strict at the far end; a shape that ends the ray
    // exactly must still be tested.
    length += btScalar(0.01);
    b = a + dir * length;
    for (int i = 0; i < 3; ++i) {
        callback.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        callback.m_signs[i] = callback.m_rayDirectionInverse[i] < 0;
    }
    callback.m_lambda_max = length;
    btVector3 half(extent, extent, extent);
    broadphase_->rayTest(a, b, callback, -half, half);
}

template <class F>
void Simulation::ForEachInBox(const Vector3& min, const Vector3& max, F&& f) {
    struct Callback : btBroadphaseAabbCallback {
        F* f;
        bool process(const btBroadphaseProxy* proxy) override {
            ForEachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), *f);
            return true;
        }
    } callback;
    callback.f = &f;
    broadphase_->aabbTest(ToBt(min), ToBt(max), callback);
}

}  // namespace engine::physics
