// Sound data: a WAV or Ogg Vorbis file decoded whole into memory, or samples
// made in code. Sample data is interleaved floats in -1..1; `samples` counts
// frames (samples per channel), as the engine counts them.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace audio {
struct ClipData;
struct ClipAccess;
}  // namespace audio

class AudioClip : public Object {
    ENGINE_OBJECT(AudioClip, Object)
public:
    // A silent clip owned by the current world. Throws std::invalid_argument
    // unless length, channels and frequency are all positive.
    static AudioClip* Create(std::string name, int lengthSamples, int channels, int frequency);

    int samples() const;
    int channels() const;
    int frequency() const;
    // Seconds.
    float length() const;

    // Copies data.size() floats from frame `offsetSamples` on, wrapping past
    // the end to the start. False (and an error logged) when the offset lies
    // outside the clip.
    bool GetData(std::span<float> data, int offsetSamples) const;
    // Writes into the clip the same way; a playing clip changes as it plays.
    bool SetData(std::span<const float> data, int offsetSamples);

private:
    friend struct audio::ClipAccess;
    AudioClip(std::string name, std::shared_ptr<audio::ClipData> data);

    std::shared_ptr<audio::ClipData> data_;
};

}  // namespace engine
