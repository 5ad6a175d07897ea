#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(AudioListener) {}

float AudioListener::volume() { return audio::System::Get().listenerVolume(); }

void AudioListener::set_volume(float value) {
    audio::System::Get().set_listenerVolume(std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f));
}

bool AudioListener::pause() { return audio::System::Get().listenerPause(); }

void AudioListener::set_pause(bool value) { audio::System::Get().set_listenerPause(value); }

void AudioListener::OnEngineEnable() { audio::System::Get().AddListener(this); }

void AudioListener::OnEngineDisable() { audio::System::Instance().RemoveListener(this); }

}  // namespace engine
