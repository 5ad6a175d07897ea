/*
 * Counts the walking lock, switches the control flags and tests which layer a screen point
 * touches. The lock acts only at its ends: leaving 0 and returning to 0 change walkingEnabled and
 * raise the events, while nested locks just count. The scene-active flag is kept in the world and
 * not in the component, so the static accessors work without a controller; Awake sets it, and
 * quitting or destruction clears it. The screen tests share one ray routine that also sees the
 * occluder layers.
 */
#include "game/framework/GameController.h"

#include "engine/core/Layers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/framework/LevelServices.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

// The level scene that one world runs; a later world starts without one.
struct LevelSceneState {
    bool active = false;
};

// The reference points into the current world's state, so it is fetched again at each use and not
// kept across a change of world.
bool& SceneActiveFlag() { return engine::World::current().Module<LevelSceneState>().active; }

}  // namespace

void GameController::LockWalking() {
    int previous = walkingLockCount;
    walkingLockCount = previous + 1;
    // Another activity already holds the lock. After two locks the count is 2, but the event went
    // out once, at the step from 0 to 1.
    if (previous != 0) return;
    onWalkingDisabled.Invoke();
    walkingEnabled = false;
}

void GameController::UnlockWalking() {
    int previous = walkingLockCount;
    walkingLockCount = previous - 1;
    // With two holders, the first unlock goes from 2 to 1 and does nothing more; the second
    // reaches 0 and turns walking on.
    if (walkingLockCount == 0) {
        walkingEnabled = true;
        onWalkingEnabled.Invoke();
    } else if (previous <= 0) {
        DebugLogger::LogWarning(
            "walking unlocked more often than locked; lock count " + std::to_string(walkingLockCount), this);
    }
}

void GameController::DisableControls() {
    walkingEnabled = false;
    controlEnabled = false;
}

void GameController::RestoreControls() {
    // A lock that is still held keeps walking off. With a count of 1 the controls come back here,
    // and walking follows at the last UnlockWalking.
    walkingEnabled = walkingLockCount == 0;
    controlEnabled = true;
}

void GameController::LevelFinished() {
    onLevelFinished.Invoke();
    LevelServices::Get().RecordLevelFinished();
}

LevelSequence* GameController::GetLevelList() {
    GameController* controller = Instance();
    if (!controller) throw NullReferenceError("no game controller is registered");
    // This can still be null when the controller has no list assigned; only a missing controller
    // throws.
    return controller->levelList.get();
}

bool GameController::SceneActive() { return SceneActiveFlag(); }
void GameController::set_SceneActive(bool value) { SceneActiveFlag() = value; }

bool GameController::HasWalkerComponent(const GameObject* gameObject) {
    if (!IsAlive(gameObject)) throw NullReferenceError("HasWalkerComponent needs a game object");
    // Looked up by name: the walkers are a subsystem built on this one.
    const TypeInfo* walker = TypeRegistry::Find("MoveOnSpline");
    // If no type is registered under that name, the answer is false whatever the object carries.
    return walker && gameObject->GetComponent(*walker);
}

bool GameController::HasWalkerComponent(const Component* component) {
    // Checked before gameObject() is read from the component; the overload then checks the object
    // itself.
    if (!IsAlive(component)) throw NullReferenceError("HasWalkerComponent needs a component");
    return HasWalkerComponent(component->gameObject());
}

const std::vector<std::string>& GameController::OccluderLayers() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> layers{"Occluder", "UI"};
    return layers;
}

const std::vector<std::string>& GameController::WalkTapLayers() {
    static const std::vector<std::string> layers{"TapBlocker", "Draggable"};
    return layers;
}

const std::vector<std::string>& GameController::WalkTapExcludedLayers() {
    static const std::vector<std::string> layers{"Walkable"};
    return layers;
}

// The second shaping layer is also the second walk-tap layer.
const std::vector<std::string>& GameController::ShapingLayers() {
    static const std::vector<std::string> layers{"Shaping", "Draggable"};
    return layers;
}

bool GameController::ScreenRaycastHitsLayers(const std::vector<std::string>& layerNames, Vector2 screenPoint) {
    int mask = GameUtil::LayerMaskOf(layerNames);
    RaycastHit hit;
    // The occluders join the ray's mask but not the mask tested below. If a UI collider stands in
    // front of a Draggable one, the ray stops at the UI and the result is false.
    if (!GameUtil::ScreenRaycast(MainCamera(), mask | GameUtil::LayerMaskOf(OccluderLayers()), hit, screenPoint))
        return false;
    const engine::Collider* collider = hit.collider();
    // Of the two groups the ray can hit, only the requested layers count as a success.
    return collider && LayerMask(mask).Contains(collider->gameObject()->layer());
}

bool GameController::IsScreenPointOnLayersA(Vector2 screenPoint) {
    // The two tests cast separate rays. The second sees Walkable and the occluders but not
    // TapBlocker or Draggable, so a Walkable object behind a Draggable one still makes the result
    // false. The second ray is cast only when the first one succeeds.
    return ScreenRaycastHitsLayers(WalkTapLayers(), screenPoint) &&
           !ScreenRaycastHitsLayers(WalkTapExcludedLayers(), screenPoint);
}

bool GameController::IsScreenPointOnLayersB(Vector2 screenPoint) {
    return ScreenRaycastHitsLayers(ShapingLayers(), screenPoint);
}

bool GameController::IsPlaying() { return Application::isPlaying(); }

void GameController::Awake() { SceneActiveFlag() = true; }

void GameController::Start() {
    DebugLogger::set_Level(4);
    Application::set_targetFrameRate(60);
    // Applied to the main camera that exists at this moment; without one the step is skipped, and
    // a camera that becomes the main one later keeps its own mode.
    if (Camera* camera = MainCamera()) camera->transparencySortMode = TransparencySortMode::Orthographic;
    LevelServices::Get().ApplySavedSettings();
}

// The flag is cleared here already, so code that runs during the teardown and asks SceneActive
// gets false before OnDestroy is reached.
void GameController::OnApplicationQuit() { SceneActiveFlag() = false; }

void GameController::OnDestroy() { SceneActiveFlag() = false; }

ENGINE_REGISTER(GameController) {
    type.ExecutionOrder(-100)
        .Field("inputBlocked", &GameController::inputBlocked)
        .Field("walkingEnabled", &GameController::walkingEnabled)
        .Field("controlEnabled", &GameController::controlEnabled)
        .Field("projectedIntersections", &GameController::projectedIntersections)
        .Field("onWalkingDisabled", &GameController::onWalkingDisabled)
        .Serialized()
        .Field("onWalkingEnabled", &GameController::onWalkingEnabled)
        .Serialized()
        .Field("onHillHighlighted", &GameController::onHillHighlighted)
        .Serialized()
        .Field("onHillHighlightCleared", &GameController::onHillHighlightCleared)
        .FormerNames({"shapingFinished"})
        .Field("onSplineSnappedAway", &GameController::onSplineSnappedAway)
        .Serialized()
        .Field("walkingLockCount", &GameController::walkingLockCount)
        .RuntimeState()
        .Field("highlightSuppressed", &GameController::highlightSuppressed)
        .Field("onCharacterTargetChanged", &GameController::onCharacterTargetChanged)
        .Field("onControlsTaken", &GameController::onControlsTaken)
        .Field("onControlsRestored", &GameController::onControlsRestored)
        .Field("onPlayerChanged", &GameController::onPlayerChanged)
        .Field("onLevelFinished", &GameController::onLevelFinished)
        .Field("onLevelEnded", &GameController::onLevelEnded)
        .Field("levelList", &GameController::levelList)
        .Property("ProjectedIntersections", &GameController::ProjectedIntersections,
                  &GameController::set_ProjectedIntersections)
        .Property("HighlightSuppressed", &GameController::HighlightSuppressed, &GameController::set_HighlightSuppressed)
        .Method("LockWalking", &GameController::LockWalking)
        .Method("UnlockWalking", &GameController::UnlockWalking)
        .Method("IsWalkingAllowed", &GameController::IsWalkingAllowed)
        .Method("IsWalkingLocked", &GameController::IsWalkingLocked)
        .Method("SetWalkingEnabled", &GameController::SetWalkingEnabled)
        .Method("IsControlAllowed", &GameController::IsControlAllowed)
        .Method("SetControlEnabled", &GameController::SetControlEnabled)
        .Method("IsInputBlocked", &GameController::IsInputBlocked)
        .Method("SetInputBlocked", &GameController::SetInputBlocked)
        .Method("DisableControls", &GameController::DisableControls)
        .Method("RestoreControls", &GameController::RestoreControls)
        .Method("InvokeControlsRestored", &GameController::InvokeControlsRestored)
        .Method("InvokeOnHillHighlighted", &GameController::InvokeOnHillHighlighted)
        .Method("InvokeOnHillHighlightCleared", &GameController::InvokeOnHillHighlightCleared)
        .Method("InvokeOnSplineSnappedAway", &GameController::InvokeOnSplineSnappedAway)
        .Method("InvokeOnPlayerChanged", &GameController::InvokeOnPlayerChanged)
        .Method("InvokeOnLevelEnded", &GameController::InvokeOnLevelEnded)
        .Method("LevelFinished", &GameController::LevelFinished);
}

}  // namespace game
