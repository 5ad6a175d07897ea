/*
 * Maps the running clock to a share of the point list, turns that share into a segment and a local
 * parameter, and moves the target to the Hermite position there. The gizmo drawing skips the share
 * and walks the segments directly, with the same Evaluate.
 */
#include "game/splines/PointPathDemo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"
#include "game/splines/SplineInterpolator.h"

namespace game {

// With 5 points there are 4 segments and e is 0.25, so a share of 0.6 gives k = 2 and t = (0.6 -
// 0.5) / 0.25 = 0.4.
PointPathDemo::Place PointPathDemo::PlaceAt(float share) const {
    const int segments = int(points.size()) - 1;
    const float e = 1.0f / float(segments);
    // The end of the list is the end of the last segment, not a segment past it.
    const int k = std::clamp(int(std::floor(share * float(segments))), 0, segments - 1);
    return {k, (share - float(k) * e) / e};
}

Vector3 PointPathDemo::Evaluate(const Place& place) const {
    const HermiteSplineInterpolator hermite;
    return hermite.InterpolateVector(place.t, place.segment, false, points, 0);
}

void PointPathDemo::Update() {
    position = Mathf::PingPong(Time::realtimeSinceStartup(), 1.0f);
    // PlaceAt divides by the segment count, so fewer than two points must stop here.
    if (points.size() < 2 || !mover) return;
    mover->set_position(Evaluate(PlaceAt(position)));
}

void PointPathDemo::OnDrawGizmos() {
    if (points.size() < 2 || !(gizmoSteps > 0.0f)) return;
    const float a = 1.0f / gizmoSteps;
    for (int i = 0; i + 1 < int(points.size()); ++i)
        for (float t = 0.0f; t <= 1.0f - a; t += a) Gizmos::DrawLine(Evaluate({i, t}), Evaluate({i, t + a}));
}

ENGINE_REGISTER(PointPathDemo) {
    type.Field("points", &PointPathDemo::points)
        .Field("gizmoSteps", &PointPathDemo::gizmoSteps)
        .Field("mover", &PointPathDemo::mover)
        .Field("position", &PointPathDemo::position)
        .RuntimeState()
        .Hidden();
}

}  // namespace game
