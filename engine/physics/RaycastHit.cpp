/*
 * Follows a hit from its collider to the body and transform it belongs to, looking them up at each
 * call instead of storing them.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

RaycastHit::RaycastHit() = default;
RaycastHit::~RaycastHit() = default;
RaycastHit::RaycastHit(const RaycastHit&) = default;
RaycastHit& RaycastHit::operator=(const RaycastHit&) = default;

Collider* RaycastHit::collider() const { return collider_.get(); }

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider_.get();
    // Null both without a collider and for a collider attached to no body.
    return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return rb->transform();
    Collider* c = collider_.get();
    return c ? c->transform() : nullptr;
}

}  // namespace engine
