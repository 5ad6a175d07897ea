// Editor markers: an icon at an object, and a cube at a spline parameter.
// Gizmos draw only where a gizmo pass runs; they change nothing in play.
#pragma once

#include <string>

#include "game/framework/Common.h"

namespace game {

class Spline;

class GizmoIconMarker : public MonoBehaviour {
    ENGINE_OBJECT(GizmoIconMarker, MonoBehaviour)
public:
    static constexpr const char* kDefaultIcon = "marker.png";

    GizmoIconMarker() = default;

    std::string iconName = kDefaultIcon;

    // Gizmos draw no pictures here: a small wire sphere stands in for the icon.
    void OnDrawGizmos() override;
};

class SplinePositionGizmo : public MonoBehaviour {
    ENGINE_OBJECT(SplinePositionGizmo, MonoBehaviour)
public:
    SplinePositionGizmo() = default;

    float parameter = 0.0f;
    // Taken from the object's own spline on start.
    Ref<game::Spline> spline;

    void Start() override;
    // A cyan unit cube at the spline position of `parameter`.
    void OnDrawGizmos() override;
};

}  // namespace game
