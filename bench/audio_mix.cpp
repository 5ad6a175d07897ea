// The software mixer: N playing sources mixed on the null device, one second
// of 48 kHz stereo audio per iteration (60 frames). Half the sources are 2-D,
// half 3-D around a listener; the clips are 44.1 kHz and pitched, so every
// voice resamples, and every other one loops.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

void BM_MixOneSecond(benchmark::State& state) {
    World world;
    auto device = AudioDevice::StartNull();
    device->Attach(world);
    const int n = int(state.range(0));
    AudioClip* clip = AudioClip::Create("tone", 44100, 2, 44100);
    std::vector<float> tone(size_t(44100) * 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(float(i) * 0.02f);
    clip->SetData(tone, 0);
    GameObject::Create("Listener")->AddComponent<AudioListener>();
    for (int i = 0; i < n; ++i) {
        auto* source = GameObject::Create("Source")->AddComponent<AudioSource>();
        source->transform()->set_position(Vector3(float(i % 8) - 4.0f, 0, float(i / 8)));
        source->set_clip(clip);
        source->set_loop(true);
        source->set_pitch(0.9f + 0.2f * float(i) / float(n));
        source->set_spatialBlend(i % 2 == 0 ? 0.0f : 1.0f);
        source->Play();
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Run(60, 1.0f / 60.0f);
    state.counters["sources"] = double(n);
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_MixOneSecond)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
