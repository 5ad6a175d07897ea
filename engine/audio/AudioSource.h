// Plays clips into the mix: the source's own clip (Play, PlayScheduled, with
// sample-accurate scheduled starts and ends) and any number of overlapping
// one-shots, through its mixer group.
//
// Rules kept from the engine this mirrors:
// - Play and PlayScheduled restart the clip, from the position that `time` or
//   `timeSamples` was given while stopped (else from the start); a loop
//   repeats from the clip's start.
// - isPlaying is true from Play (or PlayScheduled, while the start waits)
//   until the clip ends, Stop, or Pause; one-shots count too. Stop also ends
//   the one-shots and cancels a waiting start.
// - A source that is disabled or whose object is inactive does not play (a
//   warning says so); disabling stops it, and enabling with playOnAwake plays.
// - Setting another clip stops the playing one.
// - Changes to volume, pitch, pan, loop and the 3-D settings reach the mix at
//   the next frame.
//
// Mixing rules of this engine:
// - Pitch resamples (linear interpolation) together with the clip's own
//   frequency; pitch 0 or below holds the clip silent (no reverse play).
// - Pan is a balance: the centre passes both sides unchanged.
// - 3-D: the distance to the first live AudioListener (the world origin when
//   there is none) attenuates by rolloffMode; Logarithmic is
//   minDistance / distance, held beyond maxDistance; Linear falls from 1 at
//   minDistance to 0 at maxDistance; Custom evaluates the CustomRolloff curve
//   at distance / maxDistance. The side of the listener pans. spatialBlend
//   (or the SpatialBlend curve over distance / maxDistance, when it has keys)
//   blends between the 2-D and the 3-D result.
// - Kept for scenes without effect on the mix: priority (every voice is
//   mixed), dopplerLevel, spread, reverbZoneMix and their curves.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Ref.h"
#include "engine/core/Serializer.h"
#include "engine/core/math/AnimationCurve.h"

namespace engine {

namespace audio {
struct Channel;
struct ChannelParams;
struct ListenerPose;
class WorldAudio;
}  // namespace audio

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };
enum class AudioSourceCurveType { CustomRolloff = 0, SpatialBlend = 1, ReverbZoneMix = 2, Spread = 3 };

class AudioSource : public Behaviour {
    ENGINE_OBJECT(AudioSource, Behaviour)
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* clip() const { return clip_.get(); }
    void set_clip(AudioClip* value);
    AudioMixerGroup* outputAudioMixerGroup() const { return outputAudioMixerGroup_.get(); }
    void set_outputAudioMixerGroup(AudioMixerGroup* value) { outputAudioMixerGroup_ = Ref(value); }

    float volume() const { return volume_; }
    void set_volume(float value);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void set_pitch(float value);  // clamped to -3..3
    bool loop() const { return loop_; }
    void set_loop(bool value) { loop_ = value; }
    bool mute() const { return mute_; }
    void set_mute(bool value) { mute_ = value; }
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool value) { playOnAwake_ = value; }
    int priority() const { return priority_; }
    void set_priority(int value);  // clamped to 0..256
    float panStereo() const { return panStereo_; }
    void set_panStereo(float value);  // clamped to -1..1
    float spatialBlend() const { return spatialBlend_; }
    void set_spatialBlend(float value);  // clamped to 0..1
    float reverbZoneMix() const { return reverbZoneMix_; }
    void set_reverbZoneMix(float value);  // clamped to 0..1.1
    float dopplerLevel() const { return dopplerLevel_; }
    void set_dopplerLevel(float value);  // clamped to 0..5
    float spread() const { return spread_; }
    void set_spread(float value);  // clamped to 0..360
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void set_rolloffMode(AudioRolloffMode value) { rolloffMode_ = value; }
    float minDistance() const { return minDistance_; }
    void set_minDistance(float value);  // at least 0
    float maxDistance() const { return maxDistance_; }
    void set_maxDistance(float value);  // at least 0
    bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
    void set_ignoreListenerVolume(bool value) { ignoreListenerVolume_ = value; }
    bool ignoreListenerPause() const { return ignoreListenerPause_; }
    void set_ignoreListenerPause(bool value) { ignoreListenerPause_ = value; }

    AnimationCurve GetCustomCurve(AudioSourceCurveType type) const;
    void SetCustomCurve(AudioSourceCurveType type, const AnimationCurve& curve);

    bool isPlaying() const;
    // The position in the clip, in seconds and in frames. Set while playing
    // to seek; set while stopped to choose where the next start begins.
    float time() const;
    void set_time(float seconds);
    int timeSamples() const;
    void set_timeSamples(int frames);

    void Play();
    void PlayDelayed(float delay);
    // Starts at `time` on the audio clock (AudioSettings::dspTime), exactly at
    // its output sample; at once when that time has passed.
    void PlayScheduled(double time);
    // Moves the start of a scheduled clip that has not begun yet.
    void SetScheduledStartTime(double time);
    // Stops the clip at `time` on the audio clock, exactly at its sample.
    void SetScheduledEndTime(double time);
    void PlayOneShot(AudioClip* clip);
    void PlayOneShot(AudioClip* clip, float volumeScale);
    void Stop();
    void Pause();
    void UnPause();

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;

    // Serialised; protected so that code goes through the accessors.
    Ref<AudioClip> clip_;
    Ref<AudioMixerGroup> outputAudioMixerGroup_;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool loop_ = false;
    int priority_ = 128;
    float volume_ = 1;
    float pitch_ = 1;
    float panStereo_ = 0;
    float spatialBlend_ = 0;
    float reverbZoneMix_ = 1;
    float dopplerLevel_ = 1;
    float spread_ = 0;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AnimationCurve rolloffCustomCurve_;
    AnimationCurve spatialBlendCustomCurve_;
    AnimationCurve reverbZoneMixCustomCurve_;
    AnimationCurve spreadCustomCurve_;
    bool ignoreListenerVolume_ = false;
    bool ignoreListenerPause_ = false;

private:
    friend class audio::WorldAudio;
    // The mix settings of the channel for the listener's pose.
    audio::ChannelParams MixParams(const audio::ListenerPose& listener) const;
    // Makes the channel on first use; false (with a warning) when the source
    // may not play.
    bool Prepare(const char* operation);
    // Starts the clip at `startFrame` on the audio clock.
    void Start(int64_t startFrame);
    // Seeks the playing clip, or sets where the next start begins.
    void SetPosition(double frames);
    AnimationCurve& Curve(AudioSourceCurveType type);

    // The mix of the world the source plays in, from its first use on.
    audio::WorldAudio* audio_ = nullptr;
    std::shared_ptr<audio::Channel> channel_;
    // Where the next start begins, in clip frames, while stopped.
    double startPosition_ = 0;
};

}  // namespace engine

ENGINE_ENUM(engine::AudioRolloffMode, {"Logarithmic", int64_t(engine::AudioRolloffMode::Logarithmic)},
            {"Linear", int64_t(engine::AudioRolloffMode::Linear)},
            {"Custom", int64_t(engine::AudioRolloffMode::Custom)})
ENGINE_ENUM(engine::AudioSourceCurveType, {"CustomRolloff", int64_t(engine::AudioSourceCurveType::CustomRolloff)},
            {"SpatialBlend", int64_t(engine::AudioSourceCurveType::SpatialBlend)},
            {"ReverbZoneMix", int64_t(engine::AudioSourceCurveType::ReverbZoneMix)},
            {"Spread", int64_t(engine::AudioSourceCurveType::Spread)})
