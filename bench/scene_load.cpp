// Loading a scene of N objects with three components each (a transform, two
// behaviours with a few fields), from the file on disk to the end of Awake.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneFile.h"

using namespace engine;

namespace {

// Times scene loading with two small behaviours as the payload. WriteScene writes the JSON once,
// before the loop; each iteration then makes a fresh World and Scene and has SceneFile::Load fill
// it. The type and field names in the JSON have to match those given to ENGINE_REGISTER, since the
// text is the one link between the writer and these classes. The file is removed after the last
// iteration.
class BenchMover : public MonoBehaviour {
    ENGINE_OBJECT(BenchMover, MonoBehaviour)
public:
    float speed = 1;
    Vector3 direction;
    Ref<GameObject> target;
};

class BenchTag : public MonoBehaviour {
    ENGINE_OBJECT(BenchTag, MonoBehaviour)
public:
    std::string label;
    int count = 0;
};

ENGINE_REGISTER(BenchMover) {
    type.Field("speed", &BenchMover::speed)
        .Field("direction", &BenchMover::direction)
        .Field("target", &BenchMover::target);
}
ENGINE_REGISTER(BenchTag) { type.Field("label", &BenchTag::label).Field("count", &BenchTag::count); }

std::filesystem::path WriteScene(int n) {
    // The object count is part of the name, so the different sizes do not overwrite each other's
    // file.
    auto path = std::filesystem::temp_directory_path() / ("ridgeway-bench-" + std::to_string(n) + ".scene.json");
    std::ofstream out(path);
    out << R"({"format": 1, "objects": [)";
    for (int i = 0; i < n; ++i) {
        // The comma goes before each object but the first, because JSON allows none after the
        // last.
        if (i) out << ",";
        out << R"({"id": "o)" << i << R"(", "name": "Object )" << i << R"(", "position": [)" << i << R"(, 0, 5],)"
            << R"("components": [{"type": "BenchMover", "fields": {"speed": 1.5, "direction": [1, 0, 0], "target": {"ref": "o0"}}},)"
            << R"({"type": "BenchTag", "fields": {"label": "t", "count": )" << i << "}}]}";
    }
    out << "]}";
    // The stream is closed as the function returns, which flushes the text to disk before the
    // first load.
    return path;
}

void BM_LoadScene(benchmark::State& state) {
    const int n = int(state.range(0));
    auto path = WriteScene(n);
    for (auto _ : state) {
        // Made inside the loop without pausing the clock, so building and destroying the World
        // count towards the time as well.
        World world;
        Scene* scene = world.CreateScene("bench", "", -1);
        LoadReport report;
        std::string fatal;
        if (!SceneFile::Load(path, *scene, report, fatal)) state.SkipWithError(fatal.c_str());
        benchmark::DoNotOptimize(scene->rootCount());
    }
    state.SetItemsProcessed(state.iterations() * n);
    std::filesystem::remove(path);
}

BENCHMARK(BM_LoadScene)->Arg(500)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
