// Pauses the game by the time scale, blocking input through the game
// controller while paused. A repeated Pause and a Resume while not paused do
// nothing, so the block that was there before the pause is what Resume gives
// back, and a block set by someone else is never cleared by a stray Resume.
#pragma once

#include "game/framework/Common.h"

namespace game {

class TimeScalePause : public MonoBehaviour {
    ENGINE_OBJECT(TimeScalePause, MonoBehaviour)
public:
    bool savedInputBlocked = false;
    bool paused = false;

    void Pause();
    void Resume();
    void OnDestroy() override;
};

}  // namespace game
