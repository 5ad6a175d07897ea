// A state machine behaviour for the player's animator controller: when its
// state is entered (stage 0) or left (stage 1) it multiplies the state
// scale float of the material on the player's body child by `factor`.
// Each entry multiplies again; the renderer's own material copy takes it.
#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "game/framework/Common.h"

namespace game {

class StateMaterialFloatScaler : public StateMachineBehaviour {
    ENGINE_OBJECT(StateMaterialFloatScaler, StateMachineBehaviour)
public:
    // Scene conventions.
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kChildName = "Body";
    static constexpr int kOnEnter = 0;
    static constexpr int kOnExit = 1;

    StateMaterialFloatScaler() = default;

    int stage = kOnEnter;
    float factor = 1;

    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    void Scale(Animator* animator) const;
};

}  // namespace game
