/*
 * Casts a ray from each live node of the object's spline and moves the node to the nearest hit
 * whose object bears no ignored tag. The spline is rebuilt once, after the last node has moved.
 */
#include "game/splines/SplineNodeGroundProjector.h"

#include <algorithm>
#include <optional>

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace game {

void SplineNodeGroundProjector::ProjectNodes() {
    if (direction == Vector3::zero()) {
        Debug::LogWarning(gameObject()->name() + ": a projection needs a direction, not (0, 0, 0)", this);
        return;
    }
    auto* spline = GetComponent<game::Spline>();
    if (!spline) return;
    // A hit that reports no collider is not ignored, so it still counts as ground.
    auto ignored = [&](const RaycastHit& hit) {
        const Collider* c = hit.collider();
        return c && std::any_of(ignoredTags.begin(), ignoredTags.end(),
                                [&](const std::string& tag) { return c->gameObject()->CompareTag(tag); });
    };
    // Brings physics up to date with moved transforms; otherwise the rays could meet colliders
    // where they used to be.
    Physics::SyncTransforms();
    for (SplineNode* node : spline->SplineNodes()) {
        if (!node) continue;
        // Hits are compared by distance, with no reliance on their order.
        std::optional<RaycastHit> nearest;
        for (const RaycastHit& hit : Physics::RaycastAll(node->Position(), direction, Mathf::Infinity, layerMask))
            if (!ignored(hit) && (!nearest || hit.distance() < nearest->distance())) nearest = hit;
        // With direction (0, -1, 0) and offset 0.1, a hit at y = 2 puts the node at y = 2.1. The
        // step back scales with the direction's length.
        if (nearest) node->transform()->set_position(nearest->point() - direction * offset);
    }
    spline->UpdateSpline();
}

ENGINE_REGISTER(SplineNodeGroundProjector) {
    type.MenuPath("")
        .Require<game::Spline>()
        .Field("layerMask", &SplineNodeGroundProjector::layerMask)
        .Field("offset", &SplineNodeGroundProjector::offset)
        .Field("ignoredTags", &SplineNodeGroundProjector::ignoredTags)
        .Field("direction", &SplineNodeGroundProjector::direction)
        .Method("ProjectNodes", &SplineNodeGroundProjector::ProjectNodes);
}

}  // namespace game
