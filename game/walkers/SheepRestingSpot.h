// A place on a path where a herd of sheep may rest. The herd marks the spot
// it rests at as occupied; scene events close and open spots.
#pragma once

#include "game/framework/Common.h"

namespace game {

class SplineAttachedObject;

class SheepRestingSpot : public MonoBehaviour {
    ENGINE_OBJECT(SheepRestingSpot, MonoBehaviour)
public:
    SheepRestingSpot() = default;

    bool occupied = false;
    bool closed = false;

    bool IsBlocked() const { return occupied || closed; }
    void SetOccupied(bool value) { occupied = value; }
    bool IsClosed() const { return closed; }
    void SetClosed(bool value) { closed = value; }
    void OpenSpot();
    // The attachment that puts the spot on its path; null without one.
    SplineAttachedObject* Place() const;
};

}  // namespace game
