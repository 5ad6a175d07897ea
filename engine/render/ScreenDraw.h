// Screen-space geometry drawn into the frame after the cameras, through the
// renderer's own draw path: canvases and the immediate GUI draw this way.
#pragma once

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"

namespace engine {

class Material;
class MaterialPropertyBlock;
class Mesh;

class ScreenDraw {
public:
    // Makes the current world draw and show a frame every frame, also when
    // it has no camera; modules that draw into the frame call it when they
    // first take part in a world.
    static void EnsureFrame();

    // Makes the frame the draw target; false without a device.
    static bool Begin();
    // Draws one sub-mesh into `viewport` (pixels), clipped to `scissor` when
    // given. `values` are looked up before the material's own, then
    // `builtins` (the matrices).
    static void DrawMesh(Mesh& mesh, int submesh, const Material& material, const Matrix4x4& localToWorld,
                         const MaterialPropertyBlock& values, const MaterialPropertyBlock& builtins,
                         const Rect& viewport, const Rect* scissor);
    // Leaves the render state as the renderer expects it.
    static void End();
};

}  // namespace engine
