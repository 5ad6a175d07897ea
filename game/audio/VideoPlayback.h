// What the sound components need of a video player: whether it plays and
// where it is. The video component fills it.
#pragma once

namespace game {

class VideoPlayback {
public:
    virtual ~VideoPlayback() = default;
    virtual bool IsPlaying() const = 0;
    // Seconds into the video.
    virtual double PositionSeconds() const = 0;
};

}  // namespace game
