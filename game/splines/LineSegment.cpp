/*
 * Works out both points anew on each call, so they follow transforms that move. The ends are
 * independent: one may be a transform while the other falls back to the object.
 */
#include "game/splines/LineSegment.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"

namespace game {

Vector3 LineSegment::StartPoint() const {
    // TransformPoint applies the object's scale: unrotated at the origin, without a parent and
    // with x scale 4, the start is at x -2.
    return start ? start->position() : transform()->TransformPoint(Vector3(-0.5f, 0.0f, 0.0f));
}

Vector3 LineSegment::EndPoint() const {
    return end ? end->position() : transform()->TransformPoint(Vector3(0.5f, 0.0f, 0.0f));
}

void LineSegment::OnDrawGizmos() {
    Gizmos::set_color(Color::red());
    Gizmos::DrawLine(StartPoint(), EndPoint());
}

ENGINE_REGISTER(LineSegment) {
    type.Field("start", &LineSegment::start)
        .Field("end", &LineSegment::end)
        .Property("StartPoint", &LineSegment::StartPoint)
        .Property("EndPoint", &LineSegment::EndPoint);
}

}  // namespace game
