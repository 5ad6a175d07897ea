// A fixed disturbance of the water around it: the WaterSurface above it
// gives the first of these under its marker container a touch slot each,
// centred on the marker moved by `offset`, of the size `scale` gives.
#pragma once

#include "game/framework/Common.h"

namespace game {

class WaterMarker : public MonoBehaviour {
    ENGINE_OBJECT(WaterMarker, MonoBehaviour)
public:
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
    Color gizmoColor{1, 0.92f, 0.062f, 0.4f};

    void OnDrawGizmos() override;
};

}  // namespace game
