/*
 * PlayRandom picks an index, starts that clip over whatever still sounds and pushes busyUntil
 * forward; the playing state and remaining time are derived from that time alone, not from the
 * source. The named-set player keeps copies of its sets in a map and swaps one into clips, the
 * list every pick draws from. The map therefore has to be built before a set is selected.
 */
#include "game/audio/RandomOneShotPlayer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"

namespace game {

void RandomOneShotPlayer::Awake() {
    lastIndex = -1;
    busyUntil = std::numeric_limits<float>::lowest();
    CacheSource();
}

void RandomOneShotPlayer::CacheSource() {
    if (!source) source = Ref(gameObject()->GetComponent<AudioSource>());
}

int RandomOneShotPlayer::Pick(int count) const {
    // This wins over noRepeat: after one free pick the same index returns until lastIndex is reset
    // to -1. The list must still hold that index.
    if (repeatFirstPick && lastIndex >= 0) return lastIndex;
    if (noRepeat && count > 1 && lastIndex >= 0) {
        // Uniform over every index but the last one.
        const int c = Random::Range(0, count - 1);
        // Skips the last index by shifting. With 4 clips and last index 1, c is 0, 1 or 2 and
        // becomes 0, 2 or 3.
        return c >= lastIndex ? c + 1 : c;
    }
    return Random::Range(0, count);
}

void RandomOneShotPlayer::PlayRandom() {
    if (!source || !source->isActiveAndEnabled()) return;
    const int count = int(clips.size());
    if (count < 1) return;
    const int i = Pick(count);
    AudioClip* clip = clips[size_t(i)].get();
    // Stored before the null check, so an empty slot counts as a pick and gives one silent turn.
    lastIndex = i;
    if (!clip) return;
    source->PlayOneShot(clip);
    // A 3 second clip at pitch 1.5 lasts 2 seconds. The maximum keeps a longer one-shot started
    // earlier from being cut short in the bookkeeping.
    busyUntil = std::max(Time::time() + clip->length() / source->pitch(), busyUntil);
}

void RandomOneShotPlayer::Stop() {
    if (source) source->Stop();
    busyUntil = std::numeric_limits<float>::lowest();
}

bool RandomOneShotPlayer::IsPlaying() const { return Time::time() <= busyUntil; }

float RandomOneShotPlayer::RemainingTime() const { return std::max(busyUntil - Time::time(), 0.0f); }

void NamedClipSetPlayer::Awake() {
    RandomOneShotPlayer::Awake();
    BuildMap();
}

void NamedClipSetPlayer::OnValidate() { BuildMap(); }

// Whatever clips holds at this moment becomes the default set. Nameless sets are skipped and a
// duplicate name throws.
void NamedClipSetPlayer::BuildMap() {
    clipSetMap_.clear();
    clipSetMap_.reserve(clipSets.size() + 1);
    for (const NamedClipSet& set : clipSets) {
        if (set.name.empty()) continue;
        if (!clipSetMap_.emplace(set.name, set.clips).second)
            throw std::invalid_argument("two clip sets are named \"" + set.name + "\"");
    }
    if (!clipSetMap_.emplace(kDefaultSetName, clips).second)
        throw std::invalid_argument(std::string("a clip set is named like the default set, \"") + kDefaultSetName +
                                    "\"");
}

bool NamedClipSetPlayer::SelectClipSet(const std::string& name) {
    auto it = clipSetMap_.find(name);
    if (it == clipSetMap_.end()) return false;
    clips = it->second;
    // The old index refers to the previous set, so the first pick from the new one is
    // unrestricted.
    lastIndex = -1;
    return true;
}

ENGINE_REGISTER(RandomOneShotPlayer) {
    type.Require<AudioSource>()
        .Field("noRepeat", &RandomOneShotPlayer::noRepeat)
        .Field("repeatFirstPick", &RandomOneShotPlayer::repeatFirstPick)
        .Field("clips", &RandomOneShotPlayer::clips)
        .Field("playRandomButton", &RandomOneShotPlayer::playRandomButton)
        .Button("PlayRandom")
        .Field("source", &RandomOneShotPlayer::source)
        .RuntimeState()
        .Field("lastIndex", &RandomOneShotPlayer::lastIndex)
        .RuntimeState()
        .Field("busyUntil", &RandomOneShotPlayer::busyUntil)
        .RuntimeState()
        .Method("PlayRandom", &RandomOneShotPlayer::PlayRandom)
        .Method("Stop", &RandomOneShotPlayer::Stop);
}

ENGINE_REGISTER(NamedClipSetPlayer) {
    type.Field("clipSets", &NamedClipSetPlayer::clipSets)
        .Method("SelectDefaultClipSet", &NamedClipSetPlayer::SelectDefaultClipSet);
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::NamedClipSet, NamedClipSet) {
    type.Field("name", &game::NamedClipSet::name).Field("clips", &game::NamedClipSet::clips);
}
