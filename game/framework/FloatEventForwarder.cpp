#include "game/framework/FloatEventForwarder.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/SoundPlayback.h"

namespace game {

void FloatEventForwarder::Update() {
    const float value = source.GetValue();
    if (armed && PassedHigh(value)) {
        armed = false;
        SoundPlayback::Get().PlayOn(*gameObject(), false);
    } else if (!armed && BackAtLow(value)) {
        armed = true;
    }
}

ENGINE_REGISTER(FloatEventForwarder) {
    type.Field("source", &FloatEventForwarder::source)
        .Tooltip("The watched value")
        .Field("low", &FloatEventForwarder::low)
        .Tooltip("The level the value must come back to before the sound can play again")
        .Field("high", &FloatEventForwarder::high)
        .Tooltip("The level whose crossing plays the sound")
        .Field("armed", &FloatEventForwarder::armed)
        .RuntimeState();
}

}  // namespace game
