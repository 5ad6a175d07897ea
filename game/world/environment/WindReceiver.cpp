/*
 * Subscribes to the wind while at least one switch is on and applies each frame's wind to the
 * object's own components after a travel delay. Scene events reach BeginReceiving and
 * EndReceiving, which count switches and call Listen only when the count leaves or reaches zero.
 * From then on OnWind receives the wind and passes it to ApplyWind, either directly or through the
 * ApplyLater coroutine.
 */
#include "game/world/environment/WindReceiver.h"

#include "engine/core/TypeBuilder.h"
#include "game/world/TwoEventInvoker.h"
#include "game/world/environment/WindController.h"

namespace game {

void WindReceiver::Start() {
    forceGroup = Ref(GetComponent<ForceGroup>());
    torqueGroup = Ref(GetComponent<TorqueGroup>());
    materialDriver = Ref(GetComponent<MaterialParameterDriver>());
    // The scene's switches sit beside the receiver, under its parent.
    if (Transform* parent = transform()->parent())
        for (TwoEventInvoker* invoker : parent->gameObject()->GetComponentsInChildren<TwoEventInvoker>()) {
            invoker->firstEvent.AddListener(Action<>(this, &WindReceiver::BeginReceiving));
            invoker->secondEvent.AddListener(Action<>(this, &WindReceiver::EndReceiving));
        }
    activeSources = 0;
}

void WindReceiver::Listen(bool listen) {
    WindController* wind = WindController::Instance();
    if (!wind) return;
    // The handler is built anew on each call, so removal relies on two handlers with the same
    // object and method comparing equal.
    const WindController::WindEventHandler handler(this, &WindReceiver::OnWind);
    if (listen)
        wind->WindBlowing += handler;
    else
        wind->WindBlowing -= handler;
}

void WindReceiver::BeginReceiving() {
    if (!WindController::Instance()) return;
    // Only the step from 0 to 1 subscribes; a second subscription would apply each frame's wind
    // twice.
    if (activeSources++ == 0) Listen(true);
}

void WindReceiver::EndReceiving() {
    if (!WindController::Instance()) return;
    // An unmatched switch off must not take the count below zero, or the
    // next switch on would not start listening.
    if (activeSources <= 0) return;
    // The test sees the old count: 2 becomes 1 and keeps listening, 1 becomes 0 and stops.
    if (activeSources-- <= 1) Listen(false);
}

void WindReceiver::OnDisable() { Listen(false); }

void WindReceiver::OnWind(Vector3 direction, float strength, Vector3 origin, float delayScale) {
    const Vector3 at = transform()->position();
    // Only x and y count, since the origin carries the camera's z. At a distance of 6 and a scale
    // of 0.5 the wind arrives 3 seconds late.
    const float delay = Vector2::Distance(Vector2(origin.x, origin.y), Vector2(at.x, at.y)) * delayScale;
    // Every delayed frame gets its own coroutine holding its own direction and strength, so many
    // can be waiting at once and gusts arrive in the shape they were sent.
    if (delay <= 0)
        ApplyWind(direction, strength);
    else
        StartCoroutine(ApplyLater(delay, direction, strength));
}

engine::IEnumerator WindReceiver::ApplyLater(float delay, Vector3 direction, float strength) {
    co_await engine::WaitForSeconds(delay);
    ApplyWind(direction, strength);
}

void WindReceiver::ApplyWind(Vector3 direction, float strength) {
    if (forceGroup) forceGroup->ApplyToAll(direction, strength);
    if (torqueGroup) torqueGroup->ApplyToAll(direction, strength);
    if (materialDriver) materialDriver->Apply(direction, strength);
}

ENGINE_REGISTER(WindReceiver) {
    type.Method("BeginReceiving", &WindReceiver::BeginReceiving).Method("EndReceiving", &WindReceiver::EndReceiving);
}

}  // namespace game
