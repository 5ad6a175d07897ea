/*
 * Pairs a time scale of 0 with an input block, and uses the `paused` flag to let each pause be
 * undone just once.
 */
#include "game/world/TimeScalePause.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/GameController.h"

namespace game {

void TimeScalePause::Pause() {
    if (paused) return;
    paused = true;
    GameController* controller = GameController::Instance();
    // Must be read before the block is set below, or Resume would restore the pause's own block.
    savedInputBlocked = controller && controller->IsInputBlocked();
    if (controller) controller->SetInputBlocked(true);
    Time::set_timeScale(0);
}

void TimeScalePause::Resume() {
    if (!paused) return;
    paused = false;
    Time::set_timeScale(1);
    if (GameController* controller = GameController::Instance()) controller->SetInputBlocked(savedInputBlocked);
}

void TimeScalePause::OnDestroy() {
    Resume();
    // Resume returns early when not paused, so this line makes the scale 1 after destruction in
    // that case too.
    Time::set_timeScale(1);
}

ENGINE_REGISTER(TimeScalePause) {
    type.Field("savedInputBlocked", &TimeScalePause::savedInputBlocked)
        .RuntimeState()
        .Field("paused", &TimeScalePause::paused)
        .RuntimeState()
        .Method("Pause", &TimeScalePause::Pause)
        .Method("Resume", &TimeScalePause::Resume);
}

}  // namespace game
