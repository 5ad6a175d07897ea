/*
 * Turns the object a little each frame: 0.2 degrees for 0.02 seconds at speed 10.
 */
#include "game/animation/ConstantRotator.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void ConstantRotator::Update() { transform()->Rotate(Vector3(0.0f, 0.0f, speed * Time::deltaTime()), Space::World); }

ENGINE_REGISTER(ConstantRotator) { type.Field("speed", &ConstantRotator::speed); }

}  // namespace game
