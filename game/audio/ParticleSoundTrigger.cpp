/*
 * Polls the live particle count each frame and treats the change from none to some as the start of
 * a burst. That change schedules one delayed call, and the emitting flag blocks further ones until
 * a frame finds the count back at zero.
 */
#include "game/audio/ParticleSoundTrigger.h"

#include "engine/core/TypeBuilder.h"
#include "game/audio/AnimationEventAudio.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

void ParticleSoundTrigger::Start() { EnsureBuffer(); }

void ParticleSoundTrigger::EnsureBuffer() {
    if (!particles) particles = Ref(gameObject()->GetComponent<ParticleSystem>());
    if (!particles) return;
    // The clamp comes before the cast: a negative maximum turned into size_t would ask for an
    // enormous buffer.
    const size_t size = size_t(std::max(particles->main.maxParticles, 0));
    if (particleBuffer_.size() < size) particleBuffer_.resize(size);
}

void ParticleSoundTrigger::Update() {
    if (!soundObject || !particles) return;
    const int count = particles->GetParticles(particleBuffer_);
    if (count > 0 && !emitting) {
        emitting = true;
        // The string has to match the name registered below. An emptied system does not cancel the
        // pending call, so even a burst shorter than the delay is heard.
        Invoke("PlayDelayedSound", delay);
        DebugLogger::Log("particle sound of " + GameUtil::Describe(this));
    } else if (count <= 0 && emitting) {
        emitting = false;
    }
}

void ParticleSoundTrigger::PlayDelayedSound() { AnimationEventAudio::PlayOn(soundObject.get(), false); }

ENGINE_REGISTER(ParticleSoundTrigger) {
    type.Require<ParticleSystem>()
        .Field("soundObject", &ParticleSoundTrigger::soundObject)
        .Field("delay", &ParticleSoundTrigger::delay)
        .Field("particles", &ParticleSoundTrigger::particles)
        .RuntimeState()
        .Field("emitting", &ParticleSoundTrigger::emitting)
        .RuntimeState()
        .Method("PlayDelayedSound", &ParticleSoundTrigger::PlayDelayedSound);
}

}  // namespace game
