/*
 * Turns the engine's pointer callbacks into press, release and tap events. An accepted press
 * stores its time and pointer id, and later releases and clicks are matched against them. The
 * events go out through Raise, which needs a press camera to build the point.
 */
#include "game/framework/Tappable.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/PointerEventData.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/Haptics.h"
#include "game/framework/PointerInputManager.h"

namespace game {

namespace {

float TapMaxDuration() {
    PointerInputManager* manager = PointerInputManager::Instance();
    if (!manager) throw NullReferenceError("a tap needs a pointer input manager");
    return manager->tapMaxDuration;
}

}  // namespace

void Tappable::OnPointerDown(engine::PointerEventData& eventData) {
    if (InputBlockedByController()) return;
    pressTime = Time::unscaledTime();
    // Stored even while the component is disabled; only the event depends on enabled().
    pointerId = eventData.pointerId;
    if (enabled()) Raise(onPressed, eventData);
}

void Tappable::OnPointerUp(engine::PointerEventData& eventData) {
    if (InputBlockedByController() || !enabled() || eventData.pointerId != pointerId) return;
    Raise(onReleased, eventData);
}

// The duration test is strict. With a limit of 0.3, a press at 10.0 and a click at 10.2 make a
// tap, and a click at 10.5 does not.
void Tappable::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.dragging || InputBlockedByController()) return;
    // Unscaled, so that a long press under a pause is no tap.
    if (!(TapMaxDuration() > Time::unscaledTime() - pressTime)) return;
    if (eventData.pointerId != pointerId || !enabled()) return;
    Raise(onTapped, eventData);
}

void Tappable::Raise(PointerPointEvent& event, const engine::PointerEventData& eventData) {
    Camera* camera = eventData.pressEventCamera();
    // Checked before the haptic, so no pulse comes without an event.
    if (!camera) return;
    if (haptics) Haptics::Get().Pulse(HapticType::Success);
    event.Invoke(PointerPointOf(*transform(), *camera, eventData, convertToWorld));
}

ENGINE_REGISTER(Tappable) {
    type.Field("convertToWorld", &Tappable::convertToWorld)
        .Field("haptics", &Tappable::haptics)
        .Field("onTapped", &Tappable::onTapped)
        .Field("onPressed", &Tappable::onPressed)
        .Field("onReleased", &Tappable::onReleased);
}

}  // namespace game
