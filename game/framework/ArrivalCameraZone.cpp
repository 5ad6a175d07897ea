/*
 * Entry puts an arrival listener on the walker, and SetWalker alone adds or removes it, so the
 * walker field and the listener change together. Leaving the zone or disabling it detaches the
 * listener early. The toggle is found and called by registered names, so this code needs no header
 * of its type.
 */
#include "game/framework/ArrivalCameraZone.h"

#include "engine/core/Members.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/framework/WalkerEvents.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

IWalkerArrival* ArrivalOf(Component* component) { return dynamic_cast<IWalkerArrival*>(component); }

}  // namespace

void ArrivalCameraZone::Start() {
    // A missing camera, an unregistered type or a camera without the component each leave this
    // null, and arrivals then switch nothing.
    Camera* camera = Camera::main();
    const engine::TypeInfo* toggleType = engine::TypeRegistry::Find(kToggleType);
    cameraToggle = Ref<Component>(camera && toggleType ? camera->gameObject()->GetComponent(*toggleType) : nullptr);
}

void ArrivalCameraZone::SetWalker(Component* w) {
    // Removing before adding means that setting the same walker again leaves one listener, not
    // two.
    if (auto* previous = ArrivalOf(walker.get()))
        previous->ArrivalEvent().RemoveListener(engine::Action<>(this, &ArrivalCameraZone::OnWalkerArrived));
    auto* arrival = ArrivalOf(w);
    walker = Ref<Component>(arrival ? w : nullptr);
    if (arrival) arrival->ArrivalEvent().AddListener(engine::Action<>(this, &ArrivalCameraZone::OnWalkerArrived));
}

void ArrivalCameraZone::OnTriggerEnter(Collider* other) {
    if (!enabled() || !setting || !other) return;
    if (walker) {
        DebugLogger::LogWarning("An arrival zone already waits for a walker; the one entering is not followed", this);
        return;
    }
    auto* arrival = other->gameObject()->GetComponent<IWalkerArrival>();
    // Casts across from the interface to its component; a collider without a walker gives null, so
    // the zone stays free.
    SetWalker(dynamic_cast<Component*>(arrival));
}

void ArrivalCameraZone::OnTriggerExit(Collider* other) {
    if (walker && other && walker->gameObject() == other->gameObject()) SetWalker(nullptr);
}

void ArrivalCameraZone::OnDisable() {
    if (walker) SetWalker(nullptr);
}

void ArrivalCameraZone::OnWalkerArrived() {
    Collider* own = GetComponent<Collider>();
    // An arrival while the zone's own collider is disabled ends the wait without handing over the
    // setting.
    if (own && !own->enabled()) {
        SetWalker(nullptr);
        return;
    }
    Component* toggle = cameraToggle.get();
    if (!toggle) return;
    // Detached before the call, so one entry switches the camera at most once.
    SetWalker(nullptr);
    if (const engine::MethodInfo* setMode = toggle->GetType().FindMethod(kToggleMethod, 1)) {
        const Value argument = Value::FromObject(setting.get());
        setMode->Invoke(*toggle, &argument);
    }
}

ENGINE_REGISTER(ArrivalCameraZone) {
    type.Field("setting", &ArrivalCameraZone::setting)
        .Field("cameraToggle", &ArrivalCameraZone::cameraToggle)
        .RuntimeState()
        .Field("walker", &ArrivalCameraZone::walker)
        .RuntimeState()
        .Method("OnWalkerArrived", &ArrivalCameraZone::OnWalkerArrived);
}

}  // namespace game
