// A mixer asset (`*.mixer.json`): a tree of groups with volumes in dB, and
// exposed parameters that name a group's volume or pitch:
//     {"groups": [{"name": "Master"},
//                 {"name": "Music", "parent": "Master", "volume": -6}],
//      "exposedParameters": {"MusicVolume": {"group": "Music", "property": "volume"}}}
// Exactly one group has no parent: the root. Volumes lie in -80..20 dB, and
// -80 dB is silence; pitch is a speed factor (1 normal) in 0..10.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class AudioMixer : public Object {
    ENGINE_OBJECT(AudioMixer, Object)
public:
    ~AudioMixer() override;

    // Reads a mixer file into a new mixer owned by the current world; null
    // with `error` set when the file cannot be used. Smaller problems (a bad
    // group or parameter) are logged with the file and place, and skipped.
    static AudioMixer* Load(const std::filesystem::path& file, std::string& error);

    // Groups whose path holds `subPath` as whole names ("Music" or
    // "Master/Music" find Master/Music and the groups below it), root first,
    // parents before children; every group for an empty path.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;

    // Exposed parameters. False when the mixer exposes no such name, and a
    // read then leaves `value` alone.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Returns the parameter to the value the file gives.
    bool ClearFloat(std::string_view name);

    AudioMixerGroup* rootGroup() const { return groups_.empty() ? nullptr : groups_.front().get(); }

private:
    enum class Property { Volume, Pitch };
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
        Property property;
    };

    AudioMixer() = default;
    const Exposed* Find(std::string_view name) const;
    void Apply(AudioMixerGroup& group, Property property, float value);

    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;  // root first, parents before children
    std::vector<Exposed> exposed_;
};

}  // namespace engine
