// A fresh world played by a null audio device that writes the mix to a file,
// read back as a test asks; clips and WAV files made in code.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "support/TempContent.h"

namespace audio_test {

inline engine::AudioClip* MakeClip(const std::vector<float>& samples, int channels = 1, int frequency = 48000) {
    auto* clip = engine::AudioClip::Create("test", int(samples.size()) / channels, channels, frequency);
    clip->SetData(samples, 0);
    return clip;
}

inline engine::AudioClip* Constant(int frames, float value, int frequency = 48000) {
    return MakeClip(std::vector<float>(size_t(frames), value), 1, frequency);
}

// Sample i is (i + 1) / frames: every frame tells where in the clip it came from.
inline std::vector<float> RampSamples(int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) s[size_t(i)] = float(i + 1) / float(frames);
    return s;
}

// The bytes of a WAV file: a fmt chunk (plain or extensible) and a data chunk
// of `payload`, whose stated size may differ from its real one.
inline std::string WavBytes(uint16_t format, int channels, int rate, int bits, const std::string& payload,
                            bool extensible = false, int64_t statedDataSize = -1) {
    auto u16 = [](uint32_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
    auto u32 = [&](uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); };
    const uint32_t align = uint32_t(channels * bits / 8);
    std::string fmt = u16(extensible ? 0xFFFE : format) + u16(uint32_t(channels)) + u32(uint32_t(rate)) +
                      u32(uint32_t(rate) * align) + u16(align) + u16(uint32_t(bits));
    if (extensible) fmt += u16(22) + u16(uint32_t(bits)) + u32(0) + u16(format) + std::string(14, '\x10');
    const uint32_t dataSize = statedDataSize >= 0 ? uint32_t(statedDataSize) : uint32_t(payload.size());
    std::string body =
        "WAVE" + std::string("fmt ") + u32(uint32_t(fmt.size())) + fmt + "data" + u32(dataSize) + payload;
    return "RIFF" + u32(uint32_t(body.size())) + body;
}

inline std::string Pcm16(const std::vector<int16_t>& samples) {
    std::string s;
    for (int16_t v : samples) {
        s += char(uint16_t(v) & 0xFF);
        s += char(uint16_t(v) >> 8);
    }
    return s;
}

class MixRig {
public:
    MixRig() {
        engine::Debug::ClearLogs();
        std::string error;
        device = engine::AudioDevice::StartNull(content.root() / "mix.wav", error);
        EXPECT_NE(device, nullptr) << error;
        if (device) device->Attach(world);
    }

    void Frames(int n, float dt = 1.0f / 60.0f) { world.Run(n, dt); }

    // A source on a new object, not playing on awake.
    engine::AudioSource* Source(engine::AudioClip* clip, const std::string& name = "Source") {
        auto* go = engine::GameObject::Create(name);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->set_playOnAwake(false);
        source->set_clip(clip);
        return source;
    }

    // The mix written so far to a file of the content folder, read back
    // through the WAV loader: interleaved stereo frames.
    std::vector<float> Mix(const std::string& file = "mix.wav") {
        auto copy = content.root() / ("read" + std::to_string(++reads_) + ".wav");
        std::filesystem::copy_file(content.root() / file, copy);
        std::string error;
        auto* clip = static_cast<engine::AudioClip*>(
            engine::Assets::Load(copy.string(), engine::AudioClip::StaticType(), {}, error));
        EXPECT_NE(clip, nullptr) << error;
        if (!clip) return {};
        EXPECT_EQ(clip->channels(), 2);
        EXPECT_EQ(clip->frequency(), 48000);
        std::vector<float> data(size_t(clip->samples()) * 2);
        if (!data.empty()) clip->GetData(data, 0);
        return data;
    }

    // One side of the mix: 0 left, 1 right.
    std::vector<float> Side(int which, const std::string& file = "mix.wav") {
        std::vector<float> all = Mix(file), one;
        for (size_t i = size_t(which); i < all.size(); i += 2) one.push_back(all[i]);
        return one;
    }
    std::vector<float> Left(const std::string& file = "mix.wav") { return Side(0, file); }

    // The frames of one side that are not silent.
    static std::vector<size_t> Sounding(const std::vector<float>& side) {
        std::vector<size_t> at;
        for (size_t i = 0; i < side.size(); ++i)
            if (side[i] != 0.0f) at.push_back(i);
        return at;
    }

    static int CountLogs(engine::LogType type, const std::string& text) {
        int n = 0;
        for (const auto& e : engine::Debug::RecentLogs())
            if (e.type == type && e.message.find(text) != std::string::npos) ++n;
        return n;
    }

    engine::World world;
    testing_support::TempContent content;
    // Closed before the world goes.
    std::unique_ptr<engine::AudioDevice> device;

private:
    int reads_ = 0;
};

}  // namespace audio_test
