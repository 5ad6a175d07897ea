// Marks a place in the scene for the level's author: a solid sphere drawn in
// the gizmo pass.
#pragma once

#include "game/framework/Common.h"

namespace game {

class PositionMarker : public MonoBehaviour {
    ENGINE_OBJECT(PositionMarker, MonoBehaviour)
public:
    Color color = Color::gray();
    float radius = 0.5f;

    void OnDrawGizmos() override;
};

}  // namespace game
