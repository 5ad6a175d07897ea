/*
 * Draws the component's nodes as a temporary path on the canvas passed in, and registers its
 * fields by name.
 */
#include "game/tween/TweenPathGizmo.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "game/tween/TweenPath.h"

namespace game {

void TweenPathGizmo::Draw(PathGizmoCanvas& canvas) const {
    if (isHidden) return;
    // Lines are drawn in the canvas's current colour, so it is set first.
    canvas.set_color(color);
    TweenPath::DrawPathGizmo(nodes, float(resolution), canvas);
}

ENGINE_REGISTER(TweenPathGizmo) {
    type.Field("pathName", &TweenPathGizmo::pathName)
        .Field("color", &TweenPathGizmo::color)
        .Field("nodes", &TweenPathGizmo::nodes)
        .Field("isHidden", &TweenPathGizmo::isHidden)
        .Field("resolution", &TweenPathGizmo::resolution);
}

}  // namespace game
