/*
 * Turns collider components into Bullet objects and keeps them in step with their transforms.
 * Placing a collider finds its body, cooks its shape if the inputs changed, and then picks one of
 * three forms: a static object, a child in the body's compound, or a satellite object that follows
 * the body. Unplacing undoes that, and a changed collider is unplaced and then placed again. The
 * placement, body and object in ColliderState are shared by these steps, so a collider must be
 * unplaced before it is placed. Queries and contacts map back from Bullet objects through the same
 * state.
 */
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/Cooking.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics {

namespace {

// The collider's frame as its transform puts it.
btTransform TransformFrame(const ColliderState& c) {
    // The center is rotated but not scaled here. At (1, 0, 0), turned 90 degrees about y, a center
    // of (0, 0, 2) gives (3, 0, 0).
    const Transform* t = c.owner->transform();
    Quaternion q = t->rotation();
    return Pose(t->position() + q * c.geometry.center, q);
}

btTransform BodyTransformPose(const BodyState& b) {
    const Transform* t = b.owner->transform();
    return Pose(t->position(), t->rotation());
}

bool IsMesh(const Collider& c) { return dynamic_cast<const MeshCollider*>(&c) != nullptr; }

}  // namespace

// The nearest Rigidbody wins, starting with the collider's own object. One that is not live, or
// belongs to another simulation, is passed over and the walk goes on to its ancestors.
BodyState* Simulation::BodyFor(const Collider& c) const {
    for (const Transform* t = c.transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
            rb && rb->IsLive() && rb->state_ && rb->state_->simulation == this)
            return rb->state_.get();
    return nullptr;
}

btTransform Simulation::RelativeFrame(const BodyState& b, const ColliderState& c) const {
    if (c.owner->gameObject() == b.owner->gameObject())
        return btTransform(btQuaternion::getIdentity(), ToBt(c.geometry.center));
    // Both poses are world poses, so the body's own position cancels out: a body at (10, 0, 0) and
    // a collider at (12, 0, 0), both unrotated, give (2, 0, 0) plus the center.
    return BodyTransformPose(b).inverse() * TransformFrame(c);
}

void Simulation::AddCollider(Collider& collider) {
    if (!collider.state_) collider.state_ = std::make_unique<ColliderState>();
    ColliderState& c = *collider.state_;
    c.owner = &collider;
    c.simulation = this;
    colliders_.push_back(&c);
    if (IsMesh(collider)) meshColliders_.push_back(&c);
    Place(c, true);
}

void Simulation::RemoveCollider(Collider& collider) {
    ColliderState& c = *collider.state_;
    if (c.simulation != this) return;
    BodyState* body = c.body;
    // Read before Unplace, which clears both the body and the placement.
    bool child = c.placement == Placement::Child;
    Unplace(c);
    // The compound must drop the shape before the geometry that owns it is reset below. A body
    // that has already left this simulation is not rebuilt.
    if (child && body->simulation == this) RebuildBody(*body);
    std::erase(colliders_, &c);
    std::erase(meshColliders_, &c);
    c.simulation = nullptr;
    c.geometry = Geometry();
    c.cooked = false;
    contacts_.Leave(&collider);
}

void Simulation::ColliderChanged(Collider& collider) {
    ColliderState* c = collider.state_.get();
    if (!c || c->simulation != this) return;
    // Compared before Replace, because Place overwrites the stored trigger flag.
    bool triggerChanged = c->trigger != collider.isTrigger();
    Replace(*c);
    // A trigger that becomes solid (or back) ends its touches as they were.
    if (triggerChanged) contacts_.Leave(&collider);
}

void Simulation::Replace(ColliderState& c) {
    BodyState* body = c.body;
    bool child = c.placement == Placement::Child;
    Unplace(c);
    // The body lets go of the old shape before it is cooked anew.
    if (child) RebuildBody(*body);
    Place(c, true);
}

// The description, scale and convexOnly together form the cache key; SyncCollider compares the
// same three, so a new input has to be added in both places. Without a body, or on a kinematic
// one, convexOnly is false.
bool Simulation::Cook(ColliderState& c, BodyState* body) {
    ShapeDesc desc;
    c.owner->Describe(desc);
    Vector3 scale = c.owner->transform()->lossyScale();
    bool convexOnly = body && !body->applied.isKinematic;
    if (c.cooked && desc == c.desc && Same(scale, c.scale) && convexOnly == c.convexOnly) return false;
    if (desc.kind == ShapeKind::ConcaveMesh && convexOnly && desc.mesh)
        Debug::LogWarning("a non-convex MeshCollider on a non-kinematic Rigidbody is treated as convex", c.owner);
    c.desc = desc;
    c.scale = scale;
    c.convexOnly = convexOnly;
    c.cooked = true;
    physics::Cook(c.geometry, desc, scale, convexOnly, c.owner);
    return true;
}

void Simulation::Place(ColliderState& c, bool rebuild) {
    BodyState* body = BodyFor(*c.owner);
    Cook(c, body);
    c.trigger = c.owner->isTrigger();
    c.layer = c.owner->gameObject()->layer();
    // With no shape the collider stays registered but unplaced. Its trigger flag and layer are
    // already stored, so SyncCollider does not see them as changes.
    if (c.geometry.kind == ShapeKind::None) return;
    if (!body) {
        c.placement = Placement::Static;
        AddObject(c);
        return;
    }
    c.body = body;
    // Triggers and concave meshes get an object of their own; other shapes on a body merge into
    // its compound.
    if (c.trigger || c.geometry.kind == ShapeKind::ConcaveMesh) {
        c.placement = Placement::Satellite;
        c.local = RelativeFrame(*body, c);
        body->satellites.push_back(&c);
        AddObject(c);
    } else {
        c.placement = Placement::Child;
        body->children.push_back(&c);
        if (rebuild) RebuildBody(*body);
    }
}

void Simulation::Unplace(ColliderState& c) {
    switch (c.placement) {
        case Placement::None:
            break;
        case Placement::Static:
            RemoveObject(c);
            break;
        case Placement::Satellite:
            RemoveObject(c);
            std::erase(c.body->satellites, &c);
            break;
        case Placement::Child:
            std::erase(c.body->children, &c);
            break;
    }
    c.placement = Placement::None;
    c.body = nullptr;
}

void Simulation::AddObject(ColliderState& c) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.geometry.shape.get());
    c.object = std::make_unique<btRigidBody>(info);
    // Bullet keeps a raw pointer to this info, so the ColliderState must stay at its address while
    // the object exists.
    c.info = ObjectInfo{c.body, &c, c.trigger};
    c.object->setUserPointer(&c.info);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    btTransform frame;
    if (c.placement == Placement::Satellite) {
        // Satellites move with their body: kinematic, so Bullet knows their speed.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.object->setCollisionFlags(flags);
        // Bullet skips sleeping kinematic objects when it works out their speeds.
        c.object->forceActivationState(DISABLE_DEACTIVATION);
        frame = SatelliteFrame(c);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        c.object->setCollisionFlags(flags);
        frame = TransformFrame(c);
        const Transform* t = c.owner->transform();
        c.syncedPosition = t->position();
        c.syncedRotation = t->rotation();
    }
    c.object->setWorldTransform(frame);
    // Bullet derives a kinematic object's velocity from the gap between these two transforms;
    // starting them equal avoids a false jump from the origin.
    c.object->setInterpolationWorldTransform(frame);
    world_->addRigidBody(c.object.get());
}

void Simulation::RemoveObject(ColliderState& c) {
    if (!c.object) return;
    // What rested on it must notice it is gone.
    WakeAround(*c.object);
    // The world holds only a raw pointer, so the object leaves it before being freed.
    world_->removeRigidBody(c.object.get());
    c.object.reset();
}

btTransform Simulation::SatelliteFrame(const ColliderState& c) const {
    // Bullet's body frame sits at the centre of mass, while local is relative to the body's
    // transform. With no rotation, a body frame at (0, 6, 0), centre of mass (0, 1, 0) and local
    // (2, 0, 0) give (2, 5, 0).
    btTransform toObject(btQuaternion::getIdentity(), ToBt(-c.body->centerOfMass));
    return c.body->body->getWorldTransform() * toObject * c.local;
}

void Simulation::SyncSatellites(BodyState& b) {
    for (ColliderState* s : b.satellites) {
        btTransform frame = SatelliteFrame(*s);
        // The interpolation transform is left alone, so Bullet sees the move as speed: 0.1 units
        // in a 0.02 s step is 5 units per second.
        s->object->setWorldTransform(frame);
        if (b.inWorld) world_->updateSingleAabb(s->object.get());
    }
}

btTransform Simulation::FrameOf(const ColliderState& c) const {
    switch (c.placement) {
        case Placement::Static:
        case Placement::Satellite:
            return c.object->getWorldTransform();
        case Placement::Child:
            // inBody is relative to Bullet's body frame, unlike local, so no centre-of-mass shift
            // is needed.
            return c.body->body->getWorldTransform() * c.inBody;
        case Placement::None:
            break;
    }
    return TransformFrame(c);
}

ColliderState* Simulation::ColliderOf(const btCollisionObject* object, int index) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    // The index is taken as a position in children, so that order must match the compound's. An
    // index out of range, such as -1, still resolves when there is just one child; otherwise the
    // result is null.
    const auto& children = info->body->children;
    if (index >= 0 && index < int(children.size())) return children[size_t(index)];
    return children.size() == 1 ? children.front() : nullptr;
}

void Simulation::SyncCollider(ColliderState& c) {
    // An unplaced collider has no stored body, so it is looked up as Place did; otherwise a
    // shapeless collider on a dynamic body would seem changed on every sync.
    BodyState* body = c.placement == Placement::None ? BodyFor(*c.owner) : c.body;
    ShapeDesc desc;
    c.owner->Describe(desc);
    bool trigger = c.owner->isTrigger();
    bool convexOnly = body && !body->applied.isKinematic;
    if (!(desc == c.desc) || !Same(c.owner->transform()->lossyScale(), c.scale) || trigger != c.trigger ||
        convexOnly != c.convexOnly) {
        ColliderChanged(*c.owner);
        return;
    }
    int layer = c.owner->gameObject()->layer();
    if (layer != c.layer) {
        c.layer = layer;
        if (c.object)
            Refilter(c.object.get());
        else if (c.placement == Placement::Child) {
            // Built afresh because another child may still use the old layer. Children on layers 0
            // and 3 give 1 | 8 = 9.
            c.body->layers = 0;
            for (ColliderState* s : c.body->children) c.body->layers |= 1u << s->layer;
            if (c.body->inWorld) Refilter(c.body->body.get());
        }
    }
    switch (c.placement) {
        case Placement::None:
            break;
        case Placement::Static: {
            const Transform* t = c.owner->transform();
            Vector3 p = t->position();
            Quaternion q = t->rotation();
            if (Same(p, c.syncedPosition) && Same(q, c.syncedRotation)) break;
            c.syncedPosition = p;
            c.syncedRotation = q;
            // Wakes what rested on it at the old place; the second call, after the box is updated,
            // wakes what it meets at the new one.
            WakeAround(*c.object);
            c.object->setWorldTransform(TransformFrame(c));
            c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
            world_->updateSingleAabb(c.object.get());
            WakeAround(*c.object);
            break;
        }
        case Placement::Child:
        case Placement::Satellite:
            // Colliders on children of the body's object may move on it.
            if (c.owner->gameObject() == c.body->owner->gameObject()) break;
            btTransform local = RelativeFrame(*c.body, c);
            if (local == c.local) break;
            c.local = local;
            // A child's frame is part of the compound, so the body is rebuilt; a satellite takes
            // up the new local the next time its frame is computed.
            if (c.placement == Placement::Child) RebuildBody(*c.body);
            break;
    }
}

}  // namespace engine::physics
