/*
 * Joins a world's audio sources and listeners to the software mixer. Of sets the module up on
 * first use: it starts the mixer's clock at the world's time and hooks Frame into the Input phase.
 * Each Frame then copies the sources' settings into their channels and brings the mix up to the
 * frame's time, through the device if there is one, else by moving the clock. Attach, Detach and
 * Sync change the mix under the device's lock; the source and listener lists change outside it, so
 * they belong to one thread.
 */
#include "engine/audio/internal/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace audio {

WorldAudio::~WorldAudio() {
    // The device may be mixing this world on its thread.
    if (!device) return;
    std::lock_guard guard(device->lock);
    device->playing = nullptr;
}

WorldAudio& WorldAudio::Of(World& world) {
    WorldAudio& audio = world.Module<WorldAudio>();
    // The flag keeps later calls from resetting the running mix or hooking Frame twice.
    if (!audio.hooked_) {
        audio.hooked_ = true;
        audio.mixer_.Reset(SoftwareMixer::FrameAt(Time::unscaledTimeAsDouble()));
        world.AddPhaseHook(FramePhase::Input, 100, [&audio] { audio.Frame(); });
    }
    return audio;
}

WorldAudio* WorldAudio::Current() { return World::exists() ? &Of(World::current()) : nullptr; }

// Without a device this returns a lock that owns no mutex. The mutex is not recursive, so a caller
// holding the lock must not call clock(), Attach or Detach.
std::unique_lock<std::mutex> WorldAudio::Lock() {
    return device ? std::unique_lock(device->lock) : std::unique_lock<std::mutex>();
}

int64_t WorldAudio::clock() {
    auto guard = Lock();
    return mixer_.clock();
}

std::shared_ptr<Channel> WorldAudio::Attach(AudioSource* source) {
    auto channel = std::make_shared<Channel>();
    // Room for overlapping one-shots, so that starting one seldom allocates.
    channel->oneShots.reserve(8);
    {
        auto guard = Lock();
        mixer_.Add(channel);
    }
    sources_.push_back(source);
    return channel;
}

void WorldAudio::Detach(AudioSource* source, const Channel* channel) {
    // The list holds raw pointers, so a source must be detached before it dies, or the next Sync
    // would read it.
    std::erase(sources_, source);
    auto guard = Lock();
    mixer_.Remove(channel);
}

void WorldAudio::AddListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    listeners_.push_back(listener);
    if (listeners_.size() == 2)
        Debug::LogWarning("there are 2 audio listeners in the scene; the first one enabled hears", listener);
}

void WorldAudio::RemoveListener(AudioListener* listener) { std::erase(listeners_, listener); }

ListenerPose WorldAudio::Listener() const {
    ListenerPose pose;
    pose.volume = listenerVolume_;
    if (!listeners_.empty()) {
        const Transform* t = listeners_.front()->transform();
        pose.position = t->position();
        pose.rotation = t->rotation();
    }
    return pose;
}

void WorldAudio::set_listenerPause(bool value) {
    listenerPause_ = value;
    auto guard = Lock();
    mixer_.listenerPaused = value;
}

void WorldAudio::Frame() {
    Sync();
    const int64_t target = SoftwareMixer::FrameAt(Time::unscaledTimeAsDouble());
    if (device)
        device->FollowFrames(target);
    else
        mixer_.SkipTo(target);
}

void WorldAudio::Sync() {
    // Transforms are read here, on the main thread, outside the lock.
    const ListenerPose pose = Listener();
    params_.clear();
    // Entry i belongs to sources_[i], so the list must not change before the loop below has moved
    // the settings out.
    for (const AudioSource* source : sources_) params_.push_back(source->MixParams(pose));
    auto guard = Lock();
    mixer_.listenerPaused = listenerPause_;
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->channel_->params = std::move(params_[i]);
}

std::unique_lock<std::mutex> LockCurrentMix() {
    // Bypasses Of, so that taking the lock neither resets a clock nor adds a frame hook.
    WorldAudio* audio = World::exists() ? World::current().FindModule<WorldAudio>() : nullptr;
    return audio ? audio->Lock() : std::unique_lock<std::mutex>();
}

}  // namespace audio

double AudioSettings::dspTime() {
    audio::WorldAudio* audio = audio::WorldAudio::Current();
    return audio ? double(audio->clock()) / audio::kOutputRate : 0.0;
}

int AudioSettings::outputSampleRate() { return audio::kOutputRate; }

}  // namespace engine
