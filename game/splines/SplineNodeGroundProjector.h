// A level-design tool: drops the nodes of its object's spline onto the
// ground below them (or along another direction), keeping a small distance.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "game/framework/Common.h"

namespace game {

class SplineNodeGroundProjector : public MonoBehaviour {
    ENGINE_OBJECT(SplineNodeGroundProjector, MonoBehaviour)
public:
    SplineNodeGroundProjector() = default;

    LayerMask layerMask{-1};
    // Distance kept from the ground, back along the direction.
    float offset = 0.1f;
    // Hits on objects with any of these tags do not count as ground.
    std::vector<std::string> ignoredTags;
    Vector3 direction{0.0f, -1.0f, 0.0f};

    // Moves every live node to its nearest ground hit along the direction;
    // a node without one stays. A zero direction only warns.
    void ProjectNodes();
};

}  // namespace game
