// A tutorial on a shapeable hill: a hand animation shows how to reshape it,
// replayed after a pause (with a second animation once it has played often
// enough) and held back while walking is locked. Shaping the hill for a
// short while of frame time ends the hint for good: the hill is highlighted
// until the player changes path, and the hand is hidden.
//
// The game controller's walking lock starts the give-up timer and its
// release stops it; the walker's change of path clears the highlight. The
// first play comes one replay delay after start.
#pragma once

#include "engine/anim/Animator.h"
#include "game/framework/Common.h"
#include "game/framework/IPathWalker.h"

namespace game {

class GameController;
class ShapeableHill;

class ShapingHint : public MonoBehaviour {
    ENGINE_OBJECT(ShapingHint, MonoBehaviour)
public:
    static constexpr const char* kPlayerTag = "Player";
    // The hand lies at kHintChildName/kHandChildName below the hint's object.
    static constexpr const char* kHintChildName = "Hint";
    static constexpr const char* kHandChildName = "Hand";
    static constexpr const char* kFirstTrigger = "ShowHint";
    static constexpr const char* kSecondTrigger = "ShowHintAgain";
    static constexpr const char* kPlayHintMethod = "PlayHint";
    // How often a play held back by the walking lock is tried again.
    static constexpr float kLockedRetryDelay = 0.1f;
    // Added to the animation's length before the hand is hidden.
    static constexpr float kPlayTail = 0.1f;

    // Seconds of shaping, summed from frame times, that end the hint.
    float idleDelay = 0.5f;
    // Plays of the first animation before the second one takes over.
    int maxPlays = 2;
    // Seconds from the end of one play to the next.
    float replayDelay = 7.0f;
    Ref<ShapeableHill> hill;
    Ref<engine::Animator> animator;
    // The player's path walker.
    Ref<Component> walker;
    bool finished = false;
    bool maxPlaysReached = false;
    // Unset when either child is missing; the hint then plays without it.
    Ref<Transform> hand;
    Coroutine handRoutine;
    Coroutine timerRoutine;
    int playCount = 0;

    void PlayHint();
    void StartGiveUpTimer();
    void StopGiveUpTimer();
    void Finish() { finished = true; }
    void HighlightHill();
    void UnhighlightHill();
    void HideHand();
    // The shapeable hill of the path the walker is on, or null.
    ShapeableHill* GetHillUnderPlayer() const;

    // NullReferenceError without a hill or animator on the object, or
    // without a player walker.
    void Start() override;
    void OnDestroy() override;

private:
    IEnumerator Play();
    IEnumerator GiveUpTimer();
    IPathWalker* Walker() const;
    // Only one scheduled play is ever pending.
    void SchedulePlay(float delay);

    Ref<GameController> controller_;
};

}  // namespace game
