// Plays its object's sound when a watched value crosses a level, with
// hysteresis: after firing it must come back past a second level before it
// can fire again. With low <= high it fires rising above high and re-arms at
// or below low; with low > high the other way round. It starts disarmed.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/MemberReference.h"

namespace game {

class FloatEventForwarder : public MonoBehaviour {
    ENGINE_OBJECT(FloatEventForwarder, MonoBehaviour)
public:
    FloatMemberReference source;
    float low = 1.0f;
    float high = 5.0f;
    bool armed = false;

    bool IsRising() const { return low <= high; }
    bool PassedHigh(float value) const { return IsRising() ? value > high : value < high; }
    bool BackAtLow(float value) const { return IsRising() ? value <= low : value >= low; }

    void Update() override;
};

}  // namespace game
