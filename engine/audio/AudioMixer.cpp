/*
 * Turns a mixer file into a tree of groups and lets callers change the exposed volumes and pitches
 * by name. Load parses the JSON, checks the group entries, links them to their parents and only
 * then builds the groups from the root down. Each group's decibels and pitch are kept beside a
 * GroupState, the copy that the audio thread reads, so a change after loading goes through Apply,
 * which holds the mix lock. A loader registered at start-up brings Load to files ending in
 * .mixer.json.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/audio/internal/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"

namespace engine {

ENGINE_REGISTER(AudioMixer) {}

namespace {

constexpr float kSilence = -80.0f;
constexpr float kLoudest = 20.0f;
constexpr float kMaxPitch = 10.0f;

// A factor of ten for every 20 dB: -6 dB gives about 0.501 and 20 dB gives 10. At kSilence the
// formula would still leave 0.0001, so that end is made a true zero.
float Gain(float decibels) { return decibels <= kSilence ? 0.0f : std::pow(10.0f, decibels / 20.0f); }

// Drops empty names, so "/Master//Music/" gives Master and Music, and an empty path gives no
// parts. The views point into the caller's characters and must not outlive them.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        if (end > at) parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// A group as the file gives it.
struct GroupEntry {
    std::string name;
    std::string parent;
    // Position in the file's list, such as groups[2], for messages. It can differ from the index
    // among the entries once a group is skipped.
    std::string place;
    float volume = 0;
    float pitch = 1;
    int parentIndex = -1;
};

std::optional<float> NumberMember(const Value& group, const char* key, const std::string& place,
                                  const std::string& file) {
    const Value* v = group.Find(key);
    if (!v) return std::nullopt;
    if (!v->isNumber()) {
        Debug::LogError(file + ": " + place + "." + key + ": must be a number, not " + v->kindName());
        return std::nullopt;
    }
    return float(v->asDouble());
}

// The entries of the "groups" list that can be used, each problem reported.
std::vector<GroupEntry> ReadGroups(const Value::Array& list, const std::string& file) {
    std::vector<GroupEntry> entries;
    for (size_t i = 0; i < list.size(); ++i) {
        const Value& g = list[i];
        GroupEntry e;
        e.place = "groups[" + std::to_string(i) + "]";
        auto report = [&](const std::string& what) { Debug::LogError(file + ": " + e.place + ": " + what); };
        // Find is asked only of an object; an entry of another kind counts as nameless and is
        // skipped.
        const Value* name = g.kind() == Value::Kind::Members ? g.Find("name") : nullptr;
        if (!name || name->kind() != Value::Kind::String || name->asString().empty()) {
            report("a group needs a \"name\"; skipped");
            continue;
        }
        e.name = name->asString();
        // Names must be unique, because parents and exposed parameters look groups up by name
        // alone. The first one stays.
        if (std::any_of(entries.begin(), entries.end(), [&](const GroupEntry& o) { return o.name == e.name; })) {
            report("a second group named '" + e.name + "'; skipped");
            continue;
        }
        if (const Value* parent = g.Find("parent"); parent && !parent->isNull()) {
            // Skipped rather than read as having no parent, which would make it a second root and
            // cause Load to reject the file.
            if (parent->kind() != Value::Kind::String) {
                report("\"parent\" must be a group name; skipped");
                continue;
            }
            e.parent = parent->asString();
        }
        // A volume of -100 is held at -80, which Gain turns into silence.
        e.volume = std::clamp(NumberMember(g, "volume", e.place, file).value_or(0.0f), kSilence, kLoudest);
        e.pitch = std::clamp(NumberMember(g, "pitch", e.place, file).value_or(1.0f), 0.0f, kMaxPitch);
        entries.push_back(std::move(e));
    }
    return entries;
}

// Links every entry to its parent; groups whose parent is unknown, or whose
// parents form a loop, go under the root.
void LinkParents(std::vector<GroupEntry>& entries, int root, const std::string& file) {
    std::map<std::string, int> byName;
    for (size_t i = 0; i < entries.size(); ++i) byName[entries[i].name] = int(i);
    for (auto& e : entries) {
        // Load has made sure that exactly one entry has no parent; it keeps its index of -1.
        if (e.parent.empty()) continue;
        auto it = byName.find(e.parent);
        if (it == byName.end()) {
            Debug::LogError(file + ": " + e.place + ": unknown parent '" + e.parent + "'; put under the root");
            e.parentIndex = root;
        } else {
            e.parentIndex = it->second;
        }
    }
    // A path without a loop reaches the root in fewer steps than there are entries, so one still
    // short of it after that many is going round. Moving an entry mends the loop for those checked
    // later: if A and B name each other, A goes under the root, and B then reaches the root
    // through A.
    for (auto& e : entries) {
        int at = e.parentIndex;
        for (size_t steps = 0; at >= 0 && at != root && steps <= entries.size(); ++steps) at = entries[at].parentIndex;
        if (at >= 0 && at != root) {
            Debug::LogError(file + ": " + e.place + ": its parents form a loop; put under the root");
            e.parentIndex = root;
        }
    }
}

}  // namespace

AudioMixer::~AudioMixer() = default;

AudioMixer* AudioMixer::Load(const std::filesystem::path& file, std::string& error) {
    auto text = ReadTextFile(file.string(), &error);
    if (!text) return nullptr;
    JsonError json;
    auto v = ParseJson(*text, &json);
    if (!v) {
        error = json.message;
        return nullptr;
    }
    const Value* list = v->kind() == Value::Kind::Members ? v->Find("groups") : nullptr;
    if (!list || list->kind() != Value::Kind::Array) {
        error = "a mixer needs a \"groups\" list";
        return nullptr;
    }
    const std::string where = Assets::NameOf(file);
    std::vector<GroupEntry> entries = ReadGroups(list->asArray(), where);
    // Counted before linking, since LinkParents needs the root's index. A group whose parent name
    // is an empty string counts as a root too.
    std::vector<int> roots;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].parent.empty()) roots.push_back(int(i));
    if (roots.size() != 1) {
        error = roots.empty() ? "no root group (one group must have no parent)"
                              : "more than one root group ('" + entries[roots[0]].name + "' and '" +
                                    entries[roots[1]].name + "')";
        return nullptr;
    }
    LinkParents(entries, roots[0], where);

    std::unique_ptr<AudioMixer> mixer(new AudioMixer());
    std::string name = file.filename().string();
    mixer->set_name(name.substr(0, name.size() - std::string(".mixer.json").size()));
    // Depth first from the root, children in file order: parents come first.
    std::vector<AudioMixerGroup*> made(entries.size(), nullptr);
    // A child takes its parent's path and state, so made[index] is filled before the recursion.
    // LinkParents has removed the loops, so the recursion ends.
    auto make = [&](auto& self, int index) -> void {
        const GroupEntry& e = entries[index];
        auto group = std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(e.name, mixer.get()));
        AudioMixerGroup* parent = e.parentIndex >= 0 ? made[e.parentIndex] : nullptr;
        group->parent_ = parent;
        group->path_ = parent ? parent->path_ + "/" + e.name : e.name;
        group->authoredVolume_ = group->volume_ = e.volume;
        group->authoredPitch_ = group->pitch_ = e.pitch;
        group->state_->parent = parent ? parent->state_ : nullptr;
        // Written without the mix lock, because no source can be routed to a group still being
        // built.
        group->state_->gain = Gain(e.volume);
        group->state_->pitch = e.pitch;
        made[index] = group.get();
        mixer->groups_.push_back(std::move(group));
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].parentIndex == index && int(i) != index) self(self, int(i));
    };
    make(make, roots[0]);

    if (const Value* exposed = v->Find("exposedParameters")) {
        if (exposed->kind() != Value::Kind::Members) {
            Debug::LogError(where + ": exposedParameters: must be an object of name: {\"group\", \"property\"}");
        } else {
            for (const auto& [parameter, binding] : exposed->asMembers()) {
                // An init-capture, because clang 14 cannot capture a structured binding.
                auto report = [&, &name = parameter](const std::string& what) {
                    Debug::LogError(where + ": exposedParameters." + name + ": " + what + "; skipped");
                };
                const Value* group = binding.kind() == Value::Kind::Members ? binding.Find("group") : nullptr;
                const Value* property = binding.kind() == Value::Kind::Members ? binding.Find("property") : nullptr;
                if (!group || group->kind() != Value::Kind::String || !property ||
                    property->kind() != Value::Kind::String) {
                    report("needs a \"group\" and a \"property\"");
                    continue;
                }
                auto it = std::find_if(mixer->groups_.begin(), mixer->groups_.end(),
                                       [&](const auto& g) { return g->name() == group->asString(); });
                if (it == mixer->groups_.end()) {
                    report("unknown group '" + group->asString() + "'");
                    continue;
                }
                Property p;
                if (property->asString() == "volume") {
                    p = Property::Volume;
                } else if (property->asString() == "pitch") {
                    p = Property::Pitch;
                } else {
                    report("unknown property '" + property->asString() + "' (volume or pitch)");
                    continue;
                }
                // The raw pointer stays good because groups_ holds its groups by unique_ptr and is
                // not changed after loading.
                mixer->exposed_.push_back({parameter, it->get(), p});
            }
        }
    }
    return static_cast<AudioMixer*>(World::current().Adopt(std::move(mixer)));
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    const std::vector<std::string_view> wanted = Split(subPath);
    std::vector<AudioMixerGroup*> found;
    for (const auto& g : groups_) {
        const std::vector<std::string_view> path = Split(g->path());
        // Looks for the wanted names as an unbroken run anywhere in the path: "Music" finds
        // Master/Music/Drums, while "Mus" and "Master/Drums" do not.
        auto at = std::search(path.begin(), path.end(), wanted.begin(), wanted.end());
        if (wanted.empty() || at != path.end()) found.push_back(g.get());
    }
    return found;
}

const AudioMixer::Exposed* AudioMixer::Find(std::string_view name) const {
    for (const Exposed& e : exposed_)
        if (e.name == name) return &e;
    return nullptr;
}

// Puts the value in range and writes both copies: the one that GetFloat returns and the one that
// the mixer uses, where volume is a gain rather than decibels.
void AudioMixer::Apply(AudioMixerGroup& group, Property property, float value) {
    // The audio thread reads the group states.
    auto guard = audio::LockCurrentMix();
    if (property == Property::Volume) {
        // NaN falls to silence for volume and to normal speed for pitch, since std::clamp would
        // let it through.
        group.volume_ = std::isnan(value) ? kSilence : std::clamp(value, kSilence, kLoudest);
        group.state_->gain = Gain(group.volume_);
    } else {
        group.pitch_ = std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, kMaxPitch);
        group.state_->pitch = group.pitch_;
    }
}

// Out-of-range values are held, not refused: setting a volume to 50 returns true, and GetFloat
// then gives 20.
bool AudioMixer::SetFloat(std::string_view name, float value) {
    const Exposed* e = Find(name);
    if (!e) return false;
    Apply(*e->group, e->property, value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Exposed* e = Find(name);
    if (!e) return false;
    value = e->property == Property::Volume ? e->group->volume_ : e->group->pitch_;
    return true;
}

// Works on the group itself, so another parameter bound to the same property is reset with it.
bool AudioMixer::ClearFloat(std::string_view name) {
    const Exposed* e = Find(name);
    if (!e) return false;
    Apply(*e->group, e->property,
          e->property == Property::Volume ? e->group->authoredVolume_ : e->group->authoredPitch_);
    return true;
}

namespace {

// Runs with the static initialisers and exists for its side effect; nothing reads the flag.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(".mixer.json", [](const std::filesystem::path& file, std::string& error) -> Object* {
        return AudioMixer::Load(file, error);
    });
    return true;
}();

}  // namespace

}  // namespace engine
