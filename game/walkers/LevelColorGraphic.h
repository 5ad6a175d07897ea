// Tints a UI graphic with the current level's colour when it starts: the
// dark colour, transparent, or the light colour, opaque. Without a game
// controller only the alpha is set.
#pragma once

#include "game/framework/Common.h"

namespace game {

class LevelColorGraphic : public MonoBehaviour {
    ENGINE_OBJECT(LevelColorGraphic, MonoBehaviour)
public:
    bool useDarkColor = true;

    void Start() override;
};

}  // namespace game
