// Clip-time and decibel conversions shared by the sound components. -80 dB
// is the game's silence: fades to silence end there, and amplitude 0 maps to it.
#pragma once

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

struct AudioUtil {
    static constexpr float kSilenceDecibels = -80.0f;

    // Seconds, from the clip's frames and frequency.
    static double ClipLength(const engine::AudioClip& clip);
    // The audio-clock time at which the source's clip ends, playing on at pitch 1.
    static double ClipEndDspTime(const engine::AudioSource& source);
    static float LengthAtPitch(const engine::AudioSource& source);
    static float RemainingAtPitch(const engine::AudioSource& source);
    // Exactly 0 gives -80 dB; there is no floor above 0, so 1e-5 gives -100 dB.
    static float LinearToDecibel(float value);
    static float DecibelToLinear(float value);
};

}  // namespace game
