/*
 * Runs one world's physics on Bullet and keeps it in step with the engine's transforms. Each fixed
 * step pulls changed colliders, settings and poses into Bullet, prepares joints, advances the
 * world once, writes the moved poses back, and then handles joints and contacts. Bullet places a
 * body at its centre of mass while the engine uses the object's origin, so poses are converted in
 * both directions. The last pose exchanged is remembered for each body, and a transform that
 * differs from it counts as moved from outside. Filter changes only raise a flag, which the next
 * sync acts on.
 */
#include "engine/physics/internal/Simulation.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

namespace {

// A world's simulation, made when the world first needs one. As module state
// it goes with the world after every scene, so every component has left it.
struct PhysicsWorld {
    std::unique_ptr<Simulation> simulation;
};

// A surface's friction and bounce; colliders without a material have those
// of a new one.
struct Surface {
    float friction = 0.6f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    float bounce = 0;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

// A null collider, or one without a material, keeps the defaults above.
Surface SurfaceOf(const ColliderState* c) {
    Surface s;
    if (const PhysicMaterial* m = c ? c->owner->sharedMaterial() : nullptr) {
        s.friction = m->dynamicFriction();
        s.frictionCombine = m->frictionCombine();
        s.bounce = m->bounciness();
        s.bounceCombine = m->bounceCombine();
    }
    return s;
}

// Friction and bounce of each new contact point come from the two
// colliders' materials, combined as the materials ask.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
    Surface sa = SurfaceOf(Simulation::ColliderOf(a->getCollisionObject(), indexA));
    Surface sb = SurfaceOf(Simulation::ColliderOf(b->getCollisionObject(), indexB));
    point.m_combinedFriction =
        PhysicMaterial::Combine(sa.friction, sa.frictionCombine, sb.friction, sb.frictionCombine);
    point.m_combinedRestitution = PhysicMaterial::Combine(sa.bounce, sa.bounceCombine, sb.bounce, sb.bounceCombine);
    return true;
}

// Counts ancestors, so a root has depth 0. AddBody sorts bodies by it.
int Depth(const Transform* t) {
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

// Who may meet whom, by the engine's rules; Bullet asks when boxes first meet.
struct Simulation::Filter : btOverlapFilterCallback {
    explicit Filter(const Simulation& simulation) : simulation(simulation) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a =
            static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        const auto* b =
            static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        // An object without an ObjectInfo meets nothing.
        return a && b && simulation.MayMeet(*a, *b);
    }
    const Simulation& simulation;
};

Simulation& Simulation::Current() {
    World& world = World::current();
    // A reference into the world's module, so filling it below stores the simulation there. The
    // hook is added in the same branch, hence once per simulation; a second one would step the
    // world twice per fixed step.
    std::unique_ptr<Simulation>& owned = world.Module<PhysicsWorld>().simulation;
    if (!owned) {
        owned = std::make_unique<Simulation>();
        // The hook runs only while the world steps, when its state is whole.
        Simulation* simulation = owned.get();
        world.AddPhaseHook(FramePhase::FixedStep, 0, [simulation] { simulation->Step(Time::fixedDeltaTime()); });
    }
    return *owned;
}

Simulation::Simulation() : contacts_(*this) {
    // All bits set: every layer meets every layer until SetLayersCollide says otherwise.
    layerMasks_.fill(~0u);
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    filter_ = std::make_unique<Filter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(ToBt(gravity_));
    // Static objects get their boxes when they move; only moving ones each step.
    world_->setForceUpdateAllAabbs(false);
    // Has Bullet sort its pairs, so the order of solving does not depend on the order in which
    // they were found.
    world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Contacts closing slower than this do not bounce, which lets resting objects settle.
    world_->getSolverInfo().m_restitutionVelocityThreshold = 2;
    // A global of Bullet, shared by all simulations, so the callback takes what it needs from the
    // objects it is given.
    gContactAddedCallback = CombineMaterials;
}

Simulation::~Simulation() {
    // Joints go first, while the bodies they connect still exist.
    for (JointState* j : joints_) ClearJoint(*j);
    for (ColliderState* c : colliders_) {
        RemoveObject(*c);
        c->simulation = nullptr;
    }
    for (BodyState* b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        // States can outlive the simulation; the null tells later calls such as RemoveBody and
        // BodyChanged that there is nothing left to do here.
        b->simulation = nullptr;
    }
}

// --- settings ------------------------------------------------------------

void Simulation::SetGravity(const Vector3& value) {
    gravity_ = value;
    world_->setGravity(ToBt(value));
    // The world gives gravity to awake bodies only; sleeping ones need it too.
    for (BodyState* b : bodies_)
        if (b->applied.useGravity && !b->applied.isKinematic) b->body->setGravity(ToBt(value));
}

float Simulation::bounceThreshold() const { return world_->getSolverInfo().m_restitutionVelocityThreshold; }

void Simulation::SetBounceThreshold(float value) { world_->getSolverInfo().m_restitutionVelocityThreshold = value; }

// Writes both directions, keeping the table symmetric: for layers 3 and 5, bit 5 of mask 3 and bit
// 3 of mask 5. That is why comparing the mask of `a` alone detects a change. Layers must be 0 to
// 31, the width of a mask.
void Simulation::SetLayersCollide(int a, int b, bool collide) {
    uint32_t before = layerMasks_[a];
    if (collide) {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    } else {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    }
    if (layerMasks_[a] != before) refilterAll_ = true;
}

bool Simulation::Ignores(const Collider* a, const Collider* b) const {
    if (ignored_.empty()) return false;
    // The smaller id goes first, as in SetIgnore, so 12 with 7 and 7 with 12 both look up (7, 12).
    int x = a->GetInstanceID(), y = b->GetInstanceID();
    return ignored_.count({std::min(x, y), std::max(x, y)}) != 0;
}

void Simulation::SetIgnore(const Collider* a, const Collider* b, bool ignore) {
    int x = a->GetInstanceID(), y = b->GetInstanceID();
    std::pair<int, int> key{std::min(x, y), std::max(x, y)};
    // Repeating a setting changes nothing in the set and so avoids a costly refilter of the whole
    // world.
    bool changed = ignore ? ignored_.insert(key).second : ignored_.erase(key) != 0;
    if (changed) refilterAll_ = true;
}

bool Simulation::MayMeet(const ObjectInfo& a, const ObjectInfo& b) const {
    // Parts of one body never meet each other, even when some of them are separate Bullet objects.
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    // Two solids need at least one dynamic body between them, since nothing else can be pushed.
    // With a trigger involved, a kinematic body is enough.
    if (!a.trigger && !b.trigger) {
        bool dynamicA = a.body && !a.body->applied.isKinematic;
        bool dynamicB = b.body && !b.body->applied.isKinematic;
        if (!dynamicA && !dynamicB) return false;
    }
    // A whole body answers with the layers of all its children: children on layers 2 and 5 give
    // bits 2 and 5. One permitted combination lets the pair through, and a body without children
    // has no layers and meets nothing.
    uint32_t la = a.collider ? 1u << a.collider->layer : a.body->layers;
    uint32_t lb = b.collider ? 1u << b.collider->layer : b.body->layers;
    bool layers = false;
    for (int i = 0; i < 32 && !layers; ++i)
        if ((la >> i) & 1u) layers = (layerMasks_[i] & lb) != 0;
    if (!layers) return false;
    if (ignored_.empty()) return true;
    // Ignored only when every pair of their colliders is.
    bool any = false;
    // A Bullet object stands either for one collider or for a body's compound. These two helpers
    // hide the difference, so the test below runs over all pairs of colliders.
    auto eachA = [&](auto&& f) {
        if (a.collider)
            f(*a.collider);
        else
            for (ColliderState* c : a.body->children) f(*c);
    };
    auto eachB = [&](auto&& f) {
        if (b.collider)
            f(*b.collider);
        else
            for (ColliderState* c : b.body->children) f(*c);
    };
    eachA([&](const ColliderState& x) { eachB([&](const ColliderState& y) { any |= !Ignores(x.owner, y.owner); }); });
    return any;
}

// Bullet asks the filter only when a pair is formed. Removing and adding the object drops its
// pairs and makes the broadphase ask again.
void Simulation::Refilter(btRigidBody* object) {
    world_->removeRigidBody(object);
    world_->addRigidBody(object);
    // Pairs of sleeping bodies are not looked for again until they wake.
    WakeAround(*object);
}

void Simulation::WakeAround(const btCollisionObject& object) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Static and kinematic objects do not sleep the way dynamic ones do, so they are left
            // alone.
            if (!o->isStaticOrKinematicObject()) o->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    // Grown by the contact offset, so neighbours that touch without overlapping are woken too.
    btVector3 reach(Physics::kContactOffset, Physics::kContactOffset, Physics::kContactOffset);
    broadphase_->aabbTest(lo - reach, hi + reach, waker);
}

void Simulation::RefilterAll() {
    refilterAll_ = false;
    for (BodyState* b : bodies_)
        if (b->inWorld) Refilter(b->body.get());
    for (ColliderState* c : colliders_)
        if (c->object) Refilter(c->object.get());
}

// --- bodies ----------------------------------------------------------------

void Simulation::AddBody(Rigidbody& rb) {
    // The state is kept between removals, so adding the same Rigidbody again reuses it, with the
    // fields below reset.
    if (!rb.state_) rb.state_ = std::make_unique<BodyState>();
    BodyState& b = *rb.state_;
    b.owner = &rb;
    b.simulation = this;
    b.applied = BodyState::Applied{};
    // A value ApplySettings cannot produce, as it keeps mass at 1e-7 or more. RebuildBody takes a
    // negative mass to mean that none has been applied yet.
    b.applied.mass = -1;
    b.depth = Depth(rb.transform());
    b.compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.info = ObjectInfo{&b, nullptr, false};
    b.body->setUserPointer(&b.info);
    // Without this flag Bullet would not call CombineMaterials for the body's contacts.
    b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    Transform* t = rb.transform();
    b.writtenPosition = t->position();
    b.writtenRotation = t->rotation();
    b.body->setWorldTransform(Pose(b.writtenPosition, b.writtenRotation));
    b.hasMovePosition = b.hasMoveRotation = false;
    // Keeps bodies_ ordered from parents to children. In WriteBack, moving a parent's transform
    // carries its children along, and a child body's own pose, written later, then stands.
    auto at = std::find_if(bodies_.begin(), bodies_.end(), [&](const BodyState* o) { return o->depth > b.depth; });
    bodies_.insert(at, &b);
    // Settings first: whether the body is kinematic decides how meshes cook.
    ApplySettings(b, true);

    // Colliders below that now belong to this body leave their old homes.
    for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>()) {
        ColliderState* s = c->state_.get();
        // Passes over colliders not in this simulation, those already here, and those that belong
        // to another body, such as one further down the hierarchy.
        if (!s || s->simulation != this || s->body == &b || BodyFor(*c) != &b) continue;
        BodyState* old = s->body;
        bool child = s->placement == Placement::Child;
        Unplace(*s);
        // The old body loses a solid, so its shape, mass centre and inertia are worked out again.
        // The new body is rebuilt once, after the loop, for all its new colliders together.
        if (child) RebuildBody(*old);
        Place(*s, false);
    }
    RebuildBody(b);
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
}

// Needs a state made by AddBody; removing the body a second time returns early. Velocities are
// saved to the component first, and AddBody restores them.
void Simulation::RemoveBody(Rigidbody& rb) {
    BodyState& b = *rb.state_;
    if (b.simulation != this) return;
    // Loops over a copy, so clearing a joint may change b.joints meanwhile.
    for (JointState* j : std::vector<JointState*>(b.joints)) ClearJoint(*j);
    rb.velocity_ = FromBt(b.body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    std::vector<ColliderState*> colliders = b.children;
    colliders.insert(colliders.end(), b.satellites.begin(), b.satellites.end());
    // Colliders leave while the body and its compound still exist; both are destroyed only
    // afterwards.
    for (ColliderState* c : colliders) Unplace(*c);
    std::erase(bodies_, &b);
    b.simulation = nullptr;
    b.body.reset();
    b.compound.reset();
    // Colliders that stay find their next home; those going away wait to be removed.
    for (ColliderState* c : colliders)
        if (!c->owner->IsDestroying()) Place(*c, true);
}

void Simulation::BodyChanged(Rigidbody& rb) {
    BodyState* b = rb.state_.get();
    if (!b || b->simulation != this) return;
    bool wasKinematic = b->applied.isKinematic;
    ApplySettings(*b, false);
    if (b->applied.isKinematic != wasKinematic) {
        // Non-convex meshes join kinematic bodies only, so the shapes change.
        std::vector<ColliderState*> colliders = b->children;
        colliders.insert(colliders.end(), b->satellites.begin(), b->satellites.end());
        for (ColliderState* c : colliders) Unplace(*c);
        // Emptied first, so no shape the body holds is cooked away under it.
        RebuildBody(*b);
        for (ColliderState* c : colliders) Place(*c, false);
        RebuildBody(*b);
    } else if (rb.explicitCenterOfMass_ != b->explicitCenterOfMass ||
               (rb.explicitCenterOfMass_ && !Same(rb.centerOfMass_, b->centerOfMass))) {
        RebuildBody(*b);
    }
}

void Simulation::Insert(BodyState& b) {
    world_->addRigidBody(b.body.get());
    b.inWorld = true;
    // Re-added, its pairs are found anew; asleep, they would not be.
    if (!b.applied.isKinematic) b.body->activate(true);
}

void Simulation::Extract(BodyState& b) {
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void Simulation::ObjectPose(const BodyState& b, Vector3& position, Quaternion& rotation) const {
    const btTransform& t = b.body->getWorldTransform();
    rotation = FromBt(t.getRotation());
    // Undoes the offset used when a pose is written. With the centre of mass at (0, 1, 0), no
    // rotation and Bullet's origin at (0, 5, 0), the object is at (0, 4, 0).
    position = FromBt(t.getOrigin()) - rotation * b.centerOfMass;
}

void Simulation::RebuildBody(BodyState& b) {
    Vector3 position;
    Quaternion rotation;
    // Must run before the centre of mass changes below, because ObjectPose subtracts the old one.
    // Out of the world, the transform is the source instead.
    if (b.inWorld)
        ObjectPose(b, position, rotation);
    else {
        position = b.owner->transform()->position();
        rotation = b.owner->transform()->rotation();
    }
    bool wasIn = b.inWorld;
    if (wasIn) Extract(b);

    // The compound is made anew: Bullet's pair algorithms remember the old
    // one's children, and re-adding the body drops them.
    auto compound = std::make_unique<btCompoundShape>(true, int(b.children.size()));
    Vector3 oldCenter = b.centerOfMass;
    float totalVolume = 0;
    Vector3 weighted;
    b.layers = 0;
    for (ColliderState* c : b.children) {
        c->local = RelativeFrame(b, *c);
        totalVolume += c->geometry.volume;
        weighted += FromBt(c->local.getOrigin()) * c->geometry.volume;
        b.layers |= 1u << c->layer;
    }
    // In order of preference: the explicit centre, a lone child's own centre, the mean weighted by
    // volume, the plain mean when no child has volume, and the origin. Volumes 1 and 3 at x = 0
    // and x = 4 give 12 / 4 = 3.
    b.explicitCenterOfMass = b.owner->explicitCenterOfMass_;
    if (b.explicitCenterOfMass)
        b.centerOfMass = b.owner->centerOfMass_;
    else if (b.children.size() == 1)
        b.centerOfMass = FromBt(b.children.front()->local.getOrigin());
    else if (totalVolume > 0)
        b.centerOfMass = weighted / totalVolume;
    else if (!b.children.empty()) {
        Vector3 sum;
        for (ColliderState* c : b.children) sum += FromBt(c->local.getOrigin());
        b.centerOfMass = sum / float(b.children.size());
    } else
        b.centerOfMass = Vector3();

    // Inertia per kilogram: each solid's own, turned into the body's axes
    // (diagonal kept), plus its offset from the centre of mass.
    Vector3 inertia;
    for (ColliderState* c : b.children) {
        btTransform child = c->local;
        child.setOrigin(c->local.getOrigin() - ToBt(b.centerOfMass));
        c->inBody = child;
        compound->addChildShape(child, c->geometry.shape.get());
        // Each child's share of one kilogram, by volume, or equal shares when there is no volume.
        float m = totalVolume > 0 ? c->geometry.volume / totalVolume : 1.0f / float(b.children.size());
        btVector3 own(0, 0, 0);
        c->geometry.shape->calculateLocalInertia(m, own);
        const btMatrix3x3& r = child.getBasis();
        btVector3 d = child.getOrigin();
        for (int i = 0; i < 3; ++i) {
            float turned = r[i][0] * r[i][0] * own.x() + r[i][1] * r[i][1] * own.y() + r[i][2] * r[i][2] * own.z();
            // The parallel axis theorem: mass times the squared distance from axis i. Two equal
            // children at x = 2 and x = -2 each add 0.5 * 4 = 2 about y and z, and nothing about
            // x.
            float offset = m * (d.length2() - d[i] * d[i]);
            inertia[i] += turned + offset;
        }
    }
    // Bullet reads zero inertia as unable to turn, so a body without colliders gets 1 on each
    // axis.
    if (b.children.empty()) inertia = Vector3::one();
    b.unitInertia = inertia;
    // A lone solid centred on the centre of mass and square to the body is
    // the body's shape itself: compound pairs cost much more than plain ones.
    if (b.children.size() == 1 && b.children.front()->inBody == btTransform::getIdentity()) {
        b.body->setCollisionShape(b.children.front()->geometry.shape.get());
    } else {
        b.body->setCollisionShape(compound.get());
    }
    // Frees the old compound, so it has to follow setCollisionShape; before it, the body would
    // point at a destroyed shape.
    b.compound = std::move(compound);
    btTransform pose = Pose(position + rotation * b.centerOfMass, rotation);
    b.body->setWorldTransform(pose);
    // Set together with the pose, so the shift of the centre of mass is not taken for motion.
    b.body->setInterpolationWorldTransform(pose);
    if (b.applied.mass >= 0 && !b.applied.isKinematic) {
        b.body->setMassProps(b.applied.mass, ToBt(b.unitInertia * b.applied.mass));
        b.body->updateInertiaTensor();
    }
    ApplyContinuous(b);
    // Joint frames sit in the centre-of-mass frame.
    if (!Same(oldCenter, b.centerOfMass))
        for (JointState* j : b.joints) j->dirty = true;
    if (wasIn) Insert(b);
    SyncSatellites(b);
}

void Simulation::ApplyContinuous(BodyState& b) {
    if (b.applied.detection == CollisionDetectionMode::Discrete || b.children.empty()) {
        // Zero switches Bullet's continuous detection off.
        b.body->setCcdMotionThreshold(0);
        return;
    }
    // The swept sphere must fit inside the body: the smallest extent of its solids.
    float smallest = Mathf::Infinity;
    for (ColliderState* c : b.children) {
        const Geometry& g = c->geometry;
        float size = g.kind == ShapeKind::Box ? std::min(g.halfExtents.x, std::min(g.halfExtents.y, g.halfExtents.z))
                     : g.kind == ShapeKind::Sphere || g.kind == ShapeKind::Capsule ? g.radius
                                                                                   : 0.05f;
        smallest = std::min(smallest, size);
    }
    // A step longer than the threshold is swept. A box with half extents (0.5, 0.1, 0.5) gets a
    // threshold of 0.1 and a sphere of radius 0.09.
    b.body->setCcdMotionThreshold(smallest);
    b.body->setCcdSweptSphereRadius(smallest * 0.9f);
}

void Simulation::ApplySettings(BodyState& b, bool force) {
    const Rigidbody& rb = *b.owner;
    BodyState::Applied want;
    // Scenes write the fields directly, past the setters' bounds.
    want.mass = std::max(rb.mass(), 1e-7f);
    want.drag = std::max(rb.drag(), 0.0f);
    want.angularDrag = std::max(rb.angularDrag(), 0.0f);
    want.sleepThreshold = std::max(rb.sleepThreshold(), 0.0f);
    // Part of the comparison because damping depends on it: a new fixed step makes the settings
    // apply again.
    want.dt = Time::fixedDeltaTime();
    want.useGravity = rb.useGravity();
    want.isKinematic = rb.isKinematic();
    want.constraints = rb.constraints();
    want.detection = rb.collisionDetectionMode();
    if (!force && want == b.applied) return;
    // Bullet files a body and gives it gravity when it is added, according to its flags. Changing
    // these two therefore means taking the body out under the old flags and adding it under the
    // new ones.
    bool rejoin = force || want.isKinematic != b.applied.isKinematic || want.useGravity != b.applied.useGravity;
    bool wasIn = b.inWorld;
    if (rejoin && wasIn) Extract(b);
    b.applied = want;
    btRigidBody& body = *b.body;
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (want.isKinematic) {
        // Setting zero mass makes Bullet mark the body static, so the flags are written after it
        // to leave only the kinematic one.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(want.mass, ToBt(b.unitInertia * want.mass));
        // Becoming dynamic again, the body must be able to fall asleep, which the kinematic branch
        // turned off.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
    // Bullet damps by (1 - d)^dt per step; the engine by (1 - drag dt).
    auto damping = [&](float drag) {
        float factor = std::max(0.0f, 1.0f - drag * want.dt);
        // Solves (1 - d)^dt = factor for d. Drag 1 at dt = 0.02 gives a factor of 0.98 and d = 1 -
        // 0.98^50, about 0.64. From drag * dt = 1 upwards, d is 1 and the motion stops completely.
        return factor <= 0 ? 1.0f : 1.0f - std::pow(factor, 1.0f / want.dt);
    };
    body.setDamping(damping(want.drag), damping(want.angularDrag));
    // Returns Bullet's multiplier for an axis: 0 when frozen, 1 when free.
    auto frozen = [&](RigidbodyConstraints c) {
        return (want.constraints & c) != RigidbodyConstraints::None ? 0.0f : 1.0f;
    };
    body.setLinearFactor(btVector3(frozen(RigidbodyConstraints::FreezePositionX),
                                   frozen(RigidbodyConstraints::FreezePositionY),
                                   frozen(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(frozen(RigidbodyConstraints::FreezeRotationX),
                                    frozen(RigidbodyConstraints::FreezeRotationY),
                                    frozen(RigidbodyConstraints::FreezeRotationZ)));
    // The threshold is energy per kilogram, v * v / 2, while Bullet compares speeds: 0.005 becomes
    // sqrt(0.01) = 0.1.
    float sleep = std::sqrt(2 * want.sleepThreshold);
    body.setSleepingThresholds(sleep, sleep);
    // The engine this mirrors has no gyroscopic forces, which would also turn
    // bodies about frozen axes.
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (want.useGravity && !want.isKinematic)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    ApplyContinuous(b);
    if (rejoin) Insert(b);
    // The flag above only stops the world from handing out gravity. A pull the body already holds
    // has to be cleared here.
    body.setGravity(want.useGravity && !want.isKinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
}

// Moves the body at once, without the move being read as velocity, and keeps Bullet, the transform
// and the remembered pose in agreement. The velocities are left as they were.
void Simulation::Teleport(BodyState& b, const Vector3& position, const Quaternion& rotation) {
    Quaternion q = rotation.normalized();
    btTransform pose = Pose(position + q * b.centerOfMass, q);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (!b.applied.isKinematic) b.body->activate(true);
    Transform* t = b.owner->transform();
    t->SetPositionAndRotation(position, q);
    // Read back rather than copied from the arguments, since a transform may return slightly
    // different values, and the next sync would take the difference for a move.
    b.writtenPosition = t->position();
    b.writtenRotation = t->rotation();
    if (b.inWorld) world_->updateSingleAabb(b.body.get());
    SyncSatellites(b);
}

// --- stepping --------------------------------------------------------------

void Simulation::SyncBody(BodyState& b) {
    // Settings come first, because whether the body is kinematic decides how its pose is handled
    // below.
    ApplySettings(b, false);
    if (!(b.owner->explicitCenterOfMass_ == b.explicitCenterOfMass &&
          (!b.explicitCenterOfMass || Same(b.owner->centerOfMass_, b.centerOfMass))))
        RebuildBody(b);
    const Transform* t = b.owner->transform();
    Vector3 p = t->position();
    Quaternion q = t->rotation();
    if (b.applied.isKinematic) {
        bool moving = b.hasMovePosition || b.hasMoveRotation;
        if (b.hasMovePosition) p = b.movePosition;
        if (b.hasMoveRotation) q = b.moveRotation;
        if (!Same(p, b.writtenPosition) || !Same(q, b.writtenRotation)) {
            // The interpolation pose stays, so Bullet reads the move as a velocity.
            b.body->setWorldTransform(Pose(p + q * b.centerOfMass, q));
            world_->updateSingleAabb(b.body.get());
            // A requested move leaves the remembered pose alone, as the transform has not moved
            // yet; WriteBack updates both after the step. A transform moved directly is already in
            // place and is recorded now.
            if (!moving) {
                b.writtenPosition = p;
                b.writtenRotation = q;
            }
        }
    } else if (b.hasMovePosition || b.hasMoveRotation) {
        Vector3 now;
        Quaternion turned;
        ObjectPose(b, now, turned);
        // Whichever half was not requested comes from the body's current pose in Bullet, not from
        // the transform. The shared offset keeps the object's origin, not its centre of mass, on
        // the requested point.
        btTransform pose = Pose(
            (b.hasMovePosition ? b.movePosition : now) + (b.hasMoveRotation ? b.moveRotation : turned) * b.centerOfMass,
            b.hasMoveRotation ? b.moveRotation : turned);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
        b.hasMovePosition = b.hasMoveRotation = false;
    } else if (!Same(p, b.writtenPosition) || !Same(q, b.writtenRotation)) {
        btTransform pose = Pose(p + q * b.centerOfMass, q);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
        b.writtenPosition = p;
        b.writtenRotation = q;
    }
    SyncSatellites(b);
}

void Simulation::SyncTransforms() {
    // Works on a copy because syncing a collider can change the list, and skips any that has left
    // the simulation in the meantime. Bodies follow, and joints come after them, since a rebuilt
    // body marks its joints dirty.
    for (ColliderState* c : std::vector<ColliderState*>(colliders_))
        if (c->simulation == this) SyncCollider(*c);
    for (BodyState* b : bodies_) SyncBody(*b);
    for (JointState* j : joints_)
        if (j->dirty) BuildJoint(*j);
    // Comes last, so objects are added again with their final shapes and poses.
    if (refilterAll_) RefilterAll();
}

void Simulation::WriteBack(BodyState& b) {
    if (!b.inWorld) return;
    btRigidBody& body = *b.body;
    Transform* t = b.owner->transform();
    if (b.applied.isKinematic) {
        // Without a requested move, a kinematic body follows its transform, so there is nothing to
        // write.
        if (!b.hasMovePosition && !b.hasMoveRotation) return;
        b.hasMovePosition = b.hasMoveRotation = false;
    } else {
        // Bullet freezes torques about world axes before turning them by the
        // inertia, which leaks a little spin into frozen axes of turned bodies.
        btVector3 w = body.getAngularVelocity() * body.getAngularFactor();
        body.setAngularVelocity(w);
        float most = b.owner->maxAngularVelocity();
        // Scales the spin without turning its axis: a speed of 10 with a limit of 7 is multiplied
        // by 0.7.
        if (w.length2() > most * most) body.setAngularVelocity(w * (most / w.length()));
        // A sleeping body has not moved, and leaving its transform alone avoids needless writes.
        if (!body.isActive()) return;
    }
    Vector3 p;
    Quaternion q;
    ObjectPose(b, p, q);
    t->SetPositionAndRotation(p, q);
    b.writtenPosition = t->position();
    b.writtenRotation = t->rotation();
    if (!b.satellites.empty()) SyncSatellites(b);
}

void Simulation::Step(float dt) {
    if (dt <= 0) return;
    SyncTransforms();
    for (JointState* j : joints_) {
        if (!j->built) continue;
        // Cleared so that a joint the solver skips this step does not show force from an earlier
        // one.
        j->feedback = btJointFeedback();
        Joint* joint = j->owner;
        // Joints without a Bullet constraint work by applying forces themselves and start each
        // step from zero; the others only prepare their constraint.
        if (!j->build.constraint) {
            j->build.force = Vector3();
            World::current().Guard(joint, "joint", [&] { joint->ApplyForces(j->build); });
        } else {
            World::current().Guard(joint, "joint", [&] { joint->PrepareStep(j->build, dt); });
        }
    }
    // The solver overwrites the velocities, so those from before the impact are saved here.
    for (BodyState* b : bodies_) b->preStepVelocity = FromBt(b->body->getLinearVelocity());
    // Zero substeps makes Bullet advance by exactly dt in a single step, without saving up time or
    // interpolating.
    world_->stepSimulation(dt, 0, dt);
    for (BodyState* b : bodies_) WriteBack(*b);
    // The bodies moved after their boxes were computed. Refreshing them waits for PrepareQuery, so
    // steps without queries do not pay for it.
    aabbsStale_ = true;
    BreakJoints();
    contacts_.Update(*dispatcher_);
}

// To be called before querying, so that shapes and boxes are current. Without automatic syncing,
// moved transforms stay unseen until the next step, and only mesh colliders whose description
// changed are cooked again.
void Simulation::PrepareQuery() {
    if (autoSyncTransforms)
        SyncTransforms();
    else
        for (ColliderState* c : std::vector<ColliderState*>(meshColliders_)) {
            ShapeDesc desc;
            c->owner->Describe(desc);
            if (c->simulation == this && !(desc == c->desc)) ColliderChanged(*c->owner);
        }
    if (aabbsStale_) {
        world_->updateAabbs();
        aabbsStale_ = false;
    }
}

}  // namespace engine::physics
