// One seamless music cue on three sources: an optional intro played once,
// a loop, and an optional ending played once when the cue stops, each
// scheduled on the audio clock to follow the last one's final sample.
#pragma once

#include "engine/audio/AudioSource.h"
#include "game/audio/IAudioPlayer.h"
#include "game/framework/Common.h"
#include "game/framework/IntValue.h"

namespace game {

class MusicCuePlayer : public MonoBehaviour, public IAudioPlayer {
    ENGINE_OBJECT(MusicCuePlayer, MonoBehaviour)
public:
    // The first start lies this far after the present audio-clock time.
    static constexpr double kStartDelay = 0.05;

    Ref<AudioClip> introClip;
    Ref<AudioClip> loopClip;
    Ref<AudioClip> endClip;
    bool stopImmediately = false;
    IntValue playButton{0};
    IntValue stopButton{0};
    Ref<AudioSource> loopSource;
    Ref<AudioSource> introSource;
    Ref<AudioSource> endSource;
    bool initialised = false;
    bool playing = false;

    void AssignClips();

    void Play() override;
    void Stop() override;
    bool IsActive() const override { return enabled(); }
    bool IsPlaying() const override { return playing; }
    float RemainingTime() const override;

    void Awake() override;
    void OnValidate() override;
};

}  // namespace game
