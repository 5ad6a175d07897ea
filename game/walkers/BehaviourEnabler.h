// Switches another behaviour on when it starts, for scenes that keep a
// component off until the level runs.
#pragma once

#include "game/framework/Common.h"

namespace game {

// Its disabling counterpart only acts outside play, so in a running game
// the target is never disabled.
class BehaviourEnabler : public MonoBehaviour {
    ENGINE_OBJECT(BehaviourEnabler, MonoBehaviour)
public:
    Ref<Behaviour> target;

    void Start() override;
    void OnDisable() override;
};

}  // namespace game
