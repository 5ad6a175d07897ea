// Private to engine/ui and engine/gui: drawing screen-space geometry into
// the frame after the cameras, through the renderer's own draw path.
#pragma once

#include <vector>

#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"

namespace engine {
class GUIText;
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

void GetLiveGUITexts(std::vector<GUIText*>& out);

}  // namespace engine::detail
