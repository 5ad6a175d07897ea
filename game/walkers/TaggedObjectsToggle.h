// Switches between two sets of tagged objects, on the main camera: objects
// of the toggle tag with a ToggleGroupMember join the normal set (active
// while the state is on) or the inverted set (active while it is off). It
// can also carry the player over to another path once the camera has
// arrived, mirroring its depth offset.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "game/framework/Common.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/walkers/TweenMover.h"

namespace game {

// Marks an object of the toggle tag and chooses its set.
class ToggleGroupMember : public MonoBehaviour {
    ENGINE_OBJECT(ToggleGroupMember, MonoBehaviour)
public:
    bool inverted = false;
};

class TaggedObjectsToggle : public MonoBehaviour {
    ENGINE_OBJECT(TaggedObjectsToggle, MonoBehaviour)
public:
    static constexpr const char* kToggleTag = "Toggled";
    static constexpr const char* kPlayerTag = "Player";
    // The child of a toggled object that is shown only while it is on.
    static constexpr const char* kToggledChildName = "Toggled Visual";

    bool state = false;
    std::vector<Ref<GameObject>> invertedObjects;
    std::vector<Ref<GameObject>> normalObjects;
    Ref<MoveOnSpline> playerWalker;
    // Its object carries the spline the player is re-attached to.
    Ref<Component> reattachSpline;
    // The camera mover whose arrival re-attaches the player; the one on
    // this object when not set.
    Ref<TweenMover> cameraController;
    bool reattachPending = false;

    void Toggle();
    void Apply();
    // Switches the object's member, its tap target and its renderer, its
    // toggled child, and every path crossing finder below it (inactive
    // children included).
    static void SetObjectActive(GameObject* object, bool active);
    // Re-attaches the player once the camera controller arrives.
    void ReattachAfterCameraMove();
    void OnCameraArrived();
    void ReattachPlayer();
    // The hook of the arrival camera zones; it has nothing to do.
    void SetMode(Ref<Object> setting);
    static Camera* MainCamera() { return Camera::main(); }

    bool ReattachPending() const { return reattachPending; }
    void set_ReattachPending(bool value) { reattachPending = value; }

    void Start() override;
};

}  // namespace game
