// A load test of the tween library: 1,500 cubes, each with one paused
// position tween that is kept alive, all restarted together once a second
// towards targets that follow gradient noise around the cubes' places.
#pragma once

#include <array>
#include <memory>

#include "engine/core/Coroutine.h"
#include "game/framework/Common.h"
#include "game/tween/TransformChannels.h"
#include "game/tween/Tween.h"
#include "game/world/environment/PerlinNoiseGenerator.h"

namespace game {

class NoiseCubeBenchmark : public MonoBehaviour {
    ENGINE_OBJECT(NoiseCubeBenchmark, MonoBehaviour)
public:
    static constexpr int kCubeCount = 1500;

    std::array<Ref<GameObject>, kCubeCount> cubes;
    std::array<Vector3, kCubeCount> basePositions{};
    std::array<std::shared_ptr<Tween>, kCubeCount> tweens;
    std::array<std::shared_ptr<PositionChannel>, kCubeCount> channels;
    PerlinNoiseGenerator noise;
    float noiseTime = 0;
    int count = 0;
    Vector3 noiseInput;
    Vector3 target;

    void Start() override;

private:
    engine::IEnumerator UpdateTargets();
};

}  // namespace game
