// Drives many torque appliers at once: the wind turns them per second, and
// the start of shaping of the hill the object sits on (through a
// SplineAttachedObject on it or a parent) jolts each of them once.
#pragma once

#include <vector>

#include "game/splines/SplineEvents.h"
#include "game/world/TorqueApplier.h"

namespace game {

class TorqueGroup : public MonoBehaviour {
    ENGINE_OBJECT(TorqueGroup, MonoBehaviour)
public:
    std::vector<Ref<TorqueApplier>> members;

    Ref<SplineEvents> splineEvents;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ApplyToAll(Vector3 torquePerSecond, float amount);
    void ApplyAllOnce();
};

}  // namespace game
