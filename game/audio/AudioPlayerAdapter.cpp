/*
 * Gives callers one way to play, stop and query an object's sound, however the object makes it. An
 * active component that implements IAudioPlayer is preferred, and the AudioSource serves when
 * there is none. The choice is made on the first request and kept for later ones.
 */
#include "game/audio/AudioPlayerAdapter.h"

#include <stdexcept>

#include "engine/core/TypeBuilder.h"
#include "game/audio/AudioUtil.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {
// The cast gives null for a null component too, so an empty audioPlayer_ reads as no player.
IAudioPlayer* PlayerOf(Component* component) { return dynamic_cast<IAudioPlayer*>(component); }

// Resolving only logs a missing source; the exception comes when the source is needed.
AudioSource& Require(AudioSource* source, const Component& adapter) {
    if (!source) throw std::logic_error("no sound to play on " + adapter.gameObject()->HierarchyPath());
    return *source;
}
}  // namespace

void AudioPlayerAdapter::ResolveIfNeeded() const {
    if (resolved_) return;
    for (const auto& component : gameObject()->components()) {
        // The adapter passes over itself, so it can never forward calls to itself.
        if (component.get() == this) continue;
        IAudioPlayer* player = PlayerOf(component.get());
        // The first player active at this moment wins; later changes go unnoticed.
        if (player && player->IsActive()) {
            audioPlayer_ = Ref<Component>(component.get());
            break;
        }
    }
    if (!audioPlayer_) {
        source_ = Ref(gameObject()->GetComponent<AudioSource>());
        if (!source_) DebugLogger::LogError("the object has neither a sound component nor an AudioSource", this);
    }
    // Set even when nothing was found, so the search and its error are not repeated.
    resolved_ = true;
}

IAudioPlayer* AudioPlayerAdapter::AudioPlayer() {
    ResolveIfNeeded();
    return PlayerOf(audioPlayer_.get());
}

AudioSource* AudioPlayerAdapter::Source() {
    ResolveIfNeeded();
    return source_.get();
}

bool AudioPlayerAdapter::HasPlayer() { return AudioPlayer() != nullptr; }

void AudioPlayerAdapter::Play() {
    if (IAudioPlayer* player = AudioPlayer())
        player->Play();
    else
        Require(Source(), *this).Play();
}

void AudioPlayerAdapter::Stop() {
    if (IAudioPlayer* player = AudioPlayer())
        player->Stop();
    else
        Require(Source(), *this).Stop();
}

bool AudioPlayerAdapter::IsPlaying() const {
    ResolveIfNeeded();
    if (IAudioPlayer* player = PlayerOf(audioPlayer_.get())) return player->IsPlaying();
    return Require(source_.get(), *this).isPlaying();
}

float AudioPlayerAdapter::RemainingTime() const {
    ResolveIfNeeded();
    if (IAudioPlayer* player = PlayerOf(audioPlayer_.get())) return player->RemainingTime();
    const AudioSource& source = Require(source_.get(), *this);
    // A stopped source or one without a clip has nothing remaining, so AudioUtil is not asked.
    return source.isPlaying() && source.clip() ? AudioUtil::RemainingAtPitch(source) : 0.0f;
}

ENGINE_REGISTER(AudioPlayerAdapter) {
    type.Require<AudioSource>().Method("Play", &AudioPlayerAdapter::Play).Method("Stop", &AudioPlayerAdapter::Stop);
}

}  // namespace game
