// A keyboard tool for trying spline meshes out: W, S, A and D move the
// object over the ground, Space drops a spline node where it stands (and
// three more mesh segments), X takes the first node away again.
#pragma once

#include "game/framework/Common.h"

namespace game {

class Spline;
class SplineMesh;

class DebugMover : public MonoBehaviour {
    ENGINE_OBJECT(DebugMover, MonoBehaviour)
public:
    static constexpr float kSpeed = 4.0f;
    static constexpr int kSegmentsPerNode = 3;

    DebugMover() = default;

    Ref<game::Spline> spline;
    Ref<SplineMesh> splineMesh;

    void Update() override;
};

}  // namespace game
