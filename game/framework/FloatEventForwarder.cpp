/*
 * Polls the source every frame, with armed as the only state carried between frames.
 */
#include "game/framework/FloatEventForwarder.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/SoundPlayback.h"

namespace game {

void FloatEventForwarder::Update() {
    const float value = source.GetValue();
    // With low 1 and high 5, an armed 6 plays once, 3 changes nothing, and 1 arms it again.
    if (armed && PassedHigh(value)) {
        armed = false;
        SoundPlayback::Get().PlayOn(*gameObject(), false);
    } else if (!armed && BackAtLow(value)) {
        armed = true;
    }
}

ENGINE_REGISTER(FloatEventForwarder) {
    type.Field("source", &FloatEventForwarder::source)
        .Field("low", &FloatEventForwarder::low)
        .Field("high", &FloatEventForwarder::high)
        .Field("armed", &FloatEventForwarder::armed)
        .RuntimeState();
}

}  // namespace game
