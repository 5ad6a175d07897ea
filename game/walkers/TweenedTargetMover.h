// A tween mover that moves several objects at once, each to its own target:
// one tween per slot, and one arrival for all of them once the move's
// duration has passed.
#pragma once

#include <memory>
#include <vector>

#include "game/walkers/TweenMover.h"

namespace game {

class TweenedTargetMover : public TweenMover {
    ENGINE_OBJECT(TweenedTargetMover, TweenMover)
public:
    TweenedTargetMover() = default;

    // Slot i moves movedObjects[i] to targets[i]; the two are as long.
    std::vector<Ref<Transform>> movedObjects;
    std::vector<Ref<Transform>> targets;
    // One live tween per slot.
    std::vector<std::shared_ptr<TweenBase>> tweens;
    int currentSlot = 0;

    // Warns of arrays of different lengths.
    void Init() override;
    // Moves every slot and arrives once, after the move's duration; false,
    // with a warning, when the arrays differ in length.
    bool MoveToTarget() override;
    using TweenMover::MoveTo;
    // Moves the current slot's object: false when it is already there. No
    // started event, no finished callback, the duration stays.
    bool MoveTo(const Vector3& point) override;
    // Ends every slot's tween and the arrival still to come.
    void Stop() override;

    void Start() override;
    void OnDestroy() override;

private:
    bool SameLengths() const;
    void DropSlotTweens();
};

}  // namespace game
