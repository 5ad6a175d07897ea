// A trigger zone that waits for the walker entering it to arrive at the end of
// its route, then hands its setting to the main camera's tagged-object toggle.
// It waits for one walker at a time: a second one entering is warned about
// and not followed.
#pragma once

#include "game/framework/Common.h"

namespace game {

class ArrivalCameraZone : public MonoBehaviour {
    ENGINE_OBJECT(ArrivalCameraZone, MonoBehaviour)
public:
    // Handed to the camera's toggle on arrival; without it entries are ignored.
    Ref<Object> setting;
    // The main camera's TaggedObjectsToggle, found by its registered type at start.
    Ref<Component> cameraToggle;
    // The walker whose arrival is awaited.
    Ref<Component> walker;

    // The type and method of the camera's toggle that the arrival calls.
    static constexpr const char* kToggleType = "TaggedObjectsToggle";
    static constexpr const char* kToggleMethod = "SetMode";

    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnDisable() override;

    // Moves the arrival listener to w (a component that reports arrivals), or
    // detaches it for null.
    void SetWalker(Component* w);
    void OnWalkerArrived();
};

}  // namespace game
