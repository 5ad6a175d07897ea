// Where a world's mix goes. Whoever starts a device owns it (the player, or a
// test) and attaches it to the world it plays; a device plays one world at a
// time, and a world hears one device.
//
// The null device mixes in lock-step with the frames, so the audio clock
// advances exactly with the unscaled frame time and every run is repeatable.
// The sound output (SDL) mixes on its own audio thread, and the clock follows
// the sound card.
//
// A world without a device mixes nothing: its clock still follows the
// unscaled time, as on the null device, and its voices hold where they are.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class World;

namespace audio {
struct Device;
}

enum class AudioMode { None, Null, Output };

class AudioDevice {
public:
    static std::unique_ptr<AudioDevice> StartNull();
    // The null device, also writing the mix to `wavOut` as a 32-bit float
    // stereo WAV at 48 kHz. Its first frame is the audio clock of the world
    // when the device is attached to it; the header is kept up to date after
    // every frame, so the file is complete at any time. Null, with the
    // reason, when the file cannot be written.
    static std::unique_ptr<AudioDevice> StartNull(const std::filesystem::path& wavOut, std::string& error);
    // Opens the default sound output through SDL; null, with the reason, when
    // none opens. It plays silence until it is attached.
    static std::unique_ptr<AudioDevice> StartOutput(std::string& error);
    // Closes the output and the file. The world it played has no device from
    // then on.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioMode mode() const;

    // The device plays the world's mix from now on, in place of any device
    // the world had, and stops playing the world it played before.
    void Attach(World& world);
    // The world has no device from now on.
    static void Detach(World& world);
    // The mode of the device that plays the world; None without one.
    static AudioMode modeOf(const World& world);

private:
    explicit AudioDevice(std::unique_ptr<audio::Device> device);

    std::unique_ptr<audio::Device> device_;
};

}  // namespace engine
