// On a hidden object: once the target is in range of the player character,
// in clear sight and reachable for the character's route finder, the object
// shows itself (its renderer, its pulse and the object its RevealLink names)
// and stops checking. Whether the target is in sight is settled at start: a
// target hidden then stays hidden however the hills change. Reachability is
// checked at start and once more, at the first return of walking or the
// first camera arrival.
#pragma once

#include "game/camera/CameraController.h"
#include "game/camera/ReachabilityTrigger.h"
#include "game/walkers/ScalePulse.h"

namespace game {

// Names the object a reveal switches on with its own.
class RevealLink : public MonoBehaviour {
    ENGINE_OBJECT(RevealLink, MonoBehaviour)
public:
    Ref<GameObject> linked;
};

class ReachableReveal : public ReachabilityTrigger {
    ENGINE_OBJECT(ReachableReveal, ReachabilityTrigger)
public:
    // Run time.
    // The target's place on a path; may be absent.
    Ref<Component> targetPosition;
    Ref<Transform> character;
    Ref<RouteFinder> characterRouteFinder;
    // Switched on at the reveal.
    Ref<ScalePulse> behaviour;
    // The camera controller whose arrivals recheck.
    Ref<CameraController> cameraController;
    bool recheckOnce = true;
    bool revealed = false;

    // NullReferenceError without a target or a GameController.
    void Start() override;
    // Only the first time: reachability again.
    void OnChanged();
    void CheckReachability() override;
    // NullReferenceError without a Renderer or the behaviour at the reveal,
    // before anything is shown.
    void Apply() override;

protected:
    Transform* RangeOrigin() const override { return character.get(); }

private:
    void StopListening();
};

}  // namespace game
