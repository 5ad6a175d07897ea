// Sends the player's character to a target for scene events, optionally
// taking walking and the controls away from the player until the walk ends.
// The character is found by the player tag and commanded through its path
// walker.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class MoveCharacterToTarget : public MonoBehaviour {
    ENGINE_OBJECT(MoveCharacterToTarget, MonoBehaviour)
public:
    Ref<Transform> target;
    // While the commanded walk runs, the player cannot walk elsewhere.
    bool disableWalking = true;
    // While the commanded walk runs, the player cannot shape hills.
    bool disableControls = true;
    // When the walk ends, walking and the controls come back.
    bool restoreControlsOnStop = true;
    bool allowOffScreenPoints = true;
    bool unlimitedTapDistance = false;
    // The walk goes on until the target is reached.
    bool keepGoing = false;
    // The walk shows the player's target marker (a character mover's).
    bool showTargetMarker = false;
    // Ignore the command while walking is not allowed.
    bool onlyWhenWalkingAllowed = false;
    // Raised when the commanded walk ends.
    Event<> arrived;
    // The player's character, found at start and again when the player changes.
    Ref<MoveOnSpline> player;

    void MoveToTarget();
    void MoveToTransform(Transform* destination);
    void MoveToWorldPoint(const Vector3& point);
    void MoveToSplinePosition(const ISplinePosition* place);

    void Start() override;
    void OnDestroy() override { StopListening(); }

private:
    bool MayCommand() const;
    // After a command that started a walk: takes walking and the controls
    // and listens for its end while the player still walks (or leaps); a
    // walk already over by now has arrived.
    void AfterCommand();
    // Sends the player with the route finder's options for this command.
    void Command(bool unlimitedTap, const std::function<bool()>& move);
    void ShowMarkerFor(MoveOnSpline& walker) const;
    void HoldWalkOpen();
    void OnPlayerStopped();
    void StopListening();
    void RefreshPlayer();

    Ref<MoveOnSpline> listenedPlayer_;
};

}  // namespace game
