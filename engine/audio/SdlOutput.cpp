// The SDL sound output: SDL's audio thread pulls the mix through a callback.
#include <SDL.h>

#include "engine/audio/internal/OutputDevice.h"
#include "engine/audio/internal/SoftwareMixer.h"

namespace engine::audio {

namespace {

// Owns one SDL audio device. SDL's thread calls the render callback with the user pointer, so what
// they refer to must outlive this object.
class SdlOutput final : public OutputDevice {
public:
    SdlOutput(RenderCallback render, void* user) : render_(render), user_(user) {}
    ~SdlOutput() override {
        // Closing comes first, as it ends the callbacks into this object. Each step has its own
        // condition because Open can fail between the two.
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL audio: ") + SDL_GetError();
            return false;
        }
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = kOutputRate;
        want.format = AUDIO_F32SYS;
        want.channels = kOutputChannels;
        // Frames per callback: 512 at 48 kHz is about 10.7 ms of sound.
        want.samples = 512;
        want.callback = &SdlOutput::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the device takes, so
        // the mix is always 48 kHz stereo float.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_ == 0) {
            error = std::string("SDL audio device: ") + SDL_GetError();
            return false;
        }
        // SDL opens a device paused; callbacks begin only from here.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

private:
    static void Callback(void* self, Uint8* stream, int length) {
        auto* out = static_cast<SdlOutput*>(self);
        // SDL gives the length in bytes: 4096 bytes of stereo floats are 512 frames.
        out->render_(out->user_, reinterpret_cast<float*>(stream), length / int(kOutputChannels * sizeof(float)));
    }

    RenderCallback render_;
    void* user_;
    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
};

}  // namespace

std::unique_ptr<OutputDevice> OpenSdlOutput(RenderCallback render, void* user, std::string& error) {
    auto device = std::make_unique<SdlOutput>(render, user);
    // Dropping the half-opened object runs its destructor, which releases whatever Open had
    // acquired.
    if (!device->Open(error)) return nullptr;
    return device;
}

}  // namespace engine::audio
