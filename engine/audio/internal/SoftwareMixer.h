// The mixing core, private to the audio module: clip sample data, mixer group
// gains and the channels that the sources drive, mixed into 48 kHz stereo
// float frames. It knows nothing of objects or threads; the world's audio
// holds its lock around every use.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine::audio {

inline constexpr int kOutputRate = 48000;
inline constexpr int kOutputChannels = 2;
// A scheduled time that never comes.
inline constexpr int64_t kNever = std::numeric_limits<int64_t>::max();

// Decoded samples, interleaved, `frames` x `channels` floats in -1..1.
struct ClipData {
    int channels = 1;
    int frequency = kOutputRate;
    int64_t frames = 0;
    std::vector<float> samples;
};

// One mixer group as the mix sees it: its own gain and pitch, applied on top
// of its parent's.
struct GroupState {
    std::shared_ptr<GroupState> parent;
    float gain = 1;
    float pitch = 1;
};

// One clip playing on a channel.
struct Voice {
    std::shared_ptr<ClipData> clip;
    double position = 0;      // clip frames, fractional when resampled
    int64_t startSample = 0;  // the output sample at which it begins to sound
    float volumeScale = 1;
};

// What the main thread sets on a channel; read once per mixed block.
struct ChannelParams {
    float gain = 1;  // volume, distance attenuation and listener volume; 0 when muted
    float pan = 0;   // -1 left .. 1 right
    float pitch = 1;
    bool loop = false;
    bool followsListenerPause = true;
    std::shared_ptr<GroupState> group;
};

// The sound of one source: its clip (the main voice) and its one-shots.
struct Channel {
    ChannelParams params;
    bool paused = false;
    bool hasMain = false;
    Voice main;
    int64_t endSample = kNever;  // where the main voice stops
    std::vector<Voice> oneShots;

    bool sounding() const { return hasMain || !oneShots.empty(); }
    // Stops every voice and forgets the schedule.
    void Clear();
};

class SoftwareMixer {
public:
    // The number of output frames mixed so far; frame n plays at n / rate s.
    int64_t clock() const { return clock_; }
    // Drops every channel and sets the clock.
    void Reset(int64_t clock);

    void Add(std::shared_ptr<Channel> channel);
    void Remove(const Channel* channel);

    bool listenerPaused = false;

    // Overwrites `frames` stereo frames of `out` with the mix from the clock
    // on, then advances the clock.
    void Render(float* out, int64_t frames);

    // Moves the clock on to `clock`, when it is behind, without mixing: the
    // voices hold where they are.
    void SkipTo(int64_t clock);

    // The output frame of a time on the audio clock: the nearest, saturated
    // so that a time too far ahead never comes.
    static int64_t FrameAt(double seconds);

private:
    std::vector<std::shared_ptr<Channel>> channels_;
    int64_t clock_ = 0;
};

}  // namespace engine::audio
