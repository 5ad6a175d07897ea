// The current level's two colours, as the level's tinted graphics read them
// from the game controller's level list (the app's LevelList provides them).
#pragma once

#include "engine/core/math/Color.h"

namespace game {

class ILevelColors {
public:
    virtual ~ILevelColors() = default;
    virtual engine::Color GetLightColor() const = 0;
    virtual engine::Color GetDarkColor() const = 0;
};

}  // namespace game
