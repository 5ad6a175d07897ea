/*
 * Passes one push on to each member that is set. The random and coin-flip calls pick a scale and
 * go through ApplyImpulses, where it multiplies the member's own force; ApplyToAll supplies
 * direction and strength itself.
 */
#include "game/world/ForceGroup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"

namespace game {

void ForceGroup::ApplyImpulses(Vector3 point, float scale) {
    for (const Ref<ForceApplier>& member : members) {
        if (!member) continue;
        // Set before the push, because the member hands its mode to the body in that call.
        if (overrideMode) member->mode = ForceMode::Impulse;
        member->ApplyAtScaled(point, scale);
    }
}

void ForceGroup::ApplyRandom(Vector3 point) { ApplyImpulses(point, engine::Random::Range(minStrength, maxStrength)); }

void ForceGroup::ApplyCoinFlip(Vector3 point) {
    // Only a draw of 1 gives maxStrength.
    ApplyImpulses(point, engine::Random::Range(0, 2) == 1 ? maxStrength : minStrength);
}

void ForceGroup::ApplyToAll(Vector3 direction, float strength) {
    // Direction (1, 0, 5), groupFactor 2 and strength 3 push with (6, 0, 0), since z is dropped.
    const Vector3 push = direction * groupFactor;
    for (const Ref<ForceApplier>& member : members) {
        if (!member) continue;
        if (overrideMode) member->mode = ForceMode::Force;
        member->ApplyPlanar(push.x, push.y, strength);
    }
}

ENGINE_REGISTER(ForceGroup) {
    type.Field("members", &ForceGroup::members)
        .Field("minStrength", &ForceGroup::minStrength)
        .Field("maxStrength", &ForceGroup::maxStrength)
        .Field("overrideMode", &ForceGroup::overrideMode)
        .Field("groupFactor", &ForceGroup::groupFactor)
        .Method("ApplyRandom", &ForceGroup::ApplyRandom)
        .Method("ApplyCoinFlip", &ForceGroup::ApplyCoinFlip);
}

}  // namespace game
