// Meshes drawn over the frame with the UI material, for engine/ui's canvases
// and the immediate GUI of engine/gui above it.
#pragma once

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"

namespace engine {
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace engine::detail {

// The material UI geometry draws with ("UI/Default": vertex colour times
// texture, blended, no depth, both faces), one per world.
Material* UIMaterial();

// Makes the frame the draw target; false without a device.
bool BeginUIDraw();
// Draws one sub-mesh with `texture` into `viewport` (pixels), clipped to
// `scissor` when given. `viewProjection` maps world to clip space.
void DrawUIMesh(Mesh& mesh, int submesh, Texture* texture, const Matrix4x4& localToWorld,
                const Matrix4x4& viewProjection, const Rect& viewport, const Rect* scissor = nullptr);
// Leaves the render state as the renderer expects it.
void EndUIDraw();

}  // namespace engine::detail
