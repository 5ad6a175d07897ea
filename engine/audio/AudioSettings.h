// The audio clock and output format. The clock counts the frames mixed, so
// times on it are exact to the output sample: schedule music on it, never on
// frame time.
#pragma once

namespace engine {

class AudioSettings {
public:
    // Seconds of audio mixed so far in the current world. On the null device,
    // and in a world without a device, it equals the unscaled time rounded to
    // the output sample.
    static double dspTime();
    static int outputSampleRate();
};

}  // namespace engine
