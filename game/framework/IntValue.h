// One int, as a serialisable holder (1 unless given).
#pragma once

#include "engine/core/TypeBuilder.h"

namespace game {

struct IntValue {
    IntValue() = default;
    explicit IntValue(int value) : value(value) {}

    int value = 1;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::IntValue)
