/*
 * Starts music once on an object kept across scene loads, and destroys that object after the music
 * has been stopped and has died away. Play obtains the adapter that Stop later drives; Stop begins
 * the fade or the ending and delays FinishStop until both are over. The adapter handle marks a
 * player that can be stopped, while playing stays set to the end, so a stopped player can't be
 * started again.
 */
#include "game/audio/MusicPlayer.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "game/audio/AnimationEventAudio.h"
#include "game/audio/AudioUtil.h"

namespace game {

namespace {
// Past the last sound, so nothing is cut when the object goes.
constexpr float kFinishMargin = 0.1f;
}  // namespace

void MusicPlayer::Awake() {
    source = Ref(gameObject()->GetComponent<AudioSource>());
    fader = Ref(gameObject()->GetComponent<MixerParameterFader>());
    playing = false;
    playButton.value = 1;
}

// Only root objects survive a scene load, hence the move to the root first.
void MusicPlayer::Play() {
    if (playing) return;
    transform()->SetParent(nullptr);
    // The fade from silence is begun before the sound, so that the music doesn't start at full
    // level.
    if (fader) fader->FadeFrom(AudioUtil::kSilenceDecibels);
    adapter = Ref(AnimationEventAudio::PlayOn(gameObject(), true));
    Object::DontDestroyOnLoad(gameObject());
    playing = true;
    playButton.value = 0;
    stopButton.value = 1;
}

void MusicPlayer::Stop() {
    // Empty before the first Play and after a Stop, so FinishStop is scheduled only once.
    if (!adapter) return;
    if (adapter->HasPlayer()) {
        adapter->Stop();
    } else if (!fader && source) {
        // A loop plays its current pass to the end rather than being cut.
        if (source->loop())
            source->set_loop(false);
        else
            source->Stop();
    }
    if (fader) fader->FadeTo(AudioUtil::kSilenceDecibels);
    // The longer of sound and fade decides: 2.5 s of sound and a 1 s fade give 2.6 s. This reads
    // the adapter, so it must come before the handle is cleared.
    const float delay = std::max(adapter->RemainingTime(), fader ? fader->duration : 0.0f) + kFinishMargin;
    adapter = nullptr;
    stopButton.value = 0;
    Invoke("FinishStop", delay);
}

void MusicPlayer::FinishStop() {
    if (fader) {
        // Stop leaves the plain source sounding under the fade. It must be silenced before the
        // mixer value is restored, or the music would be heard again at its old level.
        if (source) source->Stop();
        fader->ResetParameter();
    }
    Object::Destroy(gameObject());
}

void MusicPlayer::PlayAll() {
    for (MusicPlayer* player : GetInstances()) player->Play();
}

void MusicPlayer::StopAll() {
    // Players that were never started have no adapter and are left untouched.
    for (MusicPlayer* player : GetInstances()) player->Stop();
}

ENGINE_REGISTER(MusicPlayer) {
    type.Field("playButton", &MusicPlayer::playButton)
        .Button("Play")
        .RuntimeState()
        .Field("stopButton", &MusicPlayer::stopButton)
        .Button("Stop")
        .RuntimeState()
        .Field("source", &MusicPlayer::source)
        .RuntimeState()
        .Field("fader", &MusicPlayer::fader)
        .RuntimeState()
        .Field("adapter", &MusicPlayer::adapter)
        .RuntimeState()
        .Field("playing", &MusicPlayer::playing)
        .RuntimeState()
        .Method("Play", &MusicPlayer::Play)
        .Method("Stop", &MusicPlayer::Stop)
        .Method("FinishStop", &MusicPlayer::FinishStop);
}

}  // namespace game
