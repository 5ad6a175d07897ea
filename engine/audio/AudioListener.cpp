/*
 * Puts listeners in and out of the current world's audio as they are enabled and disabled, and
 * forwards the static volume and pause to it. Those two are stored in the world's audio, not in a
 * component.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/internal/AudioSystem.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER(AudioListener) {}

float AudioListener::volume() {
    const audio::WorldAudio* audio = audio::WorldAudio::Current();
    return audio ? audio->listenerVolume() : 1.0f;
}

void AudioListener::set_volume(float value) {
    // A value set before the world has audio is dropped. NaN is handled apart, since std::clamp
    // would pass it through.
    if (audio::WorldAudio* audio = audio::WorldAudio::Current())
        audio->set_listenerVolume(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f));
}

bool AudioListener::pause() {
    const audio::WorldAudio* audio = audio::WorldAudio::Current();
    return audio && audio->listenerPause();
}

void AudioListener::set_pause(bool value) {
    if (audio::WorldAudio* audio = audio::WorldAudio::Current()) audio->set_listenerPause(value);
}

void AudioListener::OnEngineEnable() { audio::WorldAudio::Of(World::current()).AddListener(this); }

void AudioListener::OnEngineDisable() {
    if (audio::WorldAudio* audio = World::current().FindModule<audio::WorldAudio>()) audio->RemoveListener(this);
}

}  // namespace engine
