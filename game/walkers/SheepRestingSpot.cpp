#include "game/walkers/SheepRestingSpot.h"

#include "engine/core/TypeBuilder.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

void SheepRestingSpot::OpenSpot() {
    occupied = false;
    closed = false;
}

SplineAttachedObject* SheepRestingSpot::Place() const { return GetComponent<SplineAttachedObject>(); }

ENGINE_REGISTER(SheepRestingSpot) {
    type.Field("occupied", &SheepRestingSpot::occupied)
        .Tooltip("Set by the herd while this is the spot it rests at")
        .Field("closed", &SheepRestingSpot::closed)
        .Tooltip("A closed spot is never chosen")
        .Method("OpenSpot", &SheepRestingSpot::OpenSpot)
        .Method("SetOccupied", &SheepRestingSpot::SetOccupied)
        .Method("SetClosed", &SheepRestingSpot::SetClosed);
}

}  // namespace game
