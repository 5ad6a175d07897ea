// An animator state behaviour that places the animated object's
// spline-attached object at its parameter and offset again, on the state
// callbacks its flags name (an animation that moved it off its place).
#pragma once

#include "game/animation/AnimatorStateBehaviour.h"
#include "game/framework/Common.h"

namespace game {

class SplineAttachedObject;

class SplineAttachedStateUpdater : public ComponentStateBehaviour {
    ENGINE_OBJECT(SplineAttachedStateUpdater, ComponentStateBehaviour)
public:
    // The animator object's, taken whenever the animator changes.
    Ref<SplineAttachedObject> attached;

    void OnAnimatorChanged() override;
    // Nothing without a spline-attached object.
    void Execute() override;
};

}  // namespace game
