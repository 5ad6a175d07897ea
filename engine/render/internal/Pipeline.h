// Private to engine/render: the render phase and what it keeps. Cameras draw
// into the frame in the world's Render phase; the frame is finished (pending
// screenshots written, the window shown) at the end of the frame.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class Material;
class Shader;

namespace detail {

struct RendererAccess {
    static void Add(Renderer* r);
    static void Remove(Renderer* r);
    static void See(Renderer* r) { r->seen_ = true; }
    // Applies this frame's sightings; true when visibility changed.
    static bool SettleVisibility(Renderer* r) {
        bool changed = r->visible_ != r->seen_;
        r->visible_ = r->seen_;
        r->seen_ = false;
        return changed;
    }
};

// Puts the render hooks into the current world once; every module entry that
// needs the frame drawn or finished calls it.
void EnsureRenderHooks();

// Draws one camera's view into its target, with its image effects, as the
// Render phase does for each camera; with a replacement shader (and tag) as
// Camera describes.
void RenderCameraNow(Camera& camera, const Shader* replacement, std::string_view tag);

// The material sprites draw with when given none, one per world.
Material* DefaultSpriteMaterial();

// Called at the end of each frame drawn, after the cameras and before the
// frame is shown; pending screenshots use it.
void AddFrameEndTask(std::function<void()> task);

}  // namespace detail
}  // namespace engine
