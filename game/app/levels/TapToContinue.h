// Loads the next scene when the player releases the first touch (or the
// left mouse button) while the level-end overlay is shown.
#pragma once

#include "game/framework/Common.h"

namespace game {

class TapToContinue : public MonoBehaviour {
    ENGINE_OBJECT(TapToContinue, MonoBehaviour)
public:
    // The overlay that the level exit shows; the same name the level exit
    // and the scene-sequence controller look up.
    static constexpr const char* kOverlayName = "Level End Overlay";

    void Start() override;
    void Update() override;

private:
    // The overlay's behaviour (its canvas): the overlay is shown while it is enabled.
    Ref<Behaviour> overlay_;
};

}  // namespace game
