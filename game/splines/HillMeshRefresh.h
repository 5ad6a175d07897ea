// Small components that give level designers other moments to rebuild a
// hill's mesh: on a timer, on an event, when walking is enabled again (after
// every shaping gesture) and, for debugging, on every press. Each finds the
// SplineMeshHill on its own object when it starts.
//
// The event and controller triggers rebuild twice when `rebuildTwice` is set
// (the default): the second rebuild works on the state the first one left.
#pragma once

#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"

namespace game {

class SplineMeshHill;

// Rebuilds every `interval` seconds while armed.
class HillMeshTimedRefresh : public MonoBehaviour {
    ENGINE_OBJECT(HillMeshTimedRefresh, MonoBehaviour)
public:
    HillMeshTimedRefresh() = default;

    float interval = 0.16667f;
    Ref<SplineMeshHill> hill;
    float elapsed = 0.0f;
    bool armed = false;

    // Starts the timer; a negative interval never arms.
    void Arm();
    // Rebuilds twice now and disarms.
    void RefreshNow();

    void Start() override;
    void Update() override;
};

// Rebuilds when a chosen event fires.
class HillMeshEventRefresh : public MonoBehaviour {
    ENGINE_OBJECT(HillMeshEventRefresh, MonoBehaviour)
public:
    HillMeshEventRefresh() = default;

    EventSubscription<> trigger;
    Ref<SplineMeshHill> hill;
    bool rebuildTwice = true;

    // The handler: nothing without a hill.
    void Refresh();

    void Start() override;
};

// Logs and rebuilds twice on every mouse press and every touch that began.
class HillMeshDebugRefresh : public MonoBehaviour {
    ENGINE_OBJECT(HillMeshDebugRefresh, MonoBehaviour)
public:
    HillMeshDebugRefresh() = default;

    Ref<SplineMeshHill> hill;

    void Start() override;
    void Update() override;

private:
    void RefreshAndLog();
};

// Rebuilds when the game controller enables walking again.
class HillMeshControllerRefresh : public MonoBehaviour {
    ENGINE_OBJECT(HillMeshControllerRefresh, MonoBehaviour)
public:
    HillMeshControllerRefresh() = default;

    Ref<SplineMeshHill> hill;
    bool rebuildTwice = true;

    // The handler: nothing without a hill.
    void Refresh();

    void Start() override;
    void OnDestroy() override;

private:
    // The controller the handler was added to.
    Ref<Object> controller_;
};

}  // namespace game
