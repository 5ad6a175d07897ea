// Makes a spline node of one hill move with a handle of another hill: by the
// handle's movement scaled by a factor, or along a line by the handle's
// height. Reshaping one hill thereby reshapes the hill attached to it. The
// draggable hill reads the follower's target to pass grabs on to it.
//
// Two handles may follow each other; a follow step that arrives while the
// follower's own step runs (its own moved event coming back round) is
// ignored, so the pair never recurses.
#pragma once

#include "game/framework/Common.h"

namespace game {

class BoundsLimits;
class DraggableSpline;

class OffsetFollower : public MonoBehaviour {
    ENGINE_OBJECT(OffsetFollower, MonoBehaviour)
public:
    // The followed handle's limits.
    Ref<BoundsLimits> target;
    // Non-zero: follow the handle's movement scaled by this; zero: move
    // along the line by the handle's height.
    float followFactor = 0.0f;
    // Far end of the line, local space.
    Vector3 endLocalPosition;
    // Add the own local position at start to endLocalPosition.
    bool endIsRelative = false;
    // Run the line from the top of the handle's limits to the bottom.
    bool invertRange = true;
    Vector3 startLocalPosition;
    float rangeFrom = 0.0f;
    float rangeTo = 0.0f;
    Vector3 targetStart;
    Vector3 ownStart;
    Ref<BoundsLimits> ownLimits;

    // The hill that owns the followed handle.
    DraggableSpline* TargetComponent() const { return targetComponent_.get(); }

    // Runs whenever the followed handle moves.
    void FollowStep();

    void Start() override;

private:
    Ref<DraggableSpline> targetComponent_;
    bool following_ = false;
};

}  // namespace game
