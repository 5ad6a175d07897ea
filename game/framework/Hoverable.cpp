/*
 * Turns the four pointer callbacks into paired enter and exit events. Enter and down filter what
 * they get and end in FireEntered; exit and up end in FireExited. Both share hovers_, which holds
 * one record per pointer, so a repeated enter, or an exit without an enter, does nothing. Start
 * stores the camera, without which pointers are still tracked but no event is raised.
 */
#include "game/framework/Hoverable.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/Haptics.h"
#include "game/framework/PointerInputManager.h"

namespace game {

bool InputBlockedByController() {
    GameController* controller = GameController::Instance();
    if (!controller) throw NullReferenceError("pointer handling needs a game controller");
    return controller->IsInputBlocked();
}

PointerPoint PointerPointOf(const Transform& object, const Camera& camera, const engine::PointerEventData& eventData,
                            bool convertToWorld) {
    Vector3 screen(eventData.position.x, eventData.position.y, 0.0f);
    // ScreenToWorldPoint takes z as the distance from the camera: an object at z 5 and a camera at
    // z -10 give 15.
    screen.z = object.position().z - camera.transform()->position().z;
    return PointerPoint(eventData.pointerId, convertToWorld ? camera.ScreenToWorldPoint(screen) : screen);
}

void Hoverable::Start() { eventCamera = engine::Ref(Camera::main()); }

void Hoverable::OnPointerEnter(engine::PointerEventData& eventData) {
    if (InputBlockedByController()) return;
    // A pointer that slides in unpressed is left out; a later press on the object enters it
    // through OnPointerDown.
    if (onlyWhileHeld && !IsPointerHeldState(eventData.pointerId, true)) return;
    FireEntered(eventData);
}

void Hoverable::OnPointerExit(engine::PointerEventData& eventData) { FireExited(eventData); }

void Hoverable::OnPointerDown(engine::PointerEventData& eventData) {
    if (InputBlockedByController() || !onlyWhileHeld) return;
    if (IsPointerHeldState(eventData.pointerId, true)) FireEntered(eventData);
}

void Hoverable::OnPointerUp(engine::PointerEventData& eventData) {
    if (!onlyWhileHeld) return;
    // The manager must already report the release at this moment; otherwise the hover lasts until
    // the pointer exits.
    if (IsPointerHeldState(eventData.pointerId, false)) FireExited(eventData);
}

void Hoverable::FireEntered(const engine::PointerEventData& eventData) {
    int id = eventData.pointerId;
    if (std::ranges::find(hovers_, id, &Hover::pointerId) != hovers_.end()) return;
    // An enter on a disabled component, or without a camera, still counts as entered.
    bool raise = enabled() && eventCamera;
    if (raise) {
        pointerId = id;
        Haptics::Get().Pulse(HapticType::Success);
        onEntered.Invoke(PointerPointOf(*transform(), *eventCamera, eventData, convertToWorld));
    }
    hovers_.push_back({id, raise});
    entered = true;
}

void Hoverable::FireExited(const engine::PointerEventData& eventData) {
    int id = eventData.pointerId;
    auto hover = std::ranges::find(hovers_, id, &Hover::pointerId);
    if (hover == hovers_.end()) return;
    // Read before the erase, which invalidates the iterator. The record is gone before onExited
    // goes out, so its listeners see the new value of entered.
    bool raised = hover->raised;
    hovers_.erase(hover);
    entered = !hovers_.empty();
    if (raised && enabled() && eventCamera)
        onExited.Invoke(PointerPointOf(*transform(), *eventCamera, eventData, convertToWorld));
}

bool Hoverable::IsPointerHeldState(int pointerId, bool expectedHeld) {
    // Ids below -1 give false for either expected state, so with onlyWhileHeld set they never
    // enter.
    if (pointerId < -1) return false;
    PointerInputManager* manager = PointerInputManager::Instance();
    if (!manager) throw NullReferenceError("the held state needs a pointer input manager");
    return manager->IsPointerHeld(pointerId) == expectedHeld;
}

ENGINE_REGISTER(Hoverable) {
    type.Field("convertToWorld", &Hoverable::convertToWorld)
        .Field("onlyWhileHeld", &Hoverable::onlyWhileHeld)
        .Field("onEntered", &Hoverable::onEntered)
        .Field("onExited", &Hoverable::onExited);
}

}  // namespace game
