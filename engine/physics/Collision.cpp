/*
 * Gives behaviours read access to the other side of a touch through references that are resolved
 * at each call, so the accessors return null when the object behind them is gone.
 */
#include "engine/physics/Collision.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collision::Collision() = default;
Collision::~Collision() = default;
Collision::Collision(const Collision&) = default;
Collision& Collision::operator=(const Collision&) = default;

Collider* Collision::collider() const { return collider_.get(); }

Rigidbody* Collision::rigidbody() const { return rigidbody_.get(); }

GameObject* Collision::gameObject() const {
    // The body comes first because a collider may sit on a child object below its Rigidbody.
    if (Rigidbody* rb = rigidbody_.get()) return rb->gameObject();
    Collider* c = collider_.get();
    return c ? c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

ContactPoint Collision::GetContact(int index) const {
    // With 2 contacts, 0 and 1 pass; with none, even 0 throws.
    if (index < 0 || index >= contactCount())
        throw std::out_of_range("contact " + std::to_string(index) + " of " + std::to_string(contactCount()));
    return contacts_[size_t(index)];
}

}  // namespace engine
