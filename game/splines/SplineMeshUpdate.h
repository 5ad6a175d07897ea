// When the meshes built along a spline (the bent mesh and the hill) rebuild:
// their update modes, numbered as the spline's own, and the one decision both
// take each frame.
#pragma once

#include <cstdint>

namespace game {

class Spline;

struct SplineMeshUpdateModes {
    static constexpr int kNever = 0;
    static constexpr int kEveryFrame = 1;
    static constexpr int kEveryNthFrame = 2;
    static constexpr int kTimeInterval = 3;
    static constexpr int kWhenSplineRebuilt = 4;
};

// Whether a mesh in update `mode` rebuilds this frame. `nthFrameDue` answers
// the frame-period mode (the two meshes read a period of 0 differently). The
// time-interval mode keeps its last rebuild's time in `lastUpdateTime`; the
// spline-rebuilt mode follows the spline's revision, not its frame, so two
// rebuilds in one frame, or one after this check, still reach the mesh, and
// it records the spline's frame in `lastSplineUpdateFrame`.
bool SplineMeshRebuildDue(int mode, bool nthFrameDue, float deltaTime, const Spline* spline, float& lastUpdateTime,
                          uint64_t& lastSplineRevision, int& lastSplineUpdateFrame);

}  // namespace game
