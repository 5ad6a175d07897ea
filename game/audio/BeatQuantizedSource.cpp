/*
 * Delays a sound's start to a boundary of the bar grid. A request, from Play or from being
 * enabled, only sets playPending; the next Update turns it into a scheduled start through
 * StartOnGrid. That start time is kept, since the remaining time depends on whether it has been
 * reached.
 */
#include "game/audio/BeatQuantizedSource.h"

#include <stdexcept>

#include "engine/audio/AudioSettings.h"
#include "engine/core/TypeBuilder.h"
#include "game/audio/AudioUtil.h"
#include "game/audio/BeatClock.h"

namespace game {

void BeatQuantizedSource::Awake() {
    source = Ref(gameObject()->GetComponent<AudioSource>());
    if (!source) throw std::logic_error("BeatQuantizedSource needs an AudioSource");
    // The flag is copied before it is cleared on the source; OnEnable and OnDisable then act on
    // the copy, so Awake has to run before them.
    playOnAwake = source->playOnAwake();
    source->set_playOnAwake(false);
    source->set_dopplerLevel(0);
    source->Stop();
}

void BeatQuantizedSource::OnEnable() {
    if (playOnAwake) playPending = true;
}

void BeatQuantizedSource::Update() {
    if (!playPending) return;
    StartOnGrid();
    // Cleared last, so a start that throws for want of a clock stays pending and is tried again.
    playPending = false;
}

void BeatQuantizedSource::OnDisable() {
    // Only a sound that starts on enabling is stopped here; otherwise both the source and a
    // pending request are left as they are.
    if (!playOnAwake) return;
    playPending = false;
    Stop();
}

void BeatQuantizedSource::StartOnGrid() {
    if (source->isPlaying()) {
        if (continuePlaying) return;
        source->Stop();
    }
    if (barDivision == 0) {
        scheduledTime = 0;
        source->Play();
        return;
    }
    BeatClock* clock = BeatClock::Instance();
    if (!clock) throw std::logic_error("no BeatClock in the scene to start " + gameObject()->name() + " on the beat");
    // A division of 4 with 2 s bars snaps to every 0.5 s. A negative one gives a negative unit,
    // which the clock reports and answers with the present time.
    scheduledTime = clock->NextFractionTime(1.0 / double(barDivision));
    source->PlayScheduled(scheduledTime);
}

void BeatQuantizedSource::Stop() { source->Stop(); }

float BeatQuantizedSource::RemainingTime() const {
    if (!source || !source->isPlaying() || !source->clip()) return 0.0f;
    const double now = engine::AudioSettings::dspTime();
    if (now > scheduledTime) return AudioUtil::RemainingAtPitch(*source);
    // Before the start, the wait counts too: 0.5 s to go and a 3 s clip at pitch 1 give 3.5 s. An
    // immediate start has scheduledTime 0 and takes the branch above.
    return float(scheduledTime - now) + AudioUtil::LengthAtPitch(*source);
}

ENGINE_REGISTER(BeatQuantizedSource) {
    type.Require<AudioSource>()
        .Field("barDivision", &BeatQuantizedSource::barDivision)
        .Field("continuePlaying", &BeatQuantizedSource::continuePlaying)
        .Tooltip("If already (scheduled for) playing, keep playing instead of starting new")
        .FormerNames({"keepPlaying"})
        .Field("playButton", &BeatQuantizedSource::playButton)
        .Button("Play")
        .Field("playOnAwake", &BeatQuantizedSource::playOnAwake)
        .RuntimeState()
        .Field("source", &BeatQuantizedSource::source)
        .RuntimeState()
        .Field("scheduledTime", &BeatQuantizedSource::scheduledTime)
        .RuntimeState()
        .Field("playPending", &BeatQuantizedSource::playPending)
        .RuntimeState()
        .Method("StartOnGrid", &BeatQuantizedSource::StartOnGrid)
        .Method("Play", &BeatQuantizedSource::Play)
        .Method("Stop", &BeatQuantizedSource::Stop);
}

}  // namespace game
