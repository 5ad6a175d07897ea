// Per-frame cost of animators: N objects, each with an animator playing a
// looping clip of three curves (the x, y and z of its position) and an event.
#include "engine/anim/Animator.h"

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

using namespace engine;

namespace {

// Times whole world steps while many objects animate. The benchmark builds one clip and one
// controller shared by every object, then gives each object a StepCounter for the clip's event and
// an Animator. One step runs before the timed loop, which keeps first-frame work out of the
// result.
class StepCounter : public MonoBehaviour {
    ENGINE_OBJECT(StepCounter, MonoBehaviour)
public:
    void Step() { ++steps; }
    int steps = 0;
};

// The clip's event refers to the method only by string, so this name must match it.
ENGINE_REGISTER(StepCounter) { type.Method("Step", &StepCounter::Step); }

void BM_AnimatorFrame(benchmark::State& state) {
    World world;
    auto* clip = world.Create<AnimationClip>();
    clip->set_wrapMode(WrapMode::Loop);
    const char* parts[] = {"localPosition.x", "localPosition.y", "localPosition.z"};
    // The peaks are 1, 2 and 3; every curve starts and ends at 0, so the loop wraps without a
    // jump.
    for (int i = 0; i < 3; ++i)
        clip->SetCurve("", Transform::StaticType(), parts[i],
                       AnimationCurve({Keyframe(0, 0), Keyframe(0.5f, float(i + 1)), Keyframe(1, 0)}));
    clip->AddEvent({0.5f, "Step", {}});
    auto* controller = world.Create<AnimatorController>();
    controller->AddState("Move", clip);

    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Mover");
        go->AddComponent<StepCounter>();
        go->AddComponent<Animator>()->runtimeAnimatorController = Ref(controller);
    }
    world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    // Inverting the rate gives seconds / (iterations * n): a 50 us frame with 1000 animators reads
    // as 50 ns.
    state.counters["ns_per_animator"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
