// Moves its object under the root of its hierarchy at start, keeping its
// world pose; an object that is the root already stays where it is.
#pragma once

#include "game/framework/Common.h"

namespace game {

class ReparentToRoot : public MonoBehaviour {
    ENGINE_OBJECT(ReparentToRoot, MonoBehaviour)
public:
    void Start() override;
};

}  // namespace game
