// Plays one clip of a set of recorded variations at random, as a one-shot,
// never the same one twice in a row unless asked; NamedClipSetPlayer
// switches between named sets.
#pragma once

#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"
#include "game/audio/IAudioPlayer.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/walkers/IClipSetPlayer.h"

namespace game {

class RandomOneShotPlayer : public MonoBehaviour, public IAudioPlayer {
    ENGINE_OBJECT(RandomOneShotPlayer, MonoBehaviour)
public:
    bool noRepeat = true;
    bool repeatFirstPick = false;
    std::vector<Ref<AudioClip>> clips;
    // Carries the inspector's "PlayRandom" button; holds nothing.
    InspectorButtonSlot playRandomButton;
    Ref<AudioSource> source;
    int lastIndex = -1;
    // When the longest running one-shot ends, in Time.time.
    float busyUntil = std::numeric_limits<float>::lowest();

    void PlayRandom();
    void CacheSource();

    void Play() override { PlayRandom(); }
    void Stop() override;
    bool IsActive() const override { return enabled(); }
    bool IsPlaying() const override;
    float RemainingTime() const override;

    void Awake() override;

protected:
    // The index to play, from the number of clips (at least 1).
    int Pick(int count) const;
};

struct NamedClipSet {
    std::string name;
    std::vector<Ref<AudioClip>> clips;
};

class NamedClipSetPlayer : public RandomOneShotPlayer, public IClipSetPlayer {
    ENGINE_OBJECT(NamedClipSetPlayer, RandomOneShotPlayer)
public:
    // The key of the clips the component was configured with.
    static constexpr const char* kDefaultSetName = "<default>";

    std::vector<NamedClipSet> clipSets;

    bool SelectClipSet(const std::string& name) override;
    bool SelectDefaultClipSet() override { return SelectClipSet(kDefaultSetName); }

    void Awake() override;
    void OnValidate() override;

private:
    void BuildMap();

    std::unordered_map<std::string, std::vector<Ref<AudioClip>>> clipSetMap_;
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::NamedClipSet)
