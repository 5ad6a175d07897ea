// Plays a sound once per burst of a particle system: `delay` seconds after
// the first live particle, and again only after the system was empty.
#pragma once

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "game/framework/Common.h"

namespace game {

class ParticleSoundTrigger : public MonoBehaviour {
    ENGINE_OBJECT(ParticleSoundTrigger, MonoBehaviour)
public:
    Ref<GameObject> soundObject;
    float delay = 0;
    Ref<ParticleSystem> particles;
    bool emitting = false;

    void EnsureBuffer();
    void PlayDelayedSound();

    void Start() override;
    void Update() override;

private:
    std::vector<ParticleSystem::Particle> particleBuffer_;
};

}  // namespace game
