/*
 * Registers the pointer argument's position and id as named record fields.
 */
#include "game/framework/PointerPoint.h"

#include "engine/core/TypeBuilder.h"

ENGINE_REGISTER_RECORD(game::PointerPoint, PointerPoint) {
    type.Field("position", &game::PointerPoint::position).Field("pointerId", &game::PointerPoint::pointerId);
}
