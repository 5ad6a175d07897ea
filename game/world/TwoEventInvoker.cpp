/*
 * Registers two independent events and the methods that raise them, so that invoking one leaves
 * the other silent.
 */
#include "game/world/TwoEventInvoker.h"

#include "engine/core/TypeBuilder.h"

namespace game {

ENGINE_REGISTER(TwoEventInvoker) {
    type.Field("firstEvent", &TwoEventInvoker::firstEvent)
        .Field("secondEvent", &TwoEventInvoker::secondEvent)
        .Method("InvokeFirst", &TwoEventInvoker::InvokeFirst)
        .Method("InvokeSecond", &TwoEventInvoker::InvokeSecond);
}

}  // namespace game
