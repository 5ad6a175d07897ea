// Watches a float member of a scene object and records the smallest and
// largest value it was set to, for tuning values while playing.
#pragma once

#include "engine/core/MathSerializers.h"
#include "game/framework/Common.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/framework/MemberReference.h"
#include "game/framework/ObservedValue.h"

namespace game {

class DebugValueRange : public ObservedValue<float> {
    ENGINE_OBJECT(DebugValueRange, MonoBehaviour)
public:
    // Read from the const getter; binding on first use changes it.
    mutable FloatMemberReference source;
    // x the smallest, y the largest value seen.
    Vector2 range;
    bool hasRange = false;
    // Carries the inspector's "ResetRange" button; holds nothing.
    InspectorButtonSlot resetRangeButton;

    // The source's value when one is set, else 0.
    float Value() const override;
    void SetValue(float v);
    void ResetRange();
};

}  // namespace game
