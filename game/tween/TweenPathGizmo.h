// Shows a tween path in the editor's scene view: the component's nodes drawn
// as a path (solver by count) in its colour and resolution.
#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "game/tween/PathCurve.h"

namespace game {

using namespace engine;

class TweenPathGizmo : public MonoBehaviour {
    ENGINE_OBJECT(TweenPathGizmo, MonoBehaviour)
public:
    TweenPathGizmo() = default;

#if defined(EDITOR)
    void OnDrawGizmos() override {
        EngineGizmoCanvas gizmos;
        Draw(gizmos);
    }
#endif
    // Draws unless hidden.
    void Draw(PathGizmoCanvas& canvas) const;

    std::string pathName;
    Color color = Color::magenta();
    std::vector<Vector3> nodes{Vector3::zero(), Vector3::zero()};
    bool isHidden = false;
    int resolution = 50;
};

}  // namespace game
