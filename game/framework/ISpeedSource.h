// Anything on the player's object that reports a speed the camera's field
// of view follows, ahead of the walker's own speed.
#pragma once

namespace game {

class ISpeedSource {
public:
    virtual ~ISpeedSource() = default;

    virtual float GetSpeed() const = 0;
};

}  // namespace game
