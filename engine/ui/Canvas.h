// The root of a UI tree: where its graphics appear and in what order.
//
// A root canvas (one with no canvas above it) sizes its rect transform to
// what it covers. ScreenSpaceOverlay covers the screen, one unit a pixel,
// origin at the lower left; ScreenSpaceCamera covers its camera's pixel
// rectangle on a plane planeDistance in front of that camera (without a
// camera it behaves as an overlay). Canvases draw after every camera:
// camera canvases first (by their camera's depth, then sortingOrder), then
// overlays by sortingOrder; a canvas's graphics in hierarchy order, later
// ones in front. A disabled canvas draws nothing below it and takes no
// pointer; a nested canvas hides its part of the tree the same way.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Serializer.h"

namespace engine {

class Camera;
class Graphic;

class Canvas : public Behaviour {
    ENGINE_OBJECT(Canvas, Behaviour)
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The camera a ScreenSpaceCamera canvas draws through; null for an overlay.
    Camera* drawCamera() const;
    // This canvas's place among the root canvases drawn last frame (0 first);
    // -1 when it was not drawn.
    int renderOrder() const { return renderOrder_; }

    // The live root canvases of the current world in drawing order, each
    // laid out for this frame.
    static void GetRootCanvases(std::vector<Canvas*>& out);
    // Sizes and places the root rect transform, then lays out the tree.
    void UpdateLayout();
    // Only the first part: a root canvas's own rect transform.
    void PlaceRoot();
    static void ForceUpdateCanvases();

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;

private:
    int renderOrder_ = -1;
};

}  // namespace engine

ENGINE_ENUM(engine::Canvas::RenderMode, {"ScreenSpaceOverlay", int64_t(engine::Canvas::RenderMode::ScreenSpaceOverlay)},
            {"ScreenSpaceCamera", int64_t(engine::Canvas::RenderMode::ScreenSpaceCamera)})
