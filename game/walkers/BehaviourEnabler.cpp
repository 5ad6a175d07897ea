/*
 * Enables the target behaviour at start and disables it again when this component is disabled
 * outside play; an unset target is skipped.
 */
#include "game/walkers/BehaviourEnabler.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/GameController.h"

namespace game {

void BehaviourEnabler::Start() {
    if (target) target->set_enabled(true);
}

void BehaviourEnabler::OnDisable() {
    if (target && !GameController::IsPlaying()) target->set_enabled(false);
}

ENGINE_REGISTER(BehaviourEnabler) { type.Field("target", &BehaviourEnabler::target); }

}  // namespace game
