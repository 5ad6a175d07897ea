/*
 * Places the four corners of a rectangle at one depth, converts them to world space when they are
 * screen coordinates, and joins them with lines. The camera is looked up only on the paths that
 * use it, so a world rectangle at a finite depth draws without one.
 */
#include "game/app/ScreenRectGizmo.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "game/framework/Exceptions.h"

namespace game {

namespace {
engine::Camera& MainCamera() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) throw NullReferenceError("drawing a screen rectangle needs a main camera");
    return *camera;
}
}  // namespace

void ScreenRectGizmo::DrawRect(bool worldMode, const engine::Rect& rect, float depth) {
    if (std::isinf(depth) && depth > 0) depth = MainCamera().nearClipPlane;
    // Corners run top left, top right, bottom left, bottom right, so 0-1 and 2-3 are the
    // horizontal edges, 0-2 and 1-3 the vertical ones.
    engine::Vector3 corners[] = {{rect.xMin(), rect.yMax(), depth},
                                 {rect.xMax(), rect.yMax(), depth},
                                 {rect.xMin(), rect.yMin(), depth},
                                 {rect.xMax(), rect.yMin(), depth}};
    if (!worldMode)
        for (engine::Vector3& c : corners) c = MainCamera().ScreenToWorldPoint(c);
    engine::Gizmos::DrawLine(corners[0], corners[1]);
    engine::Gizmos::DrawLine(corners[2], corners[3]);
    engine::Gizmos::DrawLine(corners[0], corners[2]);
    engine::Gizmos::DrawLine(corners[1], corners[3]);
}

}  // namespace game
