/*
 * Turns a tempo and a bar length into cached durations, and those into sample counts and start
 * times on the audio clock. The setters only mark the cache stale; the duration getters
 * recalculate on the next read, so the instance methods go through them rather than the private
 * fields. The static grid functions hold no state and work for whatever unit they are given.
 */
#include "game/audio/BeatClock.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

double BeatClock::SecondsPerBeat() {
    UpdateIfDirty();
    return secondsPerBeat_;
}

double BeatClock::SecondsPerBar() {
    UpdateIfDirty();
    return secondsPerBar_;
}

void BeatClock::UpdateIfDirty() {
    if (dirty_) Recalculate();
}

// A tempo of 0 or below would make every grid unit infinite or negative, and
// converting such a quotient to an unsigned count is undefined.
void BeatClock::Recalculate() {
    if (bpm > 0.0f && std::isfinite(bpm)) {
        lastValidBpm_ = bpm;
    } else {
        DebugLogger::LogError(
            "a tempo of " + std::to_string(bpm) + " bpm is not usable; keeping " + std::to_string(lastValidBpm_), this);
    }
    const double tempo = double(lastValidBpm_);
    secondsPerBeat_ = 60.0 / tempo;
    // Four beats make 240, which at 120 bpm gives a bar of 2 s.
    secondsPerBar_ = double(uint32_t(beatsPerBar * 60u)) / tempo;
    dirty_ = false;
}

void BeatClock::set_Bpm(float value) {
    // The negated comparison also refuses NaN, for which every ordering test is false.
    if (!(value > 0.0f) || !std::isfinite(value)) {
        DebugLogger::LogError("a tempo of " + std::to_string(value) + " bpm is refused", this);
        return;
    }
    bpm = value;
    dirty_ = true;
}

void BeatClock::set_BeatsPerBar(uint32_t value) {
    beatsPerBar = value;
    dirty_ = true;
}

int BeatClock::BarsToSamples(int sampleRate, int bars) {
    // Adding 0.5 before the cast, which truncates, rounds a positive count to the nearest sample.
    return int(double(sampleRate * bars) * SecondsPerBar() + 0.5);
}

int BeatClock::BeatsToSamples(int sampleRate, int beats) {
    return int(double(sampleRate * beats) * SecondsPerBeat() + 0.5);
}

double BeatClock::GridTimeAt(double dspTime, int n, double unit) {
    if (!(unit > 0.0) || !std::isfinite(unit)) {
        DebugLogger::LogError("a beat grid of " + std::to_string(unit) + " s has no boundaries; starting at once");
        return dspTime;
    }
    // With a unit of 2 s, a time of 5.3 and n = 1, two whole units have passed, so k becomes 3 and
    // the result is 6.
    uint64_t k = uint64_t(dspTime / unit);
    k += uint64_t(int64_t(n));
    return unit * double(k);
}

double BeatClock::NextGridTime(int n, double unit) { return GridTimeAt(engine::AudioSettings::dspTime(), n, unit); }

double BeatClock::NextBeatTime(int n) { return NextGridTime(n, SecondsPerBeat()); }

double BeatClock::NextBarTime(int n) { return NextGridTime(n, SecondsPerBar()); }

// A fraction of 0.25 with 2 s bars gives a grid of 0.5 s.
double BeatClock::NextFractionTime(double fraction) { return NextGridTime(1, SecondsPerBar() * fraction); }

ENGINE_REGISTER(BeatClock) {
    type.Field("bpm", &BeatClock::bpm)
        .Field("beatsPerBar", &BeatClock::beatsPerBar)
        .Property("Bpm", &BeatClock::Bpm, &BeatClock::set_Bpm)
        .Property("BeatsPerBar", &BeatClock::BeatsPerBar, &BeatClock::set_BeatsPerBar);
}

}  // namespace game
