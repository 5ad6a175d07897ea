// The end of a level's path. When the player's character comes within reach
// (and, when asked, the exit's place on its path is in the camera's line of
// sight), the character stops and can no longer be sent on, the exit sound
// plays, the reveal object appears and, after a pause of game time, the
// level-end overlay is switched on; the overlay's own components take the
// player on. An exit fires once and never re-arms.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "game/app/levels/TapToContinue.h"
#include "game/framework/Common.h"

namespace game {

class LevelExitTrigger : public MonoBehaviour {
    ENGINE_OBJECT(LevelExitTrigger, MonoBehaviour)
public:
    // Scene literals: the overlay is found by name, the exit sound by tag
    // and name, the player by tag.
    static constexpr const char* kOverlayName = TapToContinue::kOverlayName;
    static constexpr const char* kSoundTag = "Sound";
    static constexpr const char* kSoundName = "Level Exit Sound";
    static constexpr const char* kPlayerTag = "Player";
    // The largest depth difference at which the player counts as here.
    static constexpr float kDepthTolerance = 0.2f;

    // None at start: the object with the player's tag.
    Ref<GameObject> player;
    float reachDistance = 0.5f;
    // Seconds of game time between firing and showing the overlay.
    float delay = 2.0f;
    bool requireVisible = true;
    // Firing only switches the exit's own object off.
    bool vanishOnly = false;
    Ref<Canvas> endOverlay;
    // Required: hidden at start, shown when the exit fires.
    Ref<GameObject> revealObject;
    Ref<AudioSource> exitSound;
    bool triggered = false;

    // Whether a player at this position is close enough to fire.
    bool IsWithinReach(const Vector3& playerPosition) const;

    // NullReferenceError without a reveal object.
    void Start() override;
    void Update() override;

private:
    void Fire();
    IEnumerator ShowOverlayAfterDelay();
};

}  // namespace game
