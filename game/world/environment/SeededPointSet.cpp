/*
 * Sizes a point list to its count and seeds the random generator when play starts, and draws the
 * area in the object's space and the points in world space as gizmos.
 */
#include "game/world/environment/SeededPointSet.h"

#include <algorithm>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/render/Gizmos.h"

namespace game {

void SeededPointSet::Generate() {
    if (!prefab) return;
    // A mismatch discards the whole list: going from 5 points to 6 leaves six zero vectors. A
    // negative count acts as zero.
    if (points.size() != size_t(std::max(count, 0))) points.assign(size_t(std::max(count, 0)), Vector3());
    engine::Random::InitState(seed);
}

void SeededPointSet::OnDrawGizmos() {
    Gizmos::set_matrix(transform()->localToWorldMatrix());
    Gizmos::set_color(areaColor);
    Gizmos::DrawWireCube(Vector3(), Vector3(area.x, area.y, 0.001f));
    // The points are world positions, so the object's matrix must go first.
    Gizmos::set_matrix(Matrix4x4::identity());
    if (count < 1 || points.size() != size_t(count)) return;
    Gizmos::set_color(pointColor);
    for (const Vector3& point : points) Gizmos::DrawWireCube(point, Vector3(3, 2, 0.2f));
}

ENGINE_REGISTER(SeededPointSet) {
    type.Field("prefab", &SeededPointSet::prefab)
        .Field("areaColor", &SeededPointSet::areaColor)
        .Field("pointColor", &SeededPointSet::pointColor)
        .Field("area", &SeededPointSet::area)
        .Field("count", &SeededPointSet::count)
        .Field("seed", &SeededPointSet::seed)
        .Field("points", &SeededPointSet::points);
}

}  // namespace game
