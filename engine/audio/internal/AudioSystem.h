// The audio module's state, private to the module: each world's mix (its
// mixer, live sources and listeners) and the devices that play them, and
// access to the insides of clips and mixer groups.
//
// Threads: components call in on the main thread; the SDL output mixes on its
// audio thread, reaching only its own device and, through the device's lock,
// the mixer of the world it plays. Everything the mix reads (the mixer, its
// channels, the group states and clip samples) is touched only under the
// world's Lock(), held briefly on either side.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/internal/SoftwareMixer.h"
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
class WorldAudio;

struct ListenerPose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float volume = 1;
};

// One started device. `playing` and the world's mixer behind it are read by
// the SDL audio thread, so both change only under `lock`; the world keeps
// the other end of the link (WorldAudio::device) on the main thread.
struct Device {
    explicit Device(AudioMode mode);
    ~Device();

    // On the null device, mixes the world it plays up to the output frame
    // `target` and records it; the sound output mixes by itself.
    void FollowFrames(int64_t target);
    // The SDL callback: `self` is the device.
    static void Render(void* self, float* out, int frames);

    const AudioMode mode;
    std::mutex lock;
    WorldAudio* playing = nullptr;
    std::unique_ptr<WavWriter> wav;
    std::unique_ptr<OutputDevice> output;
    std::vector<float> block;  // reused by the null device
};

// The audio of one world, kept as its module state: a new world starts with
// no channels, the listener settings at their defaults, and the clock at the
// world's unscaled time.
class WorldAudio {
public:
    WorldAudio() = default;
    ~WorldAudio();
    WorldAudio(const WorldAudio&) = delete;
    WorldAudio& operator=(const WorldAudio&) = delete;

    // The world's audio, hooked into its frame on first use.
    static WorldAudio& Of(World& world);
    // The current world's; null when there is no world.
    static WorldAudio* Current();

    // Held around every use of the mixer. Without a device no other thread
    // reads this world's mix, and nothing is held.
    std::unique_lock<std::mutex> Lock();
    // Under Lock().
    SoftwareMixer& mixer() { return mixer_; }
    // Locks.
    int64_t clock();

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

    // The device that plays this world; null for none. Set by AudioDevice,
    // together with the device's `playing`.
    Device* device = nullptr;

private:
    // The frame's audio work: settings of every source into the mix, then
    // the clock brought up to the frame's time.
    void Frame();
    void Sync();

    bool hooked_ = false;
    SoftwareMixer mixer_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    float listenerVolume_ = 1;
    bool listenerPause_ = false;
    std::vector<ChannelParams> params_;  // reused by Sync
};

// Held around changes to assets that the mix reads (clip samples, group
// gains): the lock of the current world's device, if it has one.
std::unique_lock<std::mutex> LockCurrentMix();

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
