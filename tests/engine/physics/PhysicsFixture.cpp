/*
 * Registers the Journal behaviour once, outside the header that tests share.
 */
#include "PhysicsFixture.h"

#include "engine/core/TypeBuilder.h"

namespace physics_test {

ENGINE_REGISTER(Journal) {}

}  // namespace physics_test
