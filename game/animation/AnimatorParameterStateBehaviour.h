// State behaviours that set one animator parameter a random delay after
// their state is entered (or, with applyOnExit, when it is left before
// then). The parameter is named by the hash stored with the behaviour's data
// ("Sync" writes it from the name), so renaming needs a Sync.
#pragma once

#include <string>

#include "game/animation/AnimatorStateBehaviour.h"

namespace game {

class AnimatorParameterStateBehaviour : public AnimatorStateBehaviourBase {
    ENGINE_OBJECT(AnimatorParameterStateBehaviour, AnimatorStateBehaviourBase)
public:
    std::string parameterName;
    // Seconds; a random delay between the two (both ends included).
    Vector2 delayRange{0.0f, 0.0f};
    bool applyOnExit = false;
    float applyTime = 0.0f;
    bool isApplied = false;

    // Every Apply names the parameter by this hash.
    int parameterHash = 0;

    int ParameterHash() const { return parameterHash; }
    void set_ParameterHash(int hash) { parameterHash = hash; }
    // parameterHash = the hash of parameterName.
    void Sync();

    void OnStateEnter(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateUpdate(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(engine::Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

    virtual void Apply() = 0;

private:
    void Check();
};

class AnimatorBoolStateBehaviour : public AnimatorParameterStateBehaviour {
    ENGINE_OBJECT(AnimatorBoolStateBehaviour, AnimatorParameterStateBehaviour)
public:
    bool value = true;
    // Sets the opposite of the parameter's current value instead.
    bool toggle = false;

    void Apply() override;
};

class AnimatorRandomFloatStateBehaviour : public AnimatorParameterStateBehaviour {
    ENGINE_OBJECT(AnimatorRandomFloatStateBehaviour, AnimatorParameterStateBehaviour)
public:
    Vector2 range{0.0f, 0.0f};

    void Apply() override;
};

class AnimatorRandomIntStateBehaviour : public AnimatorParameterStateBehaviour {
    ENGINE_OBJECT(AnimatorRandomIntStateBehaviour, AnimatorParameterStateBehaviour)
public:
    // The upper bound is excluded.
    Vector2 range{0.0f, 0.0f};

    Vector2 Range() const { return range; }
    // Both bounds become whole numbers.
    void set_Range(Vector2 value);

    void Apply() override;
    // Read from the controller's data: the bounds are made whole, as the
    // inspector's validation does.
    void OnEnable() override { set_Range(range); }
};

class AnimatorTriggerStateBehaviour : public AnimatorParameterStateBehaviour {
    ENGINE_OBJECT(AnimatorTriggerStateBehaviour, AnimatorParameterStateBehaviour)
public:
    // Resets the trigger instead of setting it.
    bool reset = false;

    void Apply() override;
};

}  // namespace game
