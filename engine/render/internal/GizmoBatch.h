// Private to engine/render: the gizmo and debug-line geometry of a frame,
// built into meshes once and drawn by every camera.
#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

namespace engine {
class Camera;
}

namespace engine::detail {

class GizmoBatch {
public:
    // Runs OnDrawGizmos and turns what was drawn into meshes.
    static void BeginFrame();
    static void Draw(const Camera& camera);
    // Forgets this frame's shapes and expired debug lines.
    static void EndFrame();

    // A debug line that lasts `duration` seconds of game time (one frame
    // when 0), drawn in front of everything unless depth tested.
    static void AddDebugLine(const Vector3& from, const Vector3& to, const Color& color, float duration,
                             bool depthTest);
};

}  // namespace engine::detail
