#include "game/audio/VideoTimeSoundTrigger.h"

#include "engine/core/TypeBuilder.h"
#include "game/audio/AnimationEventAudio.h"
#include "game/framework/GameUtil.h"

namespace game {

// Time running backwards means the video looped: the trigger second was
// passed when it lies outside the range jumped over.
void VideoTimeSoundTrigger::Update() {
    const auto* playback = dynamic_cast<const VideoPlayback*>(video.get());
    if (!playback || !playback->IsPlaying()) return;
    const float t = float(playback->PositionSeconds());
    const bool wrapped = t < lastTime;
    const bool between = GameUtil::IsBetween(triggerTime, lastTime, t);
    if (wrapped != between && lastTime != triggerTime) AnimationEventAudio::PlayOn(gameObject(), false);
    lastTime = t;
}

ENGINE_REGISTER(VideoTimeSoundTrigger) {
    type.Require<AudioSource>()
        .Field("video", &VideoTimeSoundTrigger::video)
        .Field("triggerTime", &VideoTimeSoundTrigger::triggerTime)
        .Field("lastTime", &VideoTimeSoundTrigger::lastTime)
        .RuntimeState();
}

}  // namespace game
