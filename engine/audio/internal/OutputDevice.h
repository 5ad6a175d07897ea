// The sound card behind AudioDevice, private to the module. Only
// SdlOutput.cpp sees SDL.
#pragma once

#include <memory>
#include <string>

namespace engine::audio {

class OutputDevice {
public:
    virtual ~OutputDevice() = default;
};

// Called on the audio thread for `frames` stereo float frames at 48 kHz.
using RenderCallback = void (*)(void* user, float* out, int frames);

// Opens the default output and starts it; null with `error` set when none opens.
std::unique_ptr<OutputDevice> OpenSdlOutput(RenderCallback render, void* user, std::string& error);

}  // namespace engine::audio
