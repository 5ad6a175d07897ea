/*
 * Overwrites the object's rotation at every update with the quaternion kept in per-world module
 * state, so a rotation set elsewhere does not last.
 */
#include "game/shaping/SharedRotation.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace game {

namespace {

struct SharedRotationState {
    Quaternion rotation = Quaternion::identity();
};

}  // namespace

Quaternion SharedRotation::Shared() { return engine::World::current().Module<SharedRotationState>().rotation; }

void SharedRotation::Update() { transform()->set_rotation(Shared()); }

ENGINE_REGISTER(SharedRotation) {}

}  // namespace game
