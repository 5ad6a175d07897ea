// A (min, max) pair that draws random values from the engine's generator.
#pragma once

#include "engine/core/TypeBuilder.h"

namespace game {

template <class T>
class RandomRange {
public:
    RandomRange() = default;
    RandomRange(T min, T max) : min(min), max(max) {}
    virtual ~RandomRange() = default;

    T min{};
    T max{};

    virtual T RandomValue() const = 0;
};

// Between min and max, both included.
class RandomFloatRange : public RandomRange<float> {
public:
    using RandomRange::RandomRange;
    float RandomValue() const override;
};

// From min to max, both included.
class RandomIntRange : public RandomRange<int> {
public:
    using RandomRange::RandomRange;
    int RandomValue() const override;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::RandomFloatRange)
ENGINE_DECLARE_RECORD(game::RandomIntRange)
