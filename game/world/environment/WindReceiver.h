// Passes the wind on to its object's force group and torque group, each
// gust late by the receiver's distance from the wind's upwind origin times
// the wind's delay scale. It listens only while switched on: every
// BeginReceiving (a scene event) counts one switch on, every EndReceiving
// one off, and it hears the wind while the count is above zero.
#pragma once

#include "engine/core/Coroutine.h"
#include "game/camera/MaterialDrivers.h"
#include "game/framework/Common.h"
#include "game/world/ForceGroup.h"
#include "game/world/TorqueGroup.h"

namespace game {

class WindReceiver : public MonoBehaviour {
    ENGINE_OBJECT(WindReceiver, MonoBehaviour)
public:
    Ref<ForceGroup> forceGroup;
    Ref<TorqueGroup> torqueGroup;
    Ref<MaterialParameterDriver> materialDriver;
    int activeSources = 0;

    void Start() override;
    void OnDisable() override;
    void BeginReceiving();
    void EndReceiving();
    void OnWind(Vector3 direction, float strength, Vector3 origin, float delayScale);
    void ApplyWind(Vector3 direction, float strength);

private:
    engine::IEnumerator ApplyLater(float delay, Vector3 direction, float strength);
    void Listen(bool listen);
};

}  // namespace game
