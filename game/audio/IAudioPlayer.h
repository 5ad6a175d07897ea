// The game's own sound components, as the player adapter drives them.
#pragma once

namespace game {

class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // The component is enabled.
    virtual bool IsActive() const = 0;
    virtual bool IsPlaying() const = 0;
    // Seconds still to play; 0 when silent.
    virtual float RemainingTime() const = 0;
};

}  // namespace game
