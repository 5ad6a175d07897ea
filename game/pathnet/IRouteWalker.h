// What the route finder needs of the walker it plans for, beyond its place on
// a spline: the switch settings that smoothing reads. The path walker of the
// walker layer implements it, so the path network never depends on that
// layer.
#pragma once

namespace game {

class IRouteWalker {
public:
    virtual ~IRouteWalker() = default;

    // Smooth switches are on: the switch-speed and jump-distance ranges are
    // both set.
    virtual bool IsSmoothSwitchEnabled() const = 0;
    // One of the three smooth-switch depth thresholds (index 0 to 2).
    virtual float GetSmoothSwitchThreshold(int index) const = 0;
    virtual float GetSwitchSpeed(float depth) const = 0;
    virtual float GetSwitchJumpDistance(float depth) const = 0;
    // Metres by which the last waypoint keeps off the ends of its range.
    virtual float SwitchOvershoot() const = 0;
};

}  // namespace game
