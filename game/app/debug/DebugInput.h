// The testers' keys and the hidden menu: R reloads the level, L with a digit
// or an arrow jumps between scenes of the build, Left Control and Left Alt
// (or more than five fingers) slow the game down and speed it up, M switches
// the second audio group; a two-finger tap in the top-right corner opens the
// debug menu. While the feedback form is open no key acts, so typing into it
// never triggers one. MultiTouchTap reports the taps.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MathSerializers.h"
#include "game/framework/Common.h"

namespace game {

// A quick touch of one or more fingers that barely move: reported with the
// most fingers that were down at once and where they first touched (their
// centre), when the last finger lifts.
class MultiTouchTap : public MonoBehaviour {
    ENGINE_OBJECT(MultiTouchTap, MonoBehaviour)
public:
    float maxDuration = 0.4f;
    // Screen pixels.
    float maxMovement = 30.0f;
    Event<int, Vector2> onTapped;

    void Update() override;

private:
    bool active_ = false;
    bool spoiled_ = false;
    float start_ = 0;
    int fingers_ = 0;
    Vector2 sum_;
};

class DebugInput : public MonoBehaviour {
    ENGINE_OBJECT(DebugInput, MonoBehaviour)
public:
    // Of the screen's width and height: the top-right corner that opens the
    // menu.
    float cornerFraction = 0.3f;
    Ref<GameObject> debugMenuPrefab;
    // x slow motion, y fast.
    Vector2 timeScales{0.1f, 3.0f};
    // Run-time state: the open menu.
    Ref<GameObject> debugMenu;

    void Start() override;
    void Update() override;
    void HandleKeys();
    void OnTap(int count, Vector2 position);
};

}  // namespace game
