/*
 * Stateless arithmetic that turns clip frames, playback position and pitch into seconds, and
 * amplitudes into decibels, for the sound components to schedule and fade with.
 */
#include "game/audio/AudioUtil.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeMarks.h"

namespace game {

double AudioUtil::ClipLength(const engine::AudioClip& clip) { return double(clip.samples()) / clip.frequency(); }

double AudioUtil::ClipEndDspTime(const engine::AudioSource& source) {
    const engine::AudioClip& clip = *source.clip();
    // At 48000 Hz, a clip of 96000 samples standing at sample 24000 ends 1.5 s after the present
    // clock time.
    return engine::AudioSettings::dspTime() + double(clip.samples() - source.timeSamples()) / clip.frequency();
}

float AudioUtil::LengthAtPitch(const engine::AudioSource& source) {
    return float(ClipLength(*source.clip())) / source.pitch();
}

float AudioUtil::RemainingAtPitch(const engine::AudioSource& source) {
    // time() counts clip seconds, so a 10 s clip at 4 s with pitch 2 has 3 s left.
    return (float(ClipLength(*source.clip())) - source.time()) / source.pitch();
}

float AudioUtil::LinearToDecibel(float value) {
    if (value == 0.0f) return kSilenceDecibels;
    return 20.0f * std::log10(value);
}

float AudioUtil::DecibelToLinear(float value) { return std::pow(10.0f, value / 20.0f); }

// Its helpers read as members of the clip, source or float they take first.
ENGINE_TYPE_MARKS(AudioUtil) { marks.extensionClass = true; }

}  // namespace game
