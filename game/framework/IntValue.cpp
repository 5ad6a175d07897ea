/*
 * Registers the record's single field under the name "value" for serialisation.
 */
#include "game/framework/IntValue.h"

#include "engine/core/TypeBuilder.h"

ENGINE_REGISTER_RECORD(game::IntValue, IntValue) { type.Field("value", &game::IntValue::value); }
