// A facing walker that keeps to the visible part of the screen and greets
// the player's character: met head-on, both stop and a child of the walker
// pulses; once the player walks on, the greeter waits a moment, turns and
// walks on too. It turns around 5 % from either edge of the main camera's
// viewport.
#pragma once

#include <memory>
#include <string>

#include "game/tween/Tween.h"
#include "game/tween/TweenSettings.h"
#include "game/walkers/FacingWalker.h"

namespace game {

class ScreenBoundWalker : public FacingWalker {
    ENGINE_OBJECT(ScreenBoundWalker, FacingWalker)
public:
    static constexpr float kScreenMargin = 0.05f;
    static constexpr float kGreetScale = 1.4f;
    // Seconds of one swing of the greeting pulse.
    static constexpr float kGreetPulseTime = 0.2f;

    float waitTime = 2.0f;
    // When set, WalkOn walks to this object's spline position instead.
    Ref<SplineAttachedObject> walkTarget;
    // The scene's CharacterMover, found at start.
    Ref<MoveOnSpline> player;
    std::string playerTag = "Player";
    // The child that pulses while greeting.
    std::string greetChildName = "Greeting";
    bool greeting = false;
    Coroutine waitRoutine;
    std::shared_ptr<Tween> greetTween;
    TweenSettings greetSettings;

    // Only when not greeting: stops the player and the walker and pulses
    // the greeting child until the player walks on.
    void StartGreeting();
    void StopGreeting();
    // One wait at a time: a second start of the player during the wait
    // would otherwise turn the walker back towards it.
    void StartWaitThenWalkOn();

    bool WalkOn() override;
    void OnWalkingDisabled() override;
    void StopWalking() override;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    IEnumerator WaitThenWalkOn();
    // Whether a wait was running.
    bool StopWait();
    void OnTargetReached();
};

}  // namespace game
