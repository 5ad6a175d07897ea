/*
 * Plays an intro, a loop and an ending on three sources of the same object, joined by start times
 * on the audio clock. Awake makes the intro and ending sources as copies of the loop's, and Play
 * queues the intro and the loop together. Stop lets the present pass run out or cuts it, then
 * queues the ending. The playing flag spans Play to Stop, so it is already false while the ending
 * sounds.
 */
#include "game/audio/MusicCuePlayer.h"

#include <stdexcept>

#include "engine/audio/AudioSettings.h"
#include "engine/core/TypeBuilder.h"
#include "game/audio/AudioUtil.h"
#include "game/framework/GameUtil.h"

namespace game {

namespace {
// Guards against a source without a clip, whose length the shared helper would read through a null
// pointer.
float LengthAtPitch(const AudioSource& source) { return source.clip() ? AudioUtil::LengthAtPitch(source) : 0.0f; }
}  // namespace

void MusicCuePlayer::Awake() {
    loopSource = Ref(gameObject()->GetComponent<AudioSource>());
    if (!loopSource) throw std::logic_error("MusicCuePlayer needs an AudioSource");
    // The copies take over the loop source's settings; looping is then turned off and the clips
    // are replaced below.
    introSource = Ref(GameUtil::CopyAudioSource(gameObject()->AddComponent<AudioSource>(), loopSource.get()));
    introSource->set_loop(false);
    endSource = Ref(GameUtil::CopyAudioSource(gameObject()->AddComponent<AudioSource>(), loopSource.get()));
    endSource->set_loop(false);
    AssignClips();
    initialised = true;
}

void MusicCuePlayer::OnValidate() {
    // Before Awake has made the sources there is nothing to assign the clips to.
    if (initialised) AssignClips();
}

void MusicCuePlayer::AssignClips() {
    loopSource->set_clip(loopClip.get());
    introSource->set_clip(introClip.get());
    endSource->set_clip(endClip.get());
    playButton.value = 1;
    stopButton.value = 1;
}

void MusicCuePlayer::Play() {
    // With the clock at 10 s and an 8 s intro, the intro starts at 10.05 and the loop at 18.05.
    // Without an intro the loop takes the first time.
    double t = engine::AudioSettings::dspTime() + kStartDelay;
    if (introClip) {
        introSource->PlayScheduled(t);
        t += AudioUtil::ClipLength(*introClip);
    }
    // Stop turns looping off, so each Play has to turn it on again.
    loopSource->set_loop(true);
    loopSource->PlayScheduled(t);
    playing = true;
}

void MusicCuePlayer::Stop() {
    loopSource->set_loop(false);
    // While the intro sounds, the loop is only queued behind it and would still start; stopping it
    // lets the ending follow the intro instead.
    if (stopImmediately || introSource->isPlaying()) loopSource->Stop();
    if (stopImmediately) introSource->Stop();
    // Requiring playing keeps a second Stop, or one without a Play, from sounding the ending
    // again.
    if (!endClip || !playing) {
        playing = false;
        return;
    }
    if (stopImmediately) {
        endSource->Play();
    } else {
        // 0 lies in the past: with nothing sounding the ending starts at once.
        double t = 0;
        // With looping off, the end of the present pass is the loop's last sample, and the ending
        // is placed there.
        if (loopSource->isPlaying() && loopSource->clip())
            t = AudioUtil::ClipEndDspTime(*loopSource);
        else if (introSource->isPlaying() && introSource->clip())
            t = AudioUtil::ClipEndDspTime(*introSource);
        endSource->PlayScheduled(t);
    }
    playing = false;
}

float MusicCuePlayer::RemainingTime() const {
    const float ending = endClip ? LengthAtPitch(*endSource) : 0.0f;
    // The intro is tested first because the loop is queued behind it. With 3 s of intro left, an 8
    // s loop and a 2 s ending, the cue counts 13 s.
    if (introSource->isPlaying())
        return AudioUtil::RemainingAtPitch(*introSource) + LengthAtPitch(*loopSource) + ending;
    // A running loop counts only to the end of its present pass, as if it were stopped now.
    if (loopSource->isPlaying() && loopSource->clip()) return AudioUtil::RemainingAtPitch(*loopSource) + ending;
    if (endSource->isPlaying() && endSource->clip()) return AudioUtil::RemainingAtPitch(*endSource);
    return 0.0f;
}

ENGINE_REGISTER(MusicCuePlayer) {
    type.Require<AudioSource>()
        .Field("introClip", &MusicCuePlayer::introClip)
        .Field("loopClip", &MusicCuePlayer::loopClip)
        .Field("endClip", &MusicCuePlayer::endClip)
        .Field("stopImmediately", &MusicCuePlayer::stopImmediately)
        .Field("playButton", &MusicCuePlayer::playButton)
        .Button("Play")
        .RuntimeState()
        .Field("stopButton", &MusicCuePlayer::stopButton)
        .Button("Stop")
        .RuntimeState()
        .Field("loopSource", &MusicCuePlayer::loopSource)
        .RuntimeState()
        .Field("introSource", &MusicCuePlayer::introSource)
        .RuntimeState()
        .Field("endSource", &MusicCuePlayer::endSource)
        .RuntimeState()
        .Field("initialised", &MusicCuePlayer::initialised)
        .RuntimeState()
        .Field("playing", &MusicCuePlayer::playing)
        .RuntimeState()
        .Method("Play", &MusicCuePlayer::Play)
        .Method("Stop", &MusicCuePlayer::Stop)
        .Method("AssignClips", &MusicCuePlayer::AssignClips);
}

}  // namespace game
