// The sound of reshaping a hill: a loop whose loudness follows how fast the
// hill moves, clicks as the hill's height crosses its bands, and one-shots
// for start, release and snap. Its handlers are bound to the hill's events.
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/math/AnimationCurve.h"
#include "game/framework/Common.h"
#include "game/shaping/ShapeableHill.h"

namespace game {

class ShapingSound : public MonoBehaviour {
    ENGINE_OBJECT(ShapingSound, MonoBehaviour)
public:
    Ref<AudioMixerGroup> mixerGroup;
    Ref<AudioClip> startClip;
    float startVolume = 1;
    Ref<AudioClip> releaseClip;
    float releaseVolume = 1;
    Ref<AudioClip> snapClip;
    float snapVolume = 1;
    Ref<AudioClip> loopClip;
    float loopVolume = 1;
    // One per height band, lowest first.
    std::vector<Ref<AudioClip>> clickClips;
    float clickVolume = 1;
    bool curveForClicks = false;
    float fullVolumeSpeed = 50;
    float fadeOutTime = 0.2f;
    AnimationCurve volumeCurve = AnimationCurve::Linear(0, 0, 1, 1);

    Ref<AudioSource> oneShotSource;
    Ref<AudioSource> loopSource;
    Ref<ShapeableHill> hill;
    bool shaping = false;
    int lastClickIndex = -1;
    float lastHeight = 0;
    float level = 0;

    void StartShaping();
    void EndShaping();
    void SnapShaping();

    void Awake() override;
    void Update() override;

private:
    // The hill, or a broken contract when the object has none.
    ShapeableHill& Hill() const;
    void ApplyLevel();
    void OneShot(AudioClip* clip, float volume);
};

}  // namespace game
