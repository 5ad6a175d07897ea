// Gives hinges on a hill other springs and limits while the player shapes
// that hill (from the shaping's start to the touch's release), and their own
// back afterwards.
#pragma once

#include <vector>

#include "engine/physics/HingeJoint.h"
#include "game/framework/Common.h"
#include "game/splines/SplineEvents.h"

namespace game {

struct HingeSetting {
    Ref<HingeJoint> hinge;
    float spring = 0;
    float minLimit = 0;
    float maxLimit = 0;
    // The hinge's own values, kept at start; not saved with the scene.
    float savedSpring = 0;
    float savedMin = 0;
    float savedMax = 0;
};

class HingeAdjuster : public MonoBehaviour {
    ENGINE_OBJECT(HingeAdjuster, MonoBehaviour)
public:
    std::vector<HingeSetting> hingeSettings;

    Ref<SplineEvents> splineEvents;
    bool adjusted = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Adjust();
    void Restore();

    // The limits are taken in either order.
    static void Apply(HingeJoint& hinge, float spring, float a, float b);
};

}  // namespace game

ENGINE_DECLARE_RECORD(game::HingeSetting)
