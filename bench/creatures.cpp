// Creatures in the frame loop: N herds of 8 sheep, each herd on its own
// meadow path between two resting spots, and 2 trains on their own chains
// of three crossing tracks, set back to the start of the chain whenever
// they have stopped. The cost is per frame: the sheep's steps and the
// shared check of all herds with their re-plans, the trains' steps,
// braking and re-plans after each hand-over. 20 birds sit on two ropes;
// every two seconds one rope jumps, and the birds on it fly to the other.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/StraightPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Assets.h"
#include "game/camera/GameCamera.h"
#include "game/framework/GameController.h"
#include "game/pathnet/RouteFinder.h"
#include "game/pathnet/SplineIntersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineNode.h"
#include "game/walkers/Bird.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/walkers/SheepHerd.h"
#include "game/walkers/SheepRestingSpot.h"
#include "game/walkers/SheepWalker.h"
#include "game/walkers/SplineTrain.h"

using namespace engine;
using game::Spline;

namespace {

constexpr int kSheepPerHerd = 8;
constexpr int kTrains = 2;
constexpr int kBirds = 20;
// Frames between the jumps of a rope that scare its birds off.
constexpr int kRopeJumpFrames = 120;
constexpr float kFrame = 1.0f / 60.0f;

using bench_support::MakePath;

game::SplineAttachedObject* Place(GameObject* go, Spline* on, float parameter) {
    auto* place = go->AddComponent<game::SplineAttachedObject>();
    place->halfHeightOffset = false;
    place->SetSplineAndParameter(on, parameter);
    return place;
}

struct Creatures {
    std::vector<game::SheepHerd*> herds;
    std::vector<Spline*> ropes;
    game::BirdSpawner* birds = nullptr;
    std::vector<game::SplineTrain*> trains;
    std::vector<Spline*> trainStarts;
    std::vector<Spline*> trainEnds;
};

Creatures Build(World& world, int herdCount) {
    GameObject::Create("Game Controller")->AddComponent<game::GameController>();
    GameObject* cameraObject = GameObject::Create("Game Camera");
    cameraObject->set_tag("MainCamera");
    cameraObject->transform()->set_position({0.0f, 0.0f, -12.0f});
    cameraObject->AddComponent<game::GameCamera>();
    Spline* aside = MakePath(world, "Aside", {-6, -4.5f}, {6, -4.5f}, 0.0f);
    std::vector<Spline*> meadows;
    for (int h = 0; h < herdCount; ++h) {
        const float y = -3.5f + 5.0f * float(h) / float(std::max(1, herdCount - 1));
        meadows.push_back(MakePath(world, "Meadow " + std::to_string(h), {-6, y}, {6, y}, 1.0f + 0.2f * float(h)));
    }
    Creatures c;
    // Each train's chain: a crossing in the far half of every track but the last.
    for (int t = 0; t < kTrains; ++t) {
        const float y = 2.5f + 1.2f * float(t);
        const float z = 6.0f + float(t);
        Spline* first = MakePath(world, "Track A" + std::to_string(t), {-6, y}, {0.5f, y}, z);
        MakePath(world, "Track B" + std::to_string(t), {-2.5f, y - 0.25f}, {3.5f, y + 0.35f}, z);
        c.trainEnds.push_back(MakePath(world, "Track C" + std::to_string(t), {1.5f, y + 0.5f}, {6, y - 0.2f}, z));
        c.trainStarts.push_back(first);
    }
    world.Run(1, kFrame);

    GameObject* player = GameObject::Create("Player");
    player->set_tag("Player");
    auto* walker = player->AddComponent<game::MoveOnSpline>();
    walker->halfHeightOffset = false;
    walker->SetSplineAndParameter(aside, 0.5f);

    for (int h = 0; h < herdCount; ++h) {
        world.BeginBatch();
        std::vector<game::SheepRestingSpot*> spots;
        for (float p : {0.15f, 0.85f}) {
            GameObject* spot = GameObject::Create("Spot");
            Place(spot, meadows[size_t(h)], p);
            spots.push_back(spot->AddComponent<game::SheepRestingSpot>());
        }
        GameObject* go = GameObject::Create("Herd " + std::to_string(h));
        go->transform()->set_position(meadows[size_t(h)]->GetPositionOnSpline(0.15f));
        Place(go, meadows[size_t(h)], 0.15f);
        go->AddComponent<game::RouteFinder>()->raycastVisibility = false;
        go->AddComponent<BoxCollider>()->set_size({2.0f, 1.0f, 1.0f});
        auto* herd = go->AddComponent<game::SheepHerd>();
        herd->speedRange = Vector2(2.0f, 3.0f);
        for (auto* s : spots) herd->restingSpots.emplace_back(s);
        for (int i = 0; i < kSheepPerHerd; ++i) {
            GameObject* one = GameObject::CreateIn(*go->scene(), "Sheep", go->transform());
            one->transform()->set_localPosition({0.1f * float(i), 0.0f, 0.0f});
            one->AddComponent<game::SheepWalker>()->halfHeightOffset = false;
        }
        world.EndBatch();
        c.herds.push_back(herd);
    }
    for (int t = 0; t < kTrains; ++t) {
        world.BeginBatch();
        GameObject* go = GameObject::Create("Train " + std::to_string(t));
        auto* train = go->AddComponent<game::SplineTrain>();
        go->AddComponent<game::RouteFinder>()->raycastVisibility = false;
        train->halfHeightOffset = false;
        train->speed = 3.0f;
        train->waitDistance = 0.5f;
        train->lockDistance = 1.0f;
        train->decelerationDistance = 1.5f;
        world.EndBatch();
        train->SetSplineAndParameter(c.trainStarts[size_t(t)], 0.05f);
        c.trains.push_back(train);
    }
    for (float y : {6.0f, 7.5f}) {
        Spline* rope = MakePath(world, "Rope", {-4, y}, {4, y}, 0.5f);
        rope->updateMode = Spline::UpdateMode::EveryFrame;
        c.ropes.push_back(rope);
    }
    c.birds = GameObject::Create("Birds")->AddComponent<game::BirdSpawner>();
    for (Spline* rope : c.ropes) c.birds->ropes.push_back(Ref(rope->gameObject()));
    c.birds->ropeIndexRange = Vector2(0, 2);
    c.birds->birdCount = kBirds;
    c.birds->birdPrefab = Ref(Assets::Load<GameObject>("prefabs/bird.prefab.json"));
    c.birds->disturbTolerance = 0.3f;
    c.birds->perchDelay = 1.0f;
    c.birds->flightSpeed = 6.0f;
    c.birds->arcHeight = 1.0f;
    c.birds->followDistance = 0.2f;
    world.Run(2, kFrame);
    return c;
}

// Moves a rope up or down by half a unit, which scares its birds off.
void Jump(Spline* rope, float dy) {
    for (game::SplineNode* node : rope->SplineNodes()) {
        const Vector3 p = node->transform()->position();
        node->transform()->set_position({p.x, p.y + dy, p.z});
    }
    rope->UpdateSpline();
}

void BM_CreaturesPerFrame(benchmark::State& state) {
    World world;
    Creatures c = Build(world, int(state.range(0)));
    long long walkingSheep = 0, restarts = 0, onLastTrack = 0, flyingBirds = 0, frame = 0;
    for (auto _ : state) {
        if (++frame % kRopeJumpFrames == 0) {
            const size_t which = size_t(frame / kRopeJumpFrames) % c.ropes.size();
            Jump(c.ropes[which], (frame / kRopeJumpFrames) % 4 < 2 ? 0.5f : -0.5f);
        }
        world.Run(1, kFrame);
        for (size_t t = 0; t < c.trains.size(); ++t) {
            game::SplineTrain* train = c.trains[t];
            if (train->Spline() == c.trainEnds[t]) ++onLastTrack;
            if (train->IsWalking() || train->replanPending) continue;
            train->SetSplineAndParameter(c.trainStarts[t], 0.05f);
            train->CheckIntersections();
            ++restarts;
        }
        for (const game::SheepHerd* herd : c.herds)
            for (const auto& one : herd->sheep)
                if (one->IsWalking()) ++walkingSheep;
        for (const auto& bird : c.birds->birds)
            if (const auto* b = bird ? bird->GetComponentInChildren<game::Bird>() : nullptr; b && b->flying)
                ++flyingBirds;
    }
    const double frames = double(state.iterations());
    state.counters["sheep"] = double(c.herds.size() * kSheepPerHerd);
    state.counters["trains"] = kTrains;
    state.counters["birds"] = double(c.birds->birds.size());
    state.counters["flying_birds_per_frame"] = benchmark::Counter(double(flyingBirds) / frames);
    state.counters["walking_sheep_per_frame"] = benchmark::Counter(double(walkingSheep) / frames);
    state.counters["train_restarts_per_1000_frames"] = benchmark::Counter(1000.0 * double(restarts) / frames);
    // Share of the trains' frames on the last track of their chains.
    state.counters["trains_on_last_track"] = benchmark::Counter(double(onLastTrack) / frames / kTrains);
    // Leaving the level is a scene unload: nothing takes crossings apart.
    game::GameController::set_SceneActive(false);
}

}  // namespace

BENCHMARK(BM_CreaturesPerFrame)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);
