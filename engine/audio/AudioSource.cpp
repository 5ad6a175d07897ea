/*
 * Drives one channel of the world's software mixer from a component's fields. The channel is made
 * on the first play, and each play call puts a snapshot of the settings from MixParams into it
 * along with a voice: one main voice for clip_, and one-shots beside it. The channel is shared
 * with the mixer, so its contents are touched only under the audio lock. While there is no main
 * voice, startPosition_ holds the position that the next play begins from.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/internal/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER(AudioSource) {
    // The serialised members are protected; a derived view may name them.
    struct Fields : AudioSource {
        // The pointers are written through Fields because C++ refuses a protected member named
        // through the base class, even inside a derived one. The ranges repeat the limits of the
        // setters below, so the two must be changed together.
        static void Describe(TypeBuilder<AudioSource>& type) {
            type.Field("clip", &Fields::clip_)
                .Tooltip("The clip that Play starts")
                .Field("outputAudioMixerGroup", &Fields::outputAudioMixerGroup_)
                .Tooltip("The mixer group the sound goes through; none for straight to the output")
                .Field("mute", &Fields::mute_)
                .Field("playOnAwake", &Fields::playOnAwake_)
                .Tooltip("Play when the source is enabled")
                .Field("loop", &Fields::loop_)
                .Field("priority", &Fields::priority_)
                .Range(0, 256)
                .Field("volume", &Fields::volume_)
                .Range(0, 1)
                .Field("pitch", &Fields::pitch_)
                .Range(-3, 3)
                .Field("panStereo", &Fields::panStereo_)
                .Range(-1, 1)
                .Field("spatialBlend", &Fields::spatialBlend_)
                .Range(0, 1)
                .Tooltip("0 plays the sound as 2-D, 1 fully in 3-D")
                .Field("reverbZoneMix", &Fields::reverbZoneMix_)
                .Range(0, 1.1f)
                .Field("dopplerLevel", &Fields::dopplerLevel_)
                .Header("3D Sound Settings")
                .Range(0, 5)
                .Field("spread", &Fields::spread_)
                .Range(0, 360)
                .Field("rolloffMode", &Fields::rolloffMode_)
                .Field("minDistance", &Fields::minDistance_)
                .Tooltip("Within this distance the sound is at full volume")
                .Field("maxDistance", &Fields::maxDistance_)
                .Tooltip("Logarithmic rolloff stops attenuating here; linear reaches silence")
                .Field("rolloffCustomCurve", &Fields::rolloffCustomCurve_)
                .Tooltip("Volume over distance / maxDistance, for the Custom rolloff")
                .Field("spatialBlendCustomCurve", &Fields::spatialBlendCustomCurve_)
                .Tooltip("Spatial blend over distance / maxDistance; used when it has keys")
                .Field("reverbZoneMixCustomCurve", &Fields::reverbZoneMixCustomCurve_)
                .Field("spreadCustomCurve", &Fields::spreadCustomCurve_)
                .Field("ignoreListenerVolume", &Fields::ignoreListenerVolume_)
                .Field("ignoreListenerPause", &Fields::ignoreListenerPause_)
                .Property("isPlaying", &AudioSource::isPlaying)
                .Property("time", &AudioSource::time, &AudioSource::set_time)
                .Property("timeSamples", &AudioSource::timeSamples, &AudioSource::set_timeSamples)
                .Method("Play", &AudioSource::Play)
                .Method("PlayDelayed", &AudioSource::PlayDelayed)
                .Method("PlayScheduled", &AudioSource::PlayScheduled)
                .Method("SetScheduledStartTime", &AudioSource::SetScheduledStartTime)
                .Method("SetScheduledEndTime", &AudioSource::SetScheduledEndTime)
                .Method("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*)>(&AudioSource::PlayOneShot))
                .Method("Stop", &AudioSource::Stop)
                .Method("Pause", &AudioSource::Pause)
                .Method("UnPause", &AudioSource::UnPause);
        }
    };
    Fields::Describe(type);
}

namespace {

// NaN would poison the whole mix, so it reads as the fallback.
float Sane(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}  // namespace

// The default custom rolloff falls from full volume at the source to silence at maxDistance.
AudioSource::AudioSource() : rolloffCustomCurve_(AnimationCurve::Linear(0, 1, 1, 0)) {}

AudioSource::~AudioSource() {
    // A source torn down without its destroy hook (a prefab asset's) still
    // leaves the mix.
    if (channel_) audio_->Detach(this, channel_.get());
}

void AudioSource::set_clip(AudioClip* value) {
    if (clip_.get() == value) return;
    if (channel_) {
        auto guard = audio_->Lock();
        // Only the main voice ends; one-shots are left in the channel. The scheduled end goes with
        // the old clip.
        channel_->hasMain = false;
        channel_->main.position = 0;
        channel_->endSample = audio::kNever;
    }
    startPosition_ = 0;
    clip_ = Ref(value);
}

void AudioSource::set_volume(float value) { volume_ = std::clamp(value, 0.0f, 1.0f); }
void AudioSource::set_pitch(float value) { pitch_ = std::clamp(value, -3.0f, 3.0f); }
void AudioSource::set_priority(int value) { priority_ = std::clamp(value, 0, 256); }
void AudioSource::set_panStereo(float value) { panStereo_ = std::clamp(value, -1.0f, 1.0f); }
void AudioSource::set_spatialBlend(float value) { spatialBlend_ = std::clamp(value, 0.0f, 1.0f); }
void AudioSource::set_reverbZoneMix(float value) { reverbZoneMix_ = std::clamp(value, 0.0f, 1.1f); }
void AudioSource::set_dopplerLevel(float value) { dopplerLevel_ = std::clamp(value, 0.0f, 5.0f); }
void AudioSource::set_spread(float value) { spread_ = std::clamp(value, 0.0f, 360.0f); }
void AudioSource::set_minDistance(float value) { minDistance_ = std::max(value, 0.0f); }
void AudioSource::set_maxDistance(float value) { maxDistance_ = std::max(value, 0.0f); }

AnimationCurve& AudioSource::Curve(AudioSourceCurveType type) {
    switch (type) {
        case AudioSourceCurveType::SpatialBlend:
            return spatialBlendCustomCurve_;
        case AudioSourceCurveType::ReverbZoneMix:
            return reverbZoneMixCustomCurve_;
        case AudioSourceCurveType::Spread:
            return spreadCustomCurve_;
        case AudioSourceCurveType::CustomRolloff:
            break;
    }
    return rolloffCustomCurve_;
}

AnimationCurve AudioSource::GetCustomCurve(AudioSourceCurveType type) const {
    // The cast lets both accessors share Curve. The caller gets a copy, so edits to it need
    // SetCustomCurve.
    return const_cast<AudioSource*>(this)->Curve(type);
}

void AudioSource::SetCustomCurve(AudioSourceCurveType type, const AnimationCurve& curve) { Curve(type) = curve; }

bool AudioSource::isPlaying() const {
    if (!channel_) return false;
    auto guard = audio_->Lock();
    return !channel_->paused && channel_->sounding();
}

// Reads the main voice if there is one, else the place where the next play will begin. At 44100
// frames a second, position 88200 reads as 2 seconds.
float AudioSource::time() const {
    if (channel_) {
        auto guard = audio_->Lock();
        if (channel_->hasMain) return float(channel_->main.position / channel_->main.clip->frequency);
    }
    const AudioClip* c = clip_.get();
    return c ? float(startPosition_ / c->frequency()) : 0.0f;
}

void AudioSource::set_time(float seconds) {
    if (const AudioClip* c = clip_.get()) SetPosition(double(seconds) * c->frequency());
}

int AudioSource::timeSamples() const {
    if (channel_) {
        auto guard = audio_->Lock();
        if (channel_->hasMain) return int(channel_->main.position);
    }
    return int(startPosition_);
}

void AudioSource::set_timeSamples(int frames) { SetPosition(double(frames)); }

void AudioSource::SetPosition(double frames) {
    const AudioClip* c = clip_.get();
    if (!c) return;
    // The last frame is the furthest position: in a clip of 1000 frames, 5000 becomes 999.
    const double position = std::isnan(frames) ? 0.0 : std::clamp(frames, 0.0, double(c->samples() - 1));
    // A live main voice jumps at once and startPosition_ stays as it is; otherwise the position
    // waits for Start.
    if (channel_) {
        auto guard = audio_->Lock();
        if (channel_->hasMain) {
            channel_->main.position = position;
            return;
        }
    }
    startPosition_ = position;
}

// A play call must pass this before it uses channel_ or audio_. The two are set together, so
// having a channel means that audio_ is set. The channel is kept through Stop and disabling until
// the source is destroyed.
bool AudioSource::Prepare(const char* operation) {
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !enabled()) {
        Debug::LogWarning(std::string("cannot ") + operation + " a disabled audio source", this);
        return false;
    }
    if (!channel_) {
        audio_ = &audio::WorldAudio::Of(World::current());
        channel_ = audio_->Attach(this);
    }
    return true;
}

// Needs a clip and a true result from Prepare. Replaces the main voice, so playing again restarts
// the sound, while one-shots are left alone.
void AudioSource::Start(int64_t startFrame) {
    const std::shared_ptr<audio::ClipData>& data = audio::ClipAccess::Data(*clip_);
    audio::ChannelParams params = MixParams(audio_->Listener());
    // The waiting position is used up here: after set_time(2) on an idle source, the first play
    // begins at 2 seconds and the following one at 0. A clip with no frames gives 0 rather than
    // -1.
    const double position = std::min(startPosition_, double(std::max<int64_t>(data->frames - 1, 0)));
    startPosition_ = 0;
    auto guard = audio_->Lock();
    audio::Channel& c = *channel_;
    c.params = std::move(params);
    c.paused = false;
    c.hasMain = true;
    c.main.clip = data;
    c.main.position = position;
    // The clock is read under the lock, together with the write of the voice. A start in the past
    // becomes now: with the clock at 48000, a startFrame of 24000 gives 48000.
    c.main.startSample = std::max(startFrame, audio_->mixer().clock());
    c.main.volumeScale = 1;
    // Clears an end set for the previous play, so SetScheduledEndTime has to come after the play
    // call.
    c.endSample = audio::kNever;
}

void AudioSource::Play() {
    if (!clip_ || !Prepare("play")) return;
    Start(0);
}

// A negative delay gives a time already past, which Start turns into now.
void AudioSource::PlayDelayed(float delay) { PlayScheduled(AudioSettings::dspTime() + double(delay)); }

void AudioSource::PlayScheduled(double time) {
    if (!clip_ || !Prepare("play")) return;
    Start(audio::SoftwareMixer::FrameAt(time));
}

void AudioSource::SetScheduledStartTime(double time) {
    if (!channel_) return;
    auto guard = audio_->Lock();
    audio::Channel& c = *channel_;
    const int64_t now = audio_->mixer().clock();
    // Only a voice that has not begun can be moved, and no earlier than the current frame.
    if (c.hasMain && c.main.startSample > now) c.main.startSample = std::max(audio::SoftwareMixer::FrameAt(time), now);
}

void AudioSource::SetScheduledEndTime(double time) {
    if (!channel_) return;
    auto guard = audio_->Lock();
    if (channel_->hasMain) channel_->endSample = audio::SoftwareMixer::FrameAt(time);
}

void AudioSource::PlayOneShot(AudioClip* clip) { PlayOneShot(clip, 1.0f); }

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!IsAlive(clip)) {
        Debug::LogWarning("PlayOneShot was called with no clip", this);
        return;
    }
    if (!Prepare("play")) return;
    audio::ChannelParams params = MixParams(audio_->Listener());
    audio::Voice voice;
    voice.clip = audio::ClipAccess::Data(*clip);
    voice.volumeScale = Sane(volumeScale, 0.0f, INFINITY, 0.0f);
    auto guard = audio_->Lock();
    voice.startSample = audio_->mixer().clock();
    // The snapshot serves the whole channel, so a main voice already playing takes the new
    // settings too. Unlike Start, this leaves a pause on.
    channel_->params = std::move(params);
    channel_->oneShots.push_back(std::move(voice));
}

void AudioSource::Stop() {
    startPosition_ = 0;
    if (!channel_) return;
    auto guard = audio_->Lock();
    channel_->Clear();
}

// A source that has never played has no channel to pause. Start lifts an earlier pause.
void AudioSource::Pause() {
    if (!channel_) return;
    auto guard = audio_->Lock();
    channel_->paused = true;
}

void AudioSource::UnPause() {
    if (!channel_) return;
    auto guard = audio_->Lock();
    channel_->paused = false;
}

// Runs at each enable, and disabling stopped the sound, so a re-enabled source starts its clip
// from the beginning.
void AudioSource::OnEngineEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnEngineDisable() { Stop(); }

void AudioSource::OnEngineDestroy() {
    if (!channel_) return;
    audio_->Detach(this, channel_.get());
    channel_.reset();
}

// The result is a snapshot: later changes to the fields, the transform or the listener reach the
// channel only when new params are put in it.
audio::ChannelParams AudioSource::MixParams(const audio::ListenerPose& listener) const {
    audio::ChannelParams p;
    float gain = mute_ ? 0.0f : Sane(volume_, 0.0f, 1.0f, 0.0f);
    if (!ignoreListenerVolume_) gain *= listener.volume;
    float pan = Sane(panStereo_, -1.0f, 1.0f, 0.0f);
    const bool blendCurve = spatialBlendCustomCurve_.length() > 0;
    float blend = Sane(spatialBlend_, 0.0f, 1.0f, 0.0f);
    // A blend curve can make a source 3-D whose plain blend is 0, so the curve alone is enough to
    // enter.
    if (blend > 0.0f || blendCurve) {
        const Vector3 offset = transform()->position() - listener.position;
        const float distance = offset.magnitude();
        const float minD = std::max(minDistance_, 0.0f);
        const float maxD = std::max(maxDistance_, 0.0f);
        const float normalized = maxD > 0.0f ? distance / maxD : 1.0f;
        if (blendCurve) blend = Sane(spatialBlendCustomCurve_.Evaluate(normalized), 0.0f, 1.0f, 0.0f);
        float attenuation = 1.0f;
        switch (rolloffMode_) {
            case AudioRolloffMode::Logarithmic: {
                // With minD 1 and maxD 500, a distance of 10 gives 0.1, and from 500 on it stays
                // at 0.002. Testing d against minD first also means that a distance of 0 never
                // becomes the divisor.
                const float d = std::min(distance, maxD);
                attenuation = d <= minD ? 1.0f : minD / d;
                break;
            }
            case AudioRolloffMode::Linear:
                // With minD 1 and maxD 11, a distance of 6 gives 0.5. The last case is reached
                // only between the two, so its divisor is above zero.
                attenuation = distance <= minD   ? 1.0f
                              : distance >= maxD ? 0.0f
                                                 : 1.0f - (distance - minD) / (maxD - minD);
                break;
            case AudioRolloffMode::Custom:
                attenuation = Sane(rolloffCustomCurve_.Evaluate(normalized), 0.0f, INFINITY, 0.0f);
                break;
        }
        // Turned into the listener's own axes, x over the distance runs from -1 to 1 with the side
        // the source lies on. At the listener itself it is 0, which avoids a division by zero.
        const Vector3 local = Quaternion::Inverse(listener.rotation) * offset;
        const float side = distance > 0.0f ? std::clamp(local.x / distance, -1.0f, 1.0f) : 0.0f;
        // Both lines move from the 2-D value to the 3-D one by blend: an attenuation of 0.1 at
        // blend 0.5 gives a factor of 0.55. At blend 1 the side replaces panStereo altogether.
        gain *= 1.0f + (attenuation - 1.0f) * blend;
        pan += (side - pan) * blend;
    }
    p.gain = gain;
    p.pan = pan;
    // The stored range reaches down to -3, but the mixer is given 0 for a negative pitch.
    p.pitch = Sane(pitch_, 0.0f, 3.0f, 0.0f);
    p.loop = loop_;
    p.followsListenerPause = !ignoreListenerPause_;
    if (const AudioMixerGroup* g = outputAudioMixerGroup_.get()) p.group = audio::GroupAccess::State(*g);
    return p;
}

}  // namespace engine
