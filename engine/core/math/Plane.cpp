/*
 * Derives a plane's unit normal and offset from points, and solves the same plane equation for
 * where a ray meets it.
 */
#include "engine/core/math/Plane.h"

#include <ostream>

#include "engine/core/math/Mathf.h"

namespace engine {

void Plane::SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
    normal = inNormal.normalized();
    distance = -Vector3::Dot(normal, inPoint);
}

void Plane::Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    normal = Vector3::Cross(b - a, c - a).normalized();
    distance = -Vector3::Dot(normal, a);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction, normal);
    // Putting origin + enter * direction into the plane equation gives toPlane / along: with
    // normal (0, 1, 0), distance -2, origin y 5 and direction (0, -1, 0), -3 / -1 = 3.
    float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

std::ostream& operator<<(std::ostream& os, const Plane& plane) {
    return os << "(normal:" << plane.normal << ", distance:" << plane.distance << ')';
}

}  // namespace engine
