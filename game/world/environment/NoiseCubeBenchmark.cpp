/*
 * Start fills parallel arrays in which one index ties a cube to its base position, channel and
 * tween, then starts the coroutine. UpdateTargets walks the same indices, gives each channel a new
 * end value and restarts its tween, so no tween is created after Start.
 */
#include "game/world/environment/NoiseCubeBenchmark.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Primitive.h"
#include "engine/platform/Application.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

void NoiseCubeBenchmark::Start() {
    Application::set_targetFrameRate(60);
    TweenManager::set_defaultEaseKind(EaseKind(0));
    TweenManager::set_duplicateChannelPolicy(DuplicateChannelPolicy::Allow);
    TweenManager::set_validateTargets(true);
    TweenSettings settings;
    for (int i = 0; i < kCubeCount; ++i) {
        GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
        Object::DestroyImmediate(cube->GetComponent<BoxCollider>());
        Transform* t = cube->transform();
        // The cubes stand 0.1 apart in x, from -10 to 139.9, while z cycles through 0 to 9.
        t->set_position(Vector3(float(i) * 0.1f - 10.0f, t->position().y, float(i % 10)));
        cubes[size_t(i)] = Ref(cube);
        basePositions[size_t(i)] = t->position();
        channels[size_t(i)] = std::make_shared<PositionChannel>(false, Vector3(), false);
        auto tween = std::make_shared<Tween>(t, 1.0f, settings);
        tween->AddChannel(channels[size_t(i)]);
        // A finished tween has to stay usable, since the coroutine restarts the same object every
        // round.
        tween->set_autoRemove(false);
        tween->Pause();
        TweenManager::AddTween(tween);
        tweens[size_t(i)] = tween;
    }
    StartCoroutine(UpdateTargets());
}

engine::IEnumerator NoiseCubeBenchmark::UpdateTargets() {
    const engine::WaitForSeconds second(1.0f);
    for (;;) {
        for (count = 0; count < kCubeCount; ++count) {
            // Three different factors make the axes read different places of the same
            // one-dimensional noise.
            noiseInput = Vector3(noiseTime * 0.1365143f, noiseTime * 0.3365143f, noiseTime * 2.5564f);
            const Vector3& base = basePositions[size_t(count)];
            target = Vector3(noise.Noise1(noiseInput.x) * 100 + base.x, noise.Noise1(noiseInput.y) * 100 + base.y,
                             noise.Noise1(noiseInput.z) * 100 + base.z);
            channels[size_t(count)]->SetEndValue(target);
            tweens[size_t(count)]->Restart(true);
            // The inner loop never suspends, so deltaTime is constant within a round: at 1/60 s
            // each cube advances noiseTime by about 1.67.
            noiseTime += Time::deltaTime() * 100;
        }
        co_await second;
    }
}

ENGINE_REGISTER(NoiseCubeBenchmark) {}

}  // namespace game
