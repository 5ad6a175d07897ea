// Finds the colliders under a pointer, through the camera on its object: a
// ray from the camera's near plane through the pointer's pixel, as far as
// the far plane, against the layers the camera draws and the event mask
// allows. A pointer outside the camera's pixel rectangle hits nothing.
// Among ray casters, cameras of greater depth rank first (see EventSystem).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/BaseRaycaster.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsRaycaster : public BaseRaycaster {
    ENGINE_OBJECT(PhysicsRaycaster, BaseRaycaster)
public:
    static constexpr int32_t kNoEventMask = -1;

    // Layers whose colliders take events, combined with the camera's culling mask.
    int32_t eventMask = kNoEventMask;
    // At most this many hits per pointer; 0 for every hit.
    int maxRayIntersections = 0;

    Camera* eventCamera() const override;
    int32_t finalEventMask() const;
    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;

private:
    std::vector<RaycastHit> hits_;  // for a bounded number of hits, reused
};

}  // namespace engine
