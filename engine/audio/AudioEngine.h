// Where the mix goes. Without a device started, the null device runs: it
// mixes in lock-step with the frames, so the audio clock advances exactly
// with the unscaled frame time and every run is repeatable. A window build
// starts the SDL output, which mixes on its own audio thread.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

class AudioEngine {
public:
    // Switches to the null device. With a file, the mix is also written there
    // as a 32-bit float stereo WAV at 48 kHz; its first frame is the audio
    // clock at this call (frame 0 when called before the first frame). The
    // header is kept up to date after every frame, so the file is complete
    // at any time. A new world starts its clock at 0 again while the file
    // goes on, so one file should hear one world. Returns false (and logs
    // why) when the file cannot be written; the null device then runs
    // without it.
    static bool StartNullDevice(std::optional<std::filesystem::path> wavOut = std::nullopt);

    // Opens the default sound output through SDL. Returns false (and logs
    // why) when no device opens; the null device then stays.
    static bool StartDeviceOutput();

    // Closes the device and the WAV file; audio goes on on a plain null device.
    static void Shutdown();

    // True while the SDL output plays the mix.
    static bool usingDeviceOutput();
};

}  // namespace engine
