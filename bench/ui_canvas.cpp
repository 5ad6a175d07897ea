// A headless frame of an overlay canvas with N buttons (an image and a text
// label each), one label changing every frame, through the real frame:
// layout, mesh rebuilds of what changed, the draws into the EGL context at
// 1024x768, and a graphic ray cast of the mouse by the event system.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/HeadlessRendering.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

RectTransform* Rect(Transform* parent, const char* name, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* r = go->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = Vector2::zero();
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

void BM_UICanvas(benchmark::State& state) {
    auto device = bench_support::StartHeadlessRendering(state);
    if (!device) return;
    World world;
    device->Attach(world);
    const int n = int(state.range(0));
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
    std::vector<Text*> labels;
    for (int i = 0; i < n; ++i) {
        Vector2 at(80.0f + float(i % 8) * 120.0f, 40.0f + float(i / 8) * 60.0f);
        RectTransform* r = Rect(root->transform(), "Button", at, {110, 50});
        r->gameObject()->AddComponent<Image>()->color = Color(0.3f, 0.6f, 0.3f, 1);
        r->gameObject()->AddComponent<Button>();
        RectTransform* l = Rect(r->transform(), "Label", {55, 25}, {110, 50});
        auto* text = l->gameObject()->AddComponent<Text>();
        text->text = "Level " + std::to_string(i + 1);
        text->fontSize = 18;
        text->alignment = TextAnchor::MiddleCenter;
        labels.push_back(text);
    }
    world.Step(1.0f / 60.0f);
    const int64_t draws = RenderDevice::stats().drawCalls;
    int frame = 0;
    for (auto _ : state) {
        labels[size_t(frame % n)]->text = "Level " + std::to_string(frame % 100);
        world.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(RenderDevice::ReadPixel(0, 0));
        ++frame;
    }
    state.counters["draws_per_frame"] = double(RenderDevice::stats().drawCalls - draws) / double(frame);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_UICanvas)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace
