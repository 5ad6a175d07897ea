/*
 * Keeps a clip's samples in one shared interleaved block that the methods read, change and
 * describe. Both Create and the file loaders end in ClipAccess::Make, which hands the new clip to
 * the current world. Offsets arrive in frames and become float indices when multiplied by the
 * channel count.
 */
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/audio/internal/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER(AudioClip) {
    type.Property("samples", &AudioClip::samples)
        .Property("channels", &AudioClip::channels)
        .Property("frequency", &AudioClip::frequency)
        .Property("length", &AudioClip::length);
}

AudioClip::AudioClip(std::string name, std::shared_ptr<audio::ClipData> data)
    : Object(std::move(name)), data_(std::move(data)) {}

AudioClip* AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0)
        throw std::invalid_argument("AudioClip.Create '" + name + "': length " + std::to_string(lengthSamples) +
                                    ", channels " + std::to_string(channels) + " and frequency " +
                                    std::to_string(frequency) + " must all be positive");
    audio::ClipData data;
    data.channels = channels;
    data.frequency = frequency;
    data.frames = lengthSamples;
    // Widened before multiplying, so that a long clip does not overflow int; 48000 frames of 2
    // channels give 96000 zeros.
    data.samples.assign(size_t(lengthSamples) * size_t(channels), 0.0f);
    return audio::ClipAccess::Make(std::move(name), std::move(data));
}

int AudioClip::samples() const { return int(data_->frames); }
int AudioClip::channels() const { return data_->channels; }
int AudioClip::frequency() const { return data_->frequency; }
// Divided as double, so a large frame count is rounded only once, at the end; 66150 frames at
// 44100 give 1.5.
float AudioClip::length() const { return float(double(data_->frames) / data_->frequency); }

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    const audio::ClipData& d = *data_;
    // This also refuses every offset on a clip of zero frames, so the loop below never indexes an
    // empty buffer.
    if (offsetSamples < 0 || offsetSamples >= d.frames) {
        Debug::LogError("AudioClip.GetData: offset " + std::to_string(offsetSamples) + " lies outside the " +
                            std::to_string(d.frames) + " samples of the clip",
                        this);
        return false;
    }
    const size_t total = d.samples.size();
    size_t at = size_t(offsetSamples) * size_t(d.channels);
    for (float& f : data) {
        f = d.samples[at];
        // Wraps float by float, so a span longer than the clip repeats it. With 4 stereo frames
        // `total` is 8; offset 3 starts at 6 and reads 6, 7, 0, 1.
        if (++at == total) at = 0;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    audio::ClipData& d = *data_;
    if (offsetSamples < 0 || offsetSamples >= d.frames) {
        Debug::LogError("AudioClip.SetData: offset " + std::to_string(offsetSamples) + " lies outside the " +
                            std::to_string(d.frames) + " samples of the clip",
                        this);
        return false;
    }
    const size_t total = d.samples.size();
    size_t at = size_t(offsetSamples) * size_t(d.channels);
    // The audio thread may be reading these samples.
    auto guard = audio::LockCurrentMix();
    // The lock is held for the whole copy. A span longer than the clip wraps onto what it has just
    // written, so the last values stay.
    for (float f : data) {
        d.samples[at] = f;
        if (++at == total) at = 0;
    }
    return true;
}

namespace audio {

const std::shared_ptr<ClipData>& ClipAccess::Data(const AudioClip& clip) { return clip.data_; }

// Calls new directly because make_unique cannot reach the private constructor. The world adopts
// the clip, so callers get a pointer they must not delete.
AudioClip* ClipAccess::Make(std::string name, ClipData data) {
    auto clip = std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::make_shared<ClipData>(std::move(data))));
    return static_cast<AudioClip*>(World::current().Adopt(std::move(clip)));
}

}  // namespace audio

}  // namespace engine
