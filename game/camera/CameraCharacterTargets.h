// A trigger zone at the border between two shots. When the character stops
// in it (or at once, with ignoreWalking), the camera blends to the shot on
// the far side of the zone and, a little later, the character is sent on to
// a goal inside that shot. Only one zone holds the character at a time.
#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/framework/IAnimatedWalker.h"
#include "game/framework/InspectorButtonSlot.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

class CameraCharacterTargets : public MonoBehaviour {
    ENGINE_OBJECT(CameraCharacterTargets, MonoBehaviour)
public:
    // The children DefaultCharacterTargets looks for (scene data).
    static constexpr std::string_view kLeftGoalName = "LeftGoal";
    static constexpr std::string_view kRightGoalName = "RightGoal";

    // Compare positions along x; false: along y.
    bool horizontal = true;
    // Set at start when leftCameraTarget is assigned.
    bool hasLeftPair = false;
    // Act at once instead of waiting until the character stops.
    bool ignoreWalking = false;
    // Forget the character when it leaves the zone or its collider goes off.
    bool forgetOnExit = true;
    // The object carrying the shot used on the first side.
    Ref<Transform> rightCameraTarget;
    // The object carrying the shot used on the second side.
    Ref<Transform> leftCameraTarget;
    // Seconds from the start of the camera move to the character's departure.
    float characterDelay = 2.0f;
    // Carries the inspector button of DefaultCharacterTargets; holds no data.
    InspectorButtonSlot defaultCharacterTargetsButton;
    Ref<Transform> rightCharacterGoal;
    Ref<Transform> leftCharacterGoal;
    Event<> onCameraMove;
    Event<> onArrivedRight;
    Event<> onArrivedLeft;

    // Run time.
    Ref<MoveOnSpline> characterWalker;
    Ref<Transform> chosenCharacterTarget;
    Ref<Transform> chosenCameraTarget;
    // The component of the walker in the zone (an IAnimatedWalker).
    Ref<Component> pendingWalker;
    Ref<Collider> pendingCollider;
    // Where the pending walker's collider was when it entered.
    Vector3 entryPosition;
    Ref<Camera> mainCamera;
    Ref<CameraController> controller;
    bool awaitingArrival = false;

    // Blends to the shot on the target; when that starts, waits for the
    // camera's arrival and sends the character on after characterDelay.
    virtual void MoveCamera(Transform* cameraTarget);
    // Raises the chosen side's arrival event once per started move.
    virtual void OnCameraArrived();
    // Sends the character to the chosen goal, off-screen waypoints allowed.
    void MoveCharacterToTarget();
    // Takes the goals from the children named kLeftGoalName and kRightGoalName.
    void DefaultCharacterTargets();
    void ClearPending();
    void RefreshCharacter();

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

private:
    IAnimatedWalker* PendingWalker() const;
    static Component* WalkerOf(const Collider* collider);
};

}  // namespace game
