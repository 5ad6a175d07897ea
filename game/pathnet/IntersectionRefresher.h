// Keeps one path's crossings current while something other than shaping
// moves it (an animation, a tween): between a start event and a stop event it
// rebuilds the intersector beside it every updateFrequency seconds, and once
// more when it stops.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"

namespace game {

class Intersector;

class IntersectionRefresher : public MonoBehaviour {
    ENGINE_OBJECT(IntersectionRefresher, MonoBehaviour)
public:
    float updateFrequency = 0.1f;
    EventSubscription<> startEvent;
    EventSubscription<> stopEvent;

    // Run-time state.
    Ref<Intersector> intersector;
    bool running = false;
    float lastRebuildTime = 0.0f;

    void StartRefreshing();
    void StopRefreshing();
    // Does nothing without an intersector beside it.
    void RebuildNow();

    void Start() override;
    void Update() override;
};

}  // namespace game
