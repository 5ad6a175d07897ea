// A trigger volume that belongs to one path: an object carrying the push tag
// that rolls in from another path is put on this one, and its depth glides to
// the path's within pushDuration seconds.
#pragma once

#include "game/framework/Common.h"

namespace game {

class Spline;

class SplinePushTrigger : public MonoBehaviour {
    ENGINE_OBJECT(SplinePushTrigger, MonoBehaviour)
public:
    // Only objects with this tag are pushed.
    static constexpr const char* kPushTag = "Pushable";

    Ref<game::Spline> spline;
    float pushDuration = 0.2f;

    // Run-time state of the glide.
    Ref<Transform> pushed;
    bool pushing = false;
    float startZ = 0.0f;
    float targetZ = 0.0f;
    float pushStartTime = 0.0f;

    void OnTriggerEnter(Collider* other) override;
    void Update() override;
};

}  // namespace game
