/*
 * Clears a resting spot's two flags together and looks its attachment up afresh on each call
 * instead of keeping it.
 */
#include "game/walkers/SheepRestingSpot.h"

#include "engine/core/TypeBuilder.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

void SheepRestingSpot::OpenSpot() {
    // Both flags are cleared because either one alone keeps IsBlocked true.
    occupied = false;
    closed = false;
}

SplineAttachedObject* SheepRestingSpot::Place() const { return GetComponent<SplineAttachedObject>(); }

ENGINE_REGISTER(SheepRestingSpot) {
    type.Field("occupied", &SheepRestingSpot::occupied)
        .Field("closed", &SheepRestingSpot::closed)
        .Method("OpenSpot", &SheepRestingSpot::OpenSpot)
        .Method("SetOccupied", &SheepRestingSpot::SetOccupied)
        .Method("SetClosed", &SheepRestingSpot::SetClosed);
}

}  // namespace game
