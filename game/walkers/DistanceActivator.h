// Switches objects on in order of their x position as the activator (on the
// camera side of the level) comes within its activation distance of them,
// so that a long level does not run everything from the start.
#pragma once

#include <map>
#include <vector>

#include "game/framework/Singleton.h"

namespace game {

// An object that waits, switched off, for the activator to reach it.
class DistanceActivated : public MonoBehaviour {
    ENGINE_OBJECT(DistanceActivated, MonoBehaviour)
public:
    bool startActive = false;

    // Switches the object off unless it starts active or was already
    // activated (an object that starts inactive runs Start only when
    // activated, and must stay on then).
    void Start() override;
    void Activate();

private:
    bool activated_ = false;
};

class DistanceActivator : public Singleton<DistanceActivator> {
    ENGINE_OBJECT(DistanceActivator, Singleton<DistanceActivator>)
public:
    // Two objects at the same x are kept apart by this much.
    static constexpr float kKeyStep = 0.01f;
    // Keys tried for one object, its own x included.
    static constexpr int kMaxKeys = 101;

    float activationDistance = 100.0f;
    std::vector<Ref<DistanceActivated>> activatables;
    // The objects not yet activated, by x (or the free key just below it).
    std::map<float, Ref<DistanceActivated>> pending;

    void Start() override;
    void Update() override;
    // Activates every listed object at once; none stays pending.
    void ActivateAll();
};

}  // namespace game
