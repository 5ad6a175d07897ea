// Plays its object's sound when a video reaches a given second, also after
// the video looped past it.
#pragma once

#include "engine/audio/AudioSource.h"
#include "game/audio/VideoPlayback.h"
#include "game/framework/Common.h"

namespace game {

class VideoTimeSoundTrigger : public MonoBehaviour {
    ENGINE_OBJECT(VideoTimeSoundTrigger, MonoBehaviour)
public:
    // A component that is a VideoPlayback.
    Ref<Component> video;
    float triggerTime = 0;
    float lastTime = 0;

    void Update() override;
};

}  // namespace game
