// What the creature animation asks of the component that owns it (the path
// walker, on the animator's object): found by component lookup on that
// object. The walker layer extends it with the rest of its motion.
#pragma once

namespace game {

class IAnimationOwner {
public:
    virtual ~IAnimationOwner() = default;

    virtual bool IsWalking() const = 0;
    // Halted or paused.
    virtual bool IsHalted() const = 0;
    virtual void SetHalted(bool halted) = 0;
    // The path's slope in degrees, signed by the walking direction.
    virtual float GetFacingAngle() const = 0;
    // The animation's cue that the leap may start.
    virtual void SmoothSwitch() = 0;
};

}  // namespace game
