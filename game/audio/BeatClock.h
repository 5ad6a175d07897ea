// The one tempo of a level, and where the next beat, bar or bar fraction
// falls on the audio clock. Every grid starts at audio-clock time 0, so
// sources scheduled separately stay in step.
#pragma once

#include <cstdint>

#include "game/framework/Singleton.h"

namespace game {

class BeatClock : public Singleton<BeatClock> {
    ENGINE_OBJECT(BeatClock, Singleton<BeatClock>)
public:
    static constexpr float kDefaultBpm = 120.0f;

    float bpm = kDefaultBpm;
    uint32_t beatsPerBar = 4;

    double SecondsPerBeat();
    double SecondsPerBar();
    void UpdateIfDirty();
    void Recalculate();

    float Bpm() const { return bpm; }
    // A tempo of 0 or below is refused with an error; the last one stays.
    void set_Bpm(float value);
    uint32_t BeatsPerBar() const { return beatsPerBar; }
    void set_BeatsPerBar(uint32_t value);

    // Rounded to the nearest sample.
    int BarsToSamples(int sampleRate, int bars);
    int BeatsToSamples(int sampleRate, int beats);

    // unit x (whole units passed by now + n), counted in unsigned 64 bits as
    // the scheduler does: a sum below zero wraps to a time never reached.
    static double NextGridTime(int n, double unit);
    static double GridTimeAt(double dspTime, int n, double unit);
    double NextBeatTime(int n = 1);
    double NextBarTime(int n = 1);
    double NextFractionTime(double fraction);

private:
    double secondsPerBeat_ = 0;
    double secondsPerBar_ = 0;
    bool dirty_ = true;
    // The tempo the durations use while `bpm` holds an unusable value from a scene.
    float lastValidBpm_ = kDefaultBpm;
};

}  // namespace game
