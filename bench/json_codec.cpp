// Reading and writing a free-form document of N records with the game's JSON
// codec. Its peer is the engine's reader of scene files on the same text:
// `engine_read_ratio` is the engine's time per read over the codec's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/scene/Json.h"
#include "game/framework/JsonCodec.h"

namespace {

std::string Document(int records) {
    std::string text = "{\"records\":[";
    for (int i = 0; i < records; ++i) {
        if (i > 0) text += ',';
        text += "{\"id\":" + std::to_string(i) + ",\"name\":\"record \\u00e9" + std::to_string(i) +
                "\",\"weight\":" + std::to_string(i * 0.25) + ",\"tags\":[true,false,null],\"point\":[1.5,-2,3e2]}";
    }
    return text + "]}";
}

void BM_JsonCodecRead(benchmark::State& state) {
    const std::string text = Document(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(game::JsonCodec::Deserialize(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));

    const auto codecStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(game::JsonCodec::Deserialize(text));
    const auto engineStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(engine::ParseJson(text));
    const auto engineEnd = std::chrono::steady_clock::now();
    state.counters["engine_read_ratio"] = std::chrono::duration<double>(engineEnd - engineStart).count() /
                                          std::chrono::duration<double>(engineStart - codecStart).count();
}
BENCHMARK(BM_JsonCodecRead)->Arg(10)->Arg(100)->Arg(1000);

void BM_JsonCodecWrite(benchmark::State& state) {
    const game::JsonValue value = game::JsonCodec::Deserialize(Document(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(game::JsonCodec::Serialize(value));
}
BENCHMARK(BM_JsonCodecWrite)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
