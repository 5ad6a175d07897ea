/*
 * Connects a world's mixer to a null or SDL device through two pointers: the device's `playing`
 * and the world's `device`. Attach, Detach and the destructor keep the two in step. The null
 * device is pulled forward by FollowFrames, while the SDL output calls Render from its audio
 * thread, so `playing` is read and changed under the device's lock.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/audio/internal/AudioSystem.h"
#include "engine/audio/internal/OutputDevice.h"
#include "engine/audio/internal/WavFile.h"
#include "engine/core/World.h"

namespace engine {

namespace audio {

namespace {
// The null device mixes a long frame in pieces, so its buffer stays small.
constexpr int64_t kNullBlock = 4096;
}  // namespace

Device::Device(AudioMode mode) : mode(mode) {}
Device::~Device() = default;

// Mixes until the mixer's clock reaches `target`, relying on Render to advance that clock. From
// clock 0 to target 10000 it renders blocks of 4096, 4096 and 1808 frames, each also appended to
// the WAV file if there is one.
void Device::FollowFrames(int64_t target) {
    if (mode != AudioMode::Null) return;
    std::lock_guard guard(lock);
    if (!playing) return;
    SoftwareMixer& mixer = playing->mixer();
    block.resize(size_t(kNullBlock) * kOutputChannels);
    // After a sound card that ran ahead of the frame time, this waits for the
    // time to catch up.
    while (mixer.clock() < target) {
        const int64_t frames = std::min(kNullBlock, target - mixer.clock());
        mixer.Render(block.data(), frames);
        if (wav) wav->Append(block.data(), frames);
    }
}

// A static function, so it can be passed as a plain callback with the device as `self`. With no
// world attached it must still fill the buffer, or stale data would be heard.
void Device::Render(void* self, float* out, int frames) {
    auto* device = static_cast<Device*>(self);
    std::lock_guard guard(device->lock);
    if (device->playing)
        device->playing->mixer().Render(out, frames);
    else
        std::fill(out, out + size_t(frames) * kOutputChannels, 0.0f);
}

}  // namespace audio

AudioDevice::AudioDevice(std::unique_ptr<audio::Device> device) : device_(std::move(device)) {}

AudioDevice::~AudioDevice() {
    // Closed outside the lock: closing waits for the audio thread, which may
    // be waiting for the lock.
    device_->output.reset();
    std::lock_guard guard(device_->lock);
    if (device_->playing) device_->playing->device = nullptr;
    device_->playing = nullptr;
}

std::unique_ptr<AudioDevice> AudioDevice::StartNull() {
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::make_unique<audio::Device>(AudioMode::Null)));
}

std::unique_ptr<AudioDevice> AudioDevice::StartNull(const std::filesystem::path& wavOut, std::string& error) {
    auto writer = std::make_unique<audio::WavWriter>();
    // Opened before the device is made, so a file that cannot be written leaves nothing to undo.
    if (!writer->Open(wavOut, error)) return nullptr;
    auto device = std::make_unique<audio::Device>(AudioMode::Null);
    device->wav = std::move(writer);
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(device)));
}

std::unique_ptr<AudioDevice> AudioDevice::StartOutput(std::string& error) {
    auto device = std::make_unique<audio::Device>(AudioMode::Output);
    // The callback keeps this raw pointer. It stays valid when the unique_ptr is moved into
    // AudioDevice, because the Device itself does not move.
    device->output = audio::OpenSdlOutput(&audio::Device::Render, device.get(), error);
    if (!device->output) return nullptr;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(device)));
}

AudioMode AudioDevice::mode() const { return device_->mode; }

void AudioDevice::Attach(World& world) {
    audio::WorldAudio& audio = audio::WorldAudio::Of(world);
    if (audio.device == device_.get()) return;
    // Unlinks the world's old device first; otherwise that device would go on mixing this world
    // too. Its lock is released before the next one is taken, so two device locks are never held
    // together.
    Detach(world);
    {
        std::lock_guard guard(device_->lock);
        if (device_->playing) device_->playing->device = nullptr;
        device_->playing = &audio;
    }
    audio.device = device_.get();
}

void AudioDevice::Detach(World& world) {
    audio::WorldAudio* audio = world.FindModule<audio::WorldAudio>();
    // Nothing to undo for a world without audio or a device, so repeated calls are harmless.
    if (!audio || !audio->device) return;
    {
        std::lock_guard guard(audio->device->lock);
        audio->device->playing = nullptr;
    }
    audio->device = nullptr;
}

AudioMode AudioDevice::modeOf(const World& world) {
    const audio::WorldAudio* audio = world.FindModule<audio::WorldAudio>();
    return audio && audio->device ? audio->device->mode : AudioMode::None;
}

}  // namespace engine
