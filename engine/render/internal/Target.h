// Private to engine/render: where draws go. The active target is a render
// texture or, when null, the screen's frame; the viewport is a pixel
// rectangle of it. While a camera draws, its own target and pixel rectangle
// are what a blit to "no destination" means.
#pragma once

#include <vector>

#include "engine/core/math/Color32.h"
#include "engine/core/math/Rect.h"

namespace engine {
class RenderTexture;
}

namespace engine::detail {

// Binds the target with a viewport covering all of it.
void BindTarget(RenderTexture* target);
void BindTarget(RenderTexture* target, const Rect& viewport);
RenderTexture* ActiveTarget();
// The size of a target: the texture's, or the frame's (the screen's).
int TargetWidth(const RenderTexture* target);
int TargetHeight(const RenderTexture* target);
// Pixels of a target (null: the frame), rows from the bottom; false without
// a device or outside the target.
bool ReadTargetPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<Color32>& out);

// Set for the time a camera draws and runs its image effects.
class CameraTargetScope {
public:
    CameraTargetScope(RenderTexture* target, const Rect& viewport);
    ~CameraTargetScope();
    CameraTargetScope(const CameraTargetScope&) = delete;
    CameraTargetScope& operator=(const CameraTargetScope&) = delete;
};
// False outside a camera's drawing.
bool CurrentCameraTarget(RenderTexture*& target, Rect& viewport);

}  // namespace engine::detail
