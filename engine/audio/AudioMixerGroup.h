// One group of an AudioMixer: the sources routed to it share its volume and
// pitch, and those of every group above it.
//
// A field that refers to a group names its mixer and the group:
//     {"asset": "audio/main.mixer.json", "group": "Music"}
// Without "group" it is the mixer's root group.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AudioMixer;

namespace audio {
struct GroupState;
struct GroupAccess;
}  // namespace audio

class AudioMixerGroup : public Object {
    ENGINE_OBJECT(AudioMixerGroup, Object)
public:
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    // The names from the root down, joined by '/': "Master/Music".
    const std::string& path() const { return path_; }

private:
    friend class AudioMixer;
    friend struct audio::GroupAccess;
    AudioMixerGroup(std::string name, AudioMixer* mixer);

    AudioMixer* mixer_;
    AudioMixerGroup* parent_ = nullptr;
    std::string path_;
    float authoredVolume_ = 0;  // dB
    float authoredPitch_ = 1;
    float volume_ = 0;
    float pitch_ = 1;
    std::shared_ptr<audio::GroupState> state_;
};

template <>
struct Serializer<Ref<AudioMixerGroup>> {
    static std::string Name() { return "AudioMixerGroup"; }
    static Value ToValue(const Ref<AudioMixerGroup>& group, SerializeContext& c);
    static void FromValue(const Value& v, Ref<AudioMixerGroup>& out, SerializeContext& c);
};

}  // namespace engine
