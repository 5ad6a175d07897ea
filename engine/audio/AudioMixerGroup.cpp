/*
 * Reads and writes references to mixer groups as a mixer asset plus a group name, and gives each
 * group the shared state that the mixer reads. ToValue and FromValue are a pair: the "group"
 * member that one writes is the one the other looks up.
 */
#include "engine/audio/AudioMixerGroup.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/internal/AudioSystem.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(AudioMixerGroup) {}

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixer* mixer)
    : Object(std::move(name)), mixer_(mixer), state_(std::make_shared<audio::GroupState>()) {}

Value Serializer<Ref<AudioMixerGroup>>::ToValue(const Ref<AudioMixerGroup>& group, SerializeContext& c) {
    const AudioMixerGroup* g = group.get();
    if (!g) return Value();
    // A file names the group through its mixer asset.
    Value ref = c.Reference(g->audioMixer());
    if (ref.kind() == Value::Kind::Members && ref.Find("asset")) {
        ref.Set("group", g->name());
        return ref;
    }
    // The mixer is not known as an asset, so the group is referred to directly.
    return c.Reference(g);
}

void Serializer<Ref<AudioMixerGroup>>::FromValue(const Value& v, Ref<AudioMixerGroup>& out, SerializeContext& c) {
    if (v.isNull()) {
        out = nullptr;
        return;
    }
    const bool named = v.kind() == Value::Kind::Members;
    // The type asked for follows the form of the value: an object names a mixer, anything else a
    // group.
    Object* o = c.Resolve(v, named ? AudioMixer::StaticType() : AudioMixerGroup::StaticType());
    // A null from Resolve leaves the field empty instead of raising an error.
    if (auto* g = dynamic_cast<AudioMixerGroup*>(o); g || !o) {
        out = Ref(g);
        return;
    }
    auto* mixer = dynamic_cast<AudioMixer*>(o);
    if (!mixer) throw ValueError("refers to a " + o->GetType().name() + ", not an AudioMixerGroup");
    const Value* name = named ? v.Find("group") : nullptr;
    if (!name) {
        out = Ref(mixer->rootGroup());
        return;
    }
    for (AudioMixerGroup* g : mixer->FindMatchingGroups(""))
        if (g->name() == name->asString() || g->path() == name->asString()) {
            out = Ref(g);
            return;
        }
    throw ValueError("the mixer '" + mixer->name() + "' has no group '" + name->asString() + "'");
}

namespace audio {

const std::shared_ptr<GroupState>& GroupAccess::State(const AudioMixerGroup& group) { return group.state_; }

}  // namespace audio

}  // namespace engine
