// Raises events when a body on a ConfigurableJoint that lets it travel only
// up and down reaches the lower or upper end of that travel, and when it
// leaves an end again by more than the hysteresis.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MathSerializers.h"
#include "engine/physics/ConfigurableJoint.h"
#include "game/framework/Common.h"

namespace game {

class JointLimitEvents : public MonoBehaviour {
    ENGINE_OBJECT(JointLimitEvents, MonoBehaviour)
public:
    float hysteresis = 0.01f;
    // The body settles a little short of where the joint's anchors and limit
    // put the ends.
    float limitCorrection = 0.023f;
    bool skipFirstEvent = false;
    Event<> onLimitReached;
    Event<> onUpperReached;
    Event<> onLowerReached;
    Event<> onLimitLeft;

    // Run-time state.
    Ref<ConfigurableJoint> joint;
    Vector3 lowerPosition;
    Vector3 upperPosition;
    bool initialised = false;
    bool atLower = false;
    bool atUpper = false;
    bool firstEventDone = false;

    void Start() override;
    void FixedUpdate() override;

private:
    void Report(Event<>& end);
};

}  // namespace game
