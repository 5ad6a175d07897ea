#include "game/framework/ValueLink.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void ValueLink::Start() {
    if (IFloatValue* target = Driven()) baseValue = target->GetValue();
}

void ValueLink::Update() {
    IFloatValue* target = Driven();
    IActiveValue* follows = Driver();
    // Tested first, so that a missing side is never read; the link then
    // starts afresh once both are back.
    if (!target || !follows) {
        wasActive = false;
        return;
    }
    const bool active = follows->IsActive();
    if (!wasActive && active) difference = target->GetValue() - (baseValue + follows->GetValue());
    wasActive = active;
    if (!active) return;
    target->SetValue(baseValue + difference + follows->GetValue() * factor);
}

ENGINE_REGISTER(ValueLink) {
    type.Field("driven", &ValueLink::driven)
        .Field("driver", &ValueLink::driver)
        .Field("factor", &ValueLink::factor)
        .Field("baseValue", &ValueLink::baseValue)
        .RuntimeState()
        .Field("difference", &ValueLink::difference)
        .RuntimeState()
        .Field("wasActive", &ValueLink::wasActive)
        .RuntimeState();
}

}  // namespace game
