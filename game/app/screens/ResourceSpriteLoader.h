// Puts the game's cursor sprite, loaded from the resources, on the Image of
// its own object at start; without the resource the Image keeps its sprite.
#pragma once

#include "game/framework/Common.h"

namespace game {

class ResourceSpriteLoader : public MonoBehaviour {
    ENGINE_OBJECT(ResourceSpriteLoader, MonoBehaviour)
public:
    static constexpr const char* kResourcePath = "textures/cursor";

    void Start() override;
};

}  // namespace game
