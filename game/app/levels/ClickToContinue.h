// Loads the next scene on any release of the primary button or first touch,
// shown or not: for scenes that are nothing but a pause before the next.
#pragma once

#include "game/framework/Common.h"

namespace game {

class ClickToContinue : public MonoBehaviour {
    ENGINE_OBJECT(ClickToContinue, MonoBehaviour)
public:
    void Update() override;
};

}  // namespace game
