// What components below the walkers read of a path walker (the walker
// layer's MoveOnSpline fills it): its speed, the way it walks, where it is on
// its path, when it changes path, and where that path's hill fades out.
#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "game/framework/Common.h"

namespace game {

class IPathWalker {
public:
    virtual ~IPathWalker() = default;

    virtual float GetSpeed() const = 0;
    // +1 walking forwards along its path, -1 backwards, 0 when it has no way.
    virtual int GetDirection() const = 0;
    // 0..1 along the current path, by arc length.
    virtual float GetPathParameter() const = 0;
    // Raised after the walker moved to another path.
    virtual Event<>& SplineChangedEvent() = 0;
    // The parameter range of the current path's crossings when the path's
    // hill fades towards its ends; none otherwise (or without a path).
    virtual std::optional<Vector2> GetEdgeFadeRange() const = 0;
};

}  // namespace game
