// On an object that walks the paths itself: once the target is in range, in
// clear sight and reachable for its own route finder, its pulse is switched
// off and it walks to the target, re-sent at every check while the
// conditions hold; on arrival it deactivates itself. Reachability is only
// worked out when walking comes back after a walking lock (the first
// reshaping, say), so nothing happens before that.
#pragma once

#include "game/camera/ReachabilityTrigger.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/walkers/ScalePulse.h"

namespace game {

class ReachableTargetWalker : public ReachabilityTrigger {
    ENGINE_OBJECT(ReachableTargetWalker, ReachabilityTrigger)
public:
    // Run time.
    Ref<MoveOnSpline> walker;
    // Switched off while walking to the target.
    Ref<ScalePulse> behaviour;
    // This component switched the behaviour off.
    bool behaviourDisabled = false;

    // NullReferenceError without a GameController.
    void Start() override;
    void OnDisable() override;

    // Clear sight, reachability, range, then Apply.
    void FullCheck();
    void CheckReachability() override;
    void Apply() override;
    void OnReached();
    void OnStopped();

protected:
    Transform* RangeOrigin() const override { return transform(); }

private:
    void SendWalker();
};

}  // namespace game
