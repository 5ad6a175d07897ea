#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OutputDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace audio {

namespace {
// The null device mixes a long frame in pieces, so its buffer stays small.
constexpr int64_t kNullBlock = 4096;
}  // namespace

System::System() = default;
System::~System() = default;

System& System::Instance() {
    // Never destroyed: the SDL audio thread may still call in while static
    // objects are torn down at exit.
    static System* system = new System();
    return *system;
}

System& System::Get() {
    System& system = Instance();
    system.Bind();
    return system;
}

void System::Bind() {
    if (!World::exists()) return;
    World& world = World::current();
    if (world.serial() == worldSerial_) return;
    worldSerial_ = world.serial();
    sources_.clear();
    listeners_.clear();
    listenerVolume_ = 1;
    listenerPause_ = false;
    {
        std::lock_guard guard(lock_);
        mixer_.Reset(device_ ? mixer_.clock() : SoftwareMixer::FrameAt(Time::unscaledTimeAsDouble()));
        clock_.store(mixer_.clock(), std::memory_order_release);
    }
    world.AddPhaseHook(FramePhase::Input, 100, [this] { Frame(); });
}

std::shared_ptr<Channel> System::Attach(AudioSource* source) {
    auto channel = std::make_shared<Channel>();
    // Room for overlapping one-shots, so that starting one seldom allocates.
    channel->oneShots.reserve(8);
    {
        std::lock_guard guard(lock_);
        mixer_.Add(channel);
    }
    sources_.push_back(source);
    return channel;
}

void System::Detach(AudioSource* source, const Channel* channel) {
    std::erase(sources_, source);
    std::lock_guard guard(lock_);
    mixer_.Remove(channel);
}

void System::AddListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
    if (listeners_.size() == 2)
        Debug::LogWarning("there are 2 audio listeners in the scene; the first one enabled hears", listener);
}

void System::RemoveListener(AudioListener* listener) { std::erase(listeners_, listener); }

ListenerPose System::Listener() const {
    ListenerPose pose;
    pose.volume = listenerVolume_;
    if (!listeners_.empty()) {
        const Transform* t = listeners_.front()->transform();
        pose.position = t->position();
        pose.rotation = t->rotation();
    }
    return pose;
}

void System::set_listenerPause(bool value) {
    listenerPause_ = value;
    std::lock_guard guard(lock_);
    mixer_.listenerPaused = value;
}

void System::Frame() {
    Sync();
    if (device_) return;
    const int64_t target = SoftwareMixer::FrameAt(Time::unscaledTimeAsDouble());
    std::lock_guard guard(lock_);
    block_.resize(size_t(kNullBlock) * kOutputChannels);
    while (mixer_.clock() < target) {
        const int64_t frames = std::min(kNullBlock, target - mixer_.clock());
        mixer_.Render(block_.data(), frames);
        if (wav_) wav_->Append(block_.data(), frames);
    }
    clock_.store(mixer_.clock(), std::memory_order_release);
}

void System::Sync() {
    // Transforms are read here, on the main thread, outside the lock.
    const ListenerPose pose = Listener();
    params_.clear();
    for (const AudioSource* source : sources_) params_.push_back(source->MixParams(pose));
    std::lock_guard guard(lock_);
    mixer_.listenerPaused = listenerPause_;
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->channel_->params = std::move(params_[i]);
}

void System::RenderForDevice(void* self, float* out, int frames) {
    auto* system = static_cast<System*>(self);
    std::lock_guard guard(system->lock_);
    system->mixer_.Render(out, frames);
    system->clock_.store(system->mixer_.clock(), std::memory_order_release);
}

bool System::StartNull(std::optional<std::filesystem::path> wavOut) {
    // Closed outside the lock: closing waits for the audio thread, which may
    // be waiting for the lock.
    device_.reset();
    std::unique_ptr<WavWriter> writer;
    bool ok = true;
    if (wavOut) {
        writer = std::make_unique<WavWriter>();
        std::string error;
        if (!writer->Open(*wavOut, error)) {
            Debug::LogError("audio output file: " + error);
            writer.reset();
            ok = false;
        }
    }
    // The clock goes on from where it is: after a device that ran ahead of
    // the frame time, the null device waits for the time to catch up.
    std::lock_guard guard(lock_);
    wav_ = std::move(writer);
    return ok;
}

bool System::StartDevice() {
    {
        std::lock_guard guard(lock_);
        wav_.reset();
    }
    if (device_) return true;
    std::string error;
    auto device = OpenSdlOutput(&System::RenderForDevice, this, error);
    if (!device) {
        Debug::LogError("no sound output (" + error + "); mixing on the null device");
        return false;
    }
    device_ = std::move(device);
    return true;
}

void System::Shutdown() {
    device_.reset();
    std::lock_guard guard(lock_);
    wav_.reset();
}

}  // namespace audio

bool AudioEngine::StartNullDevice(std::optional<std::filesystem::path> wavOut) {
    return audio::System::Get().StartNull(std::move(wavOut));
}

bool AudioEngine::StartDeviceOutput() { return audio::System::Get().StartDevice(); }

void AudioEngine::Shutdown() { audio::System::Instance().Shutdown(); }

bool AudioEngine::usingDeviceOutput() { return audio::System::Instance().usingDevice(); }

double AudioSettings::dspTime() { return double(audio::System::Get().clock()) / audio::kOutputRate; }

int AudioSettings::outputSampleRate() { return audio::kOutputRate; }

}  // namespace engine
