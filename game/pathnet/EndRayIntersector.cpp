/*
 * Finds where a path meets others by casting a ray into the scene from one or both ends of its
 * spline, as its direction asks. Colliders hit are traced back to the intersector owning them, and
 * a hit counts if it falls within that path's active range. Each accepted hit is recorded as a
 * pair, and the path hit is remembered so that clearing can undo its side too. An optional hill
 * mesh under the object supplies the screen rectangle in place of the base class's way.
 */
#include "game/pathnet/EndRayIntersector.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Mesh.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMeshHill.h"

namespace game {

// Rebuilt from scratch: the live instances of this type, without itself and without those sharing
// its spline.
void EndRayIntersector::UpdatePeers() {
    peers.clear();
    for (EndRayIntersector* other : GetInstancesOf<EndRayIntersector>())
        if (IsAlive(other) && other != this && other->spline.get() != spline.get()) peers.emplace_back(other);
}

void EndRayIntersector::Awake() {
    Intersector::Awake();
    // The hill child is optional; without it hillMesh stays empty and the methods below do
    // without.
    if (Transform* child = transform()->Find(kHillChildName)) hillMesh = Ref(child->GetComponent<SplineMeshHill>());
}

// Twice, as the hill refresh does: the second build sees the first's spline.
void EndRayIntersector::UpdateApproximation() {
    if (!hillMesh) return;
    hillMesh->UpdateMesh();
    hillMesh->UpdateMesh();
}

void EndRayIntersector::UpdateScreenRect() {
    const engine::Mesh* mesh = hillMesh ? hillMesh->Mesh() : nullptr;
    if (!mesh) {
        Intersector::UpdateScreenRect();
        return;
    }
    Bounds bounds = mesh->bounds();
    // The hill's position is added to the centre: a centre at x 1 on a hill at x 10 ends at x 11.
    // The size is left as the mesh gives it.
    bounds.center += hillMesh->transform()->position();
    ToStoredRect(bounds);
}

void EndRayIntersector::ComputeIntersections() { CastFromEnds(); }

void EndRayIntersector::ClearIntersections() {
    Intersector::ClearIntersections();
    // The paths hit must be told before the list naming them is emptied. A reference may have gone
    // empty since the cast, hence the check.
    for (const Ref<Intersector>& hit : hitIntersectors)
        if (hit) hit->RemoveIntersectionsWith(this);
    hitIntersectors.clear();
}

std::optional<SplinePosition> EndRayIntersector::FindTarget(const TargetSearchSettings* settings, Vector2 tap) {
    // Limits the search to intersectors of this type. The list is a local passed by pointer, so it
    // serves for this call alone.
    const std::vector<Intersector*> family = GetList(EndRayIntersector::StaticType());
    return FindClosestTarget(&family, settings, tap);
}

Intersector::TargetMap EndRayIntersector::FindAllTargets(const TargetSearchSettings* settings, Vector2 tap) {
    const std::vector<Intersector*> family = GetList(EndRayIntersector::StaticType());
    return FindTargets(&family, settings, tap);
}

// The offset pushes outwards along x, whatever the spline's slope: with rayOffset 0.5, a start at
// x 10 gives 9.5 for side -1 and an end at x 20 gives 20.5 for side 1.
Vector3 EndRayIntersector::GetEndPoint(int side) const {
    DebugLogger::Assert(side == 1 || side == -1, "an end ray's side is -1 or 1");
    Vector3 point = spline->GetPositionOnSpline(side < 0 ? activeRange.x : activeRange.y);
    point.x += float(side) * rayOffset;
    return point;
}

void EndRayIntersector::CastFromEnds() {
    switch (direction) {
        case -1:
            CastFromEnd(-1);
            break;
        case 1:
            CastFromEnd(1);
            break;
        case 0:
            CastFromEnd(-1);
            CastFromEnd(1);
            break;
        // Casts nothing, and unlike the default case does so without a warning.
        case 10:
            break;
        default:
            DebugLogger::LogWarning("an end-ray path casts no rays for direction " + std::to_string(direction), this);
            break;
    }
}

// Looks on the parent of the collider's object, then on the grandparent, but not on the object
// itself. Null when neither holds an intersector.
Intersector* EndRayIntersector::FindHitIntersector(const Component* collider) {
    const GameObject* parent = collider->gameObject()->parentObject();
    if (!parent) return nullptr;
    if (auto* found = parent->GetComponent<Intersector>()) return found;
    const GameObject* grandparent = parent->parentObject();
    return grandparent ? grandparent->GetComponent<Intersector>() : nullptr;
}

void EndRayIntersector::CastFromEnd(int side) {
    const Camera& camera = RequireCamera();
    const Vector3 end = GetEndPoint(side);
    const Vector3 cameraPosition = camera.transform()->position();
    // A projected path casts from the camera through the end point; otherwise the ray runs
    // parallel to z from the camera's depth, at the end's own x and y.
    const Ray ray = IsProjected() ? GameUtil::RayFromCamera(&camera, end)
                                  : Ray(Vector3(end.x, end.y, cameraPosition.z), Vector3(0.0f, 0.0f, 1.0f));
    // For the parallel ray this puts the far end at z = farClipPlane: a camera at z -10 with a far
    // plane of 100 gives 110, from -10 to 100.
    const float length = camera.farClipPlane - cameraPosition.z;
    const int32_t mask = LayerMask::GetMask({kPathColliderLayer});
    for (const RaycastHit& hit : Physics::RaycastAll(ray, length, mask, QueryTriggerInteraction::Ignore)) {
        const Collider* collider = hit.collider();
        if (!collider) continue;
        Intersector* other = FindHitIntersector(collider);
        if (!other) {
            DebugLogger::LogWarning(GameUtil::Describe(this) + ": the end ray hit " + GameUtil::Describe(collider) +
                                        ", which belongs to no path",
                                    this);
            continue;
        }
        if (other == this || !IsUsable(other) || !other->spline) continue;
        // The collider tells only which path was hit. The place along it comes from the spline
        // point closest to the ray, so hits on a stretch outside the other path's active range are
        // dropped.
        const float parameter = other->spline->GetClosestPointParamToRay(ray, 3, 0.0f, 1.0f, 0.01f);
        if (!GameUtil::IsInRange(parameter, other->activeRange)) continue;
        AddIntersectionPair(spline.get(), other, side, camera.WorldToScreenPoint(end),
                            camera.WorldToScreenPoint(hit.point()));
        // One path can be hit through several colliders or from both ends, yet is listed once.
        if (std::none_of(hitIntersectors.begin(), hitIntersectors.end(),
                         [other](const Ref<Intersector>& r) { return r.get() == other; }))
            hitIntersectors.emplace_back(other);
    }
    // Overwritten by each cast, so with direction 0 the gizmo shows the ray of side 1.
    rayGizmoStart = ray.origin;
    rayGizmoEnd = ray.origin + ray.direction * length;
}

void EndRayIntersector::OnDrawGizmos() {
    Intersector::OnDrawGizmos();
    Gizmos::set_color(Color(0.0f, 0.0f, 1.0f, 0.5f));
    Gizmos::DrawLine(rayGizmoStart, rayGizmoEnd);
}

// Tooltip and RuntimeState apply to the field named just before them, so their order in the chain
// matters.
ENGINE_REGISTER(EndRayIntersector) {
    type.Require<game::Spline>()
        .Field("rayOffset", &EndRayIntersector::rayOffset)
        .Tooltip("How many meters along x-axis from each end of spline the ray should start")
        .Field("rayGizmoStart", &EndRayIntersector::rayGizmoStart)
        .RuntimeState()
        .Field("rayGizmoEnd", &EndRayIntersector::rayGizmoEnd)
        .RuntimeState()
        .Field("hillMesh", &EndRayIntersector::hillMesh)
        .RuntimeState();
}

}  // namespace game
