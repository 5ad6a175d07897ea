// One thing a ray caster found under a pointer, with what the event system
// sorts hits by.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/input/BaseRaycaster.h"

namespace engine {

struct RaycastResult {
    Ref<GameObject> gameObject;
    // The ray caster that found it.
    Ref<BaseRaycaster> module;
    // From the ray's origin, in world units.
    float distance = 0.0f;
    // The position in the ray caster's own list of hits.
    float index = 0.0f;
    // For UI: deeper graphics are in front.
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;

    bool isValid() const { return module && gameObject; }
    void Clear() { *this = RaycastResult{}; }
};

}  // namespace engine
