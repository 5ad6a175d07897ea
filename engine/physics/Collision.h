// What the contact messages (OnCollisionEnter, Stay, Exit) tell a behaviour
// about a touch: the other collider, its body and object, the relative
// velocity, the impulse that resolved the touch in the last step and the
// contact points. Every value is seen from the receiving side: normals point
// towards it, `impulse` is the impulse it received, and `relativeVelocity` is
// the other's velocity minus its own, taken before the step resolved the
// touch. Exit messages carry no contact points and no impulse.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

namespace physics {
class ContactTracker;
}

class ContactPoint {
public:
    Vector3 point() const { return point_; }
    // From the other collider's surface towards this one.
    Vector3 normal() const { return normal_; }
    // Negative while the colliders overlap.
    float separation() const { return separation_; }
    Collider* thisCollider() const { return thisCollider_; }
    Collider* otherCollider() const { return otherCollider_; }

private:
    friend class physics::ContactTracker;
    Vector3 point_;
    Vector3 normal_;
    float separation_ = 0;
    // Raw, as points are many and live only while their message runs.
    Collider* thisCollider_ = nullptr;
    Collider* otherCollider_ = nullptr;
};

class Collision {
public:
    Collision();
    ~Collision();
    Collision(const Collision&);
    Collision& operator=(const Collision&);

    Vector3 relativeVelocity() const { return relativeVelocity_; }
    Vector3 impulse() const { return impulse_; }
    // The other collider (null once it is destroyed).
    Collider* collider() const;
    Rigidbody* rigidbody() const;
    // The other rigidbody's object or, without one, the other collider's.
    GameObject* gameObject() const;
    Transform* transform() const;

    const std::vector<ContactPoint>& contacts() const { return contacts_; }
    int contactCount() const { return int(contacts_.size()); }
    // Throws std::out_of_range for an index outside the contacts.
    ContactPoint GetContact(int index) const;

private:
    friend class physics::ContactTracker;
    Vector3 relativeVelocity_;
    Vector3 impulse_;
    Ref<Collider> collider_;
    Ref<Rigidbody> rigidbody_;
    std::vector<ContactPoint> contacts_;
};

}  // namespace engine
