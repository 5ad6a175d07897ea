/*
 * Uses `timer` as both clock and switch: starting sets it to 0, and Update pushes and counts until
 * it falls back to -1.
 */
#include "game/world/TimedForce.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

// Starting again during a push restarts the full duration. A duration of 0 gives no push.
void TimedForce::StartApplying() { timer = 0; }

void TimedForce::Update() {
    if (!IsApplying()) return;
    // Pushing before counting gives a duration of 0.1 three pushes at 0.04 second frames.
    Apply();
    timer += Time::deltaTime();
    if (timer >= duration) timer = -1;
}

ENGINE_REGISTER(TimedForce) {
    type.Field("duration", &TimedForce::duration)
        .Tooltip("for how long the force should be applied")
        .Field("startApplyingButton", &TimedForce::startApplyingButton)
        .Button("StartApplying")
        .Field("timer", &TimedForce::timer)
        .RuntimeState()
        .Method("StartApplying", &TimedForce::StartApplying);
}

}  // namespace game
