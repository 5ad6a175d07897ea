// A force applier that, once started, pushes at the object every frame for
// `duration` seconds: once a frame, not scaled by the frame's length.
#pragma once

#include "game/framework/InspectorButtonSlot.h"
#include "game/world/ForceApplier.h"

namespace game {

class TimedForce : public ForceApplier {
    ENGINE_OBJECT(TimedForce, ForceApplier)
public:
    float duration = 0;
    // Carries the inspector button that starts a push; holds no game data.
    InspectorButtonSlot startApplyingButton;
    // -1 while idle.
    float timer = -1;

    void StartApplying();
    bool IsApplying() const { return timer >= 0 && timer < duration; }
    void Update() override;
};

}  // namespace game
