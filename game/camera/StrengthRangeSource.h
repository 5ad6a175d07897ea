// Something on the main camera that produces strengths in a range (the
// wind): the material driver copies the range while a level is authored.
// The world's wind controller provides it.
#pragma once

#include "engine/core/math/Vector2.h"

namespace game {

class IStrengthRangeSource {
public:
    virtual ~IStrengthRangeSource() = default;

    virtual engine::Vector2 StrengthRange() const = 0;
};

}  // namespace game
