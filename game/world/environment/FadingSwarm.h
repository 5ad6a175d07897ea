// Scatters a seeded number of copies of a prefab over a rectangle; each copy
// fades in, stays, fades out and reappears elsewhere, for as long as the
// swarm lives. All copies share the engine's random sequence from `seed`.
#pragma once

#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/render/Material.h"
#include "game/framework/Common.h"

namespace game {

class FadingSwarm : public MonoBehaviour {
    ENGINE_OBJECT(FadingSwarm, MonoBehaviour)
public:
    Ref<GameObject> prefab;
    // Centred on the swarm, in its local x and y.
    Vector2 area{40, 40};
    Vector2 fadeSpeedRange{1, 2};
    // Seconds.
    Vector2 visibleTimeRange{1, 5};
    Vector2 hiddenTimeRange{0.1f, 1};
    int count = 5;
    int seed = 1337;
    Color gizmoColor{0.1f, 0.1f, 0.9f, 0.5f};

    // World points of the first placements.
    std::vector<Vector3> positions;

    void Start() override;
    void Spawn();
    Vector3 RandomPointInArea() const;
    void OnDrawGizmos() override;

private:
    engine::IEnumerator Member(Ref<Material> material, Ref<Transform> member);
};

}  // namespace game
