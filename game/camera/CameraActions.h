// One-method actions that scene events call around camera moves and menus.
#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "game/framework/Common.h"

namespace game {

// Gives the player the controls back: the controls-restored event first,
// then the flags.
class GameControllerAction : public MonoBehaviour {
    ENGINE_OBJECT(GameControllerAction, MonoBehaviour)
public:
    // Nothing without a game controller.
    void RestoreControls();
};

// Opens a web address. Here there is no browser to hand it to: the request
// is logged.
class OpenUrlAction : public MonoBehaviour {
    ENGINE_OBJECT(OpenUrlAction, MonoBehaviour)
public:
    std::string url;

    // Nothing for an empty address.
    void Open();
};

// Tuning values kept in a scene for others to read; no behaviour.
class TuningValues : public MonoBehaviour {
    ENGINE_OBJECT(TuningValues, MonoBehaviour)
public:
    float valueA = 0.3f;
    float valueB = 0.2f;
    float valueC = 1.0f;
    float valueD = 2.5f;
};

}  // namespace game
