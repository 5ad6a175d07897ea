// A seeded list of points over a rectangle, drawn as boxes in the editor
// view. It sizes the list and seeds the generator; the points themselves
// stay where the scene put them.
#pragma once

#include <vector>

#include "game/framework/Common.h"

namespace game {

class SeededPointSet : public MonoBehaviour {
    ENGINE_OBJECT(SeededPointSet, MonoBehaviour)
public:
    Ref<GameObject> prefab;
    Color areaColor{0.1f, 0.1f, 0.9f, 0.5f};
    Color pointColor{0.9f, 0.1f, 0.1f, 0.5f};
    Vector2 area{40, 40};
    int count = 5;
    int seed = 1337;

    // World points.
    std::vector<Vector3> points;

    void Start() override { Generate(); }
    void Generate();
    void OnDrawGizmos() override;
};

}  // namespace game
