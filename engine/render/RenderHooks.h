// Where other engine modules (the UI, the immediate GUI, overlays of
// stand-in services) draw into the frame the cameras made. Hooks belong to
// the current world and run in increasing order, each guarded.
//
// - A camera hook runs for every camera after its renderers and gizmos and
//   before OnPostRender and its image effects, with the camera's target
//   bound, its viewport set and its matrices loaded (so world-space and
//   camera-space canvases draw with Graphics::DrawMeshNow and are graded by
//   the camera's effects).
// - A frame hook runs once all cameras have drawn, with the screen's frame
//   bound over its whole size (screen-space overlays: GL::LoadOrtho, then
//   draw). OnGUI comes later still, in the GUI phases of the frame.
#pragma once

#include <functional>

namespace engine {

class Camera;

class RenderHooks {
public:
    // Returns an id for Remove.
    static int AddCameraHook(int order, std::function<void(Camera&)> hook);
    static int AddFrameHook(int order, std::function<void()> hook);
    static void Remove(int id);
};

}  // namespace engine
