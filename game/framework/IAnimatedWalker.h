// What a walker tells its animation about its motion beyond the animation
// owner's part (IAnimationOwner). The path walker implements it; it sits in
// the framework so that the creature animator below the walkers can read it.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/Common.h"
#include "game/framework/IAnimationOwner.h"

namespace game {

class IAnimatedWalker : public IAnimationOwner {
public:
    // A leap between splines is running.
    virtual bool IsSwitching() const = 0;
    // The sign of the leap's depth change.
    virtual float GetSwitchDirection() const = 0;
    // The size of the current leap, 0..1.
    virtual float GetSwitchSize() const = 0;
    // A second, shorter action is running, and the value that goes with it.
    virtual bool IsActing() const = 0;
    virtual float GetActionValue() const = 0;
    // The walker may turn on the spot now.
    virtual bool CanTurn() const = 0;
    // +1, -1 or 0 along the route.
    virtual int GetDirection() const = 0;
    virtual void AddCantReachListener(const Action<>& listener) = 0;
    // Told of every obstacle the walker touches.
    virtual void SetObstacleCallback(Action<Collider*> callback) = 0;
};

}  // namespace game
