/*
 * Casts a ray through a pointer's pixel and appends a result for each collider hit, leaving
 * entries already in the caller's list alone. The camera supplies the pixel test, the ray, its
 * length and part of the layer mask. A positive maxRayIntersections uses a buffer kept between
 * calls; otherwise every hit is fetched into a new list.
 */
#include "engine/input/PhysicsRaycaster.h"

#include <cmath>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/RaycastResult.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

ENGINE_REGISTER(PhysicsRaycaster) {
    type.Require<Camera>()
        .Field("eventMask", &PhysicsRaycaster::eventMask)
        .Tooltip("Layers whose colliders take events")
        .Field("maxRayIntersections", &PhysicsRaycaster::maxRayIntersections)
        .Tooltip("Hits per pointer at most; 0 for every hit");
}

Camera* PhysicsRaycaster::eventCamera() const { return GetComponent<Camera>(); }

int32_t PhysicsRaycaster::finalEventMask() const {
    Camera* camera = eventCamera();
    return camera ? camera->cullingMask & eventMask : kNoEventMask;
}

void PhysicsRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
    Camera* camera = eventCamera();
    if (!camera || !camera->pixelRect().Contains(eventData.position)) return;
    Ray ray = camera->ScreenPointToRay(eventData.position);
    // From the near plane to the far plane, measured along the ray.
    float along = Vector3::Dot(ray.direction, camera->transform()->forward());
    // A slanted ray needs more length to reach the far plane: with 100 between the planes and
    // along = 0.5, it gets 200. The test avoids dividing by zero or getting a negative length.
    float maxDistance = along > 0.0f ? (camera->farClipPlane - camera->nearClipPlane) / along : Mathf::Infinity;

    // Declared out here because hits may point into it after the branch ends.
    std::vector<RaycastHit> all;
    std::span<const RaycastHit> hits;
    if (maxRayIntersections > 0) {
        if (hits_.size() != size_t(maxRayIntersections)) hits_.resize(size_t(maxRayIntersections));
        int n = Physics::RaycastNonAlloc(ray, hits_, maxDistance, finalEventMask());
        // Only the first n entries belong to this cast; later ones may be left from earlier calls.
        hits = std::span<const RaycastHit>(hits_.data(), size_t(n));
    } else {
        all = Physics::RaycastAll(ray, maxDistance, finalEventMask());
        hits = all;
    }
    int index = 0;
    for (const RaycastHit& hit : hits) {
        Collider* collider = hit.collider();
        // Skipped before index advances, so the indices appended stay consecutive.
        if (!collider) continue;
        RaycastResult r;
        r.gameObject = Ref(collider->gameObject());
        r.module = Ref(this);
        r.distance = hit.distance();
        r.index = float(index++);
        r.worldPosition = hit.point();
        r.worldNormal = hit.normal();
        r.screenPosition = eventData.position;
        resultAppendList.push_back(r);
    }
}

}  // namespace engine
