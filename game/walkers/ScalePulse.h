// Pulses the object's uniform scale between a minimum and a maximum on the
// game clock; it rests at the minimum when it starts and when disabled.
#pragma once

#include "game/framework/Common.h"

namespace game {

class ScalePulse : public MonoBehaviour {
    ENGINE_OBJECT(ScalePulse, MonoBehaviour)
public:
    float minScale = 0.0f;
    float maxScale = 1.0f;
    float pulseSpeed = 1.0f;

    // The scale at a time: equal (or swapped) scales give the minimum, as a
    // ping-pong over no length has no value.
    float ScaleAt(float time) const;

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void SetScale(float scale);
};

}  // namespace game
