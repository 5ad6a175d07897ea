// Swings an object back and forth once a second along a Hermite curve
// through a list of points.
#pragma once

#include <vector>

#include "game/framework/Common.h"

namespace game {

class PointPathDemo : public MonoBehaviour {
    ENGINE_OBJECT(PointPathDemo, MonoBehaviour)
public:
    PointPathDemo() = default;

    std::vector<Vector3> points;
    // Gizmo lines per segment.
    float gizmoSteps = 10.0f;
    Ref<Transform> mover;
    float position = 0.0f;

    // The curve at a share of the whole list (0..1): its segment and the
    // local parameter in it. At 1, the last point. Needs two points.
    struct Place {
        int segment = 0;
        float t = 0.0f;
    };
    Place PlaceAt(float share) const;
    Vector3 Evaluate(const Place& place) const;

    void Update() override;
    void OnDrawGizmos() override;
};

}  // namespace game
