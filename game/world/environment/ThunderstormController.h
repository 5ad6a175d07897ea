// Lightning at random intervals with its thunder after it. Each strike has
// an intensity in 0..1: intense ones hit close at the start point, light the
// full-screen flash and keep the bolt at full width and duration, and their
// loud thunder follows quickly; ordinary ones strike farther away at a
// random screen x, shorter and thinner, with later and softer thunder.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Coroutine.h"
#include "engine/render/ParticleSystem.h"
#include "game/framework/Common.h"
#include "game/framework/RandomRange.h"
#include "game/world/environment/LightningBoltScript.h"

namespace game {

class ThunderstormController : public MonoBehaviour {
    ENGINE_OBJECT(ThunderstormController, MonoBehaviour)
public:
    // Intensities from here up take the intense thunder.
    static constexpr float kIntenseThreshold = 0.8f;

    Ref<LightningBoltScript> boltScript;
    Ref<ParticleSystem> fullscreenFlash;
    float intenseProbability = 0.2f;
    float anywhereProbability = 0.3f;
    RandomFloatRange strikeInterval{10, 25};
    Ref<Transform> startPoint;
    Ref<Transform> endPoint;
    float farDistance = 20;
    float shortenFactor = 0.5f;
    Vector2 forkednessRange{0.5f, 1.0f};
    Vector2 trunkWidthFactorRange{0.5f, 1.0f};
    Vector2 thunderDelayRange{0.2f, 0.8f};
    Vector2 thunderVolumeRange{0.2f, 1.0f};
    std::vector<Ref<AudioClip>> normalThunder;
    std::vector<Ref<AudioClip>> intenseThunder;
    bool manualOnly = false;

    float nextStrikeTime = 0;
    Ref<AudioSource> audioSource;
    Ref<AudioClip> lastClip;

    void Start() override;
    void Update() override;
    void RearmTimer();
    void Strike();
    // The thunder of a strike of `intensity`: its clip set by `threshold`,
    // after its delay, at its volume.
    engine::IEnumerator Thunder(float intensity, float threshold);
};

}  // namespace game
