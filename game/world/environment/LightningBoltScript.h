// Stands in for the lightning-effect kit: each Trigger draws one jagged bolt
// mesh between two points, a trunk with forks as many as the forkedness asks,
// as wide as a draw from the trunk width range, gone after a draw from the
// duration range. Every trigger is kept as a record with the values it drew
// with, so that what a caller set around the call can be read back later.
#pragma once

#include <random>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/framework/Common.h"

namespace game {

class LightningBoltScript : public MonoBehaviour {
    ENGINE_OBJECT(LightningBoltScript, MonoBehaviour)
public:
    struct Strike {
        Vector3 start;
        Vector3 end;
        float forkedness = 0;
        Vector2 trunkWidthRange;
        Vector2 durationRange;
        float trunkWidth = 0;
        float duration = 0;
        int forks = 0;
        Ref<GameObject> bolt;
    };

    // 0 for a bare trunk, 1 for a fork at nearly every bend.
    float forkedness = 0.5f;
    Vector2 trunkWidthRange{0.1f, 0.3f};
    Vector2 durationRange{0.2f, 0.4f};
    // Times the trunk is halved and its midpoints pushed aside.
    int generations = 5;
    // How far a midpoint moves aside, in parts of its segment's length.
    float chaos = 0.2f;
    Color color{0.85f, 0.9f, 1.0f, 1.0f};
    // Without one, a flat-colour material of the bolt's colour.
    Ref<Material> material;
    int seed = 7;

    // The latest strikes, oldest first; a long storm keeps only the last
    // kKeptStrikes.
    static constexpr size_t kKeptStrikes = 64;
    std::vector<Strike> strikes;

    void Trigger(Vector3 start, Vector3 end);
    // The bolts still on screen.
    int ActiveBolts() const;

private:
    float Draw(float min, float max);
    void AddBranch(std::vector<Vector3>& vertices, std::vector<int>& triangles, Vector3 from, Vector3 to, float width,
                   int generations, int& forks, bool mayFork);

    std::mt19937 random_;
    bool seeded_ = false;
    Ref<Material> ownMaterial_;
};

}  // namespace game
