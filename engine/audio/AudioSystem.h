// The audio module's shared state, private to the module: the mixer and its
// lock, the output device, the live sources and listeners of the current
// world, and access to the insides of clips and mixer groups.
//
// Threads: components call in on the main thread; the SDL output mixes on its
// audio thread. Everything the mix reads (the mixer, its channels and the
// group states) is touched only under `lock()`, held briefly on either side.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoftwareMixer.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace engine {
class AudioClip;
class AudioListener;
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace engine::audio {

class OutputDevice;
class WavWriter;

struct ListenerPose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float volume = 1;
};

class System {
public:
    // The state, bound to the current world: a new world starts with no
    // channels, the listener settings reset, and (on the null device) the
    // clock at the world's unscaled time.
    static System& Get();
    // The same state without binding, for teardown.
    static System& Instance();

    std::mutex& lock() { return lock_; }
    // Under lock().
    SoftwareMixer& mixer() { return mixer_; }
    // The clock as last published; safe without the lock.
    int64_t clock() const { return clock_.load(std::memory_order_acquire); }

    // A new channel in the mix, for a source that the per-frame update keeps in step.
    std::shared_ptr<Channel> Attach(AudioSource* source);
    void Detach(AudioSource* source, const Channel* channel);

    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    ListenerPose Listener() const;
    float listenerVolume() const { return listenerVolume_; }
    void set_listenerVolume(float value) { listenerVolume_ = value; }
    bool listenerPause() const { return listenerPause_; }
    void set_listenerPause(bool value);

    bool StartNull(std::optional<std::filesystem::path> wavOut);
    bool StartDevice();
    void Shutdown();
    bool usingDevice() const { return device_ != nullptr; }

private:
    System();
    ~System();
    void Bind();
    // The frame's audio work: settings of every source into the mix, then, on
    // the null device, the mix up to the frame's time.
    void Frame();
    void Sync();
    static void RenderForDevice(void* self, float* out, int frames);

    std::mutex lock_;
    SoftwareMixer mixer_;
    std::atomic<int64_t> clock_{0};
    std::unique_ptr<OutputDevice> device_;
    std::unique_ptr<WavWriter> wav_;

    uint64_t worldSerial_ = 0;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    float listenerVolume_ = 1;
    bool listenerPause_ = false;
    std::vector<ChannelParams> params_;  // reused by Sync
    std::vector<float> block_;           // reused by the null device
};

// The insides of the assets, for the module.
struct ClipAccess {
    static const std::shared_ptr<ClipData>& Data(const AudioClip& clip);
    // A clip of the data, owned by the current world.
    static AudioClip* Make(std::string name, ClipData data);
};

struct GroupAccess {
    static const std::shared_ptr<GroupState>& State(const AudioMixerGroup& group);
};

}  // namespace engine::audio
