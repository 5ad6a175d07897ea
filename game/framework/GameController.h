// The level's coordinator, one per level scene: the global input and control
// flags, the walking lock (a count of the activities that forbid characters
// to walk), the game-wide events, and the level list. Whoever takes the
// walking lock releases it; the controller only counts and announces.
//
// The first lock raises onWalkingDisabled before walkingEnabled turns false,
// so its listeners see the lock held but walking still enabled; the last
// unlock sets walkingEnabled before raising onWalkingEnabled.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "game/framework/LevelSequence.h"
#include "game/framework/Singleton.h"

namespace game {

class GameController : public Singleton<GameController> {
    ENGINE_OBJECT(GameController, Singleton<GameController>)
public:
    // Blocks all pointer handling and walking without touching the other flags.
    bool inputBlocked = false;
    bool walkingEnabled = true;
    // The player may grab and shape hills.
    bool controlEnabled = true;
    // Crossings are computed on positions projected through the game camera.
    bool projectedIntersections = true;
    Event<> onWalkingDisabled;
    Event<> onWalkingEnabled;
    Event<> onHillHighlighted;
    Event<> onHillHighlightCleared;
    Event<> onSplineSnappedAway;
    // Negative only after an unbalanced unlock; a further lock moves it back.
    int walkingLockCount = 0;
    // A highlighted hill keeps its highlight while set.
    bool highlightSuppressed = false;
    Event<> onCharacterTargetChanged;
    Event<> onControlsTaken;
    Event<> onControlsRestored;
    Event<> onPlayerChanged;
    Event<> onLevelFinished;
    Event<> onLevelEnded;
    // The game's level list (the app's LevelList), which the level's components load scenes through.
    Ref<LevelSequence> levelList;

    void LockWalking();
    // An unlock below zero is logged as a warning; nothing is raised.
    void UnlockWalking();
    bool IsWalkingAllowed() const { return walkingEnabled && !inputBlocked; }
    bool IsWalkingLocked() const { return walkingLockCount != 0; }
    // Enables walking only while no lock is held; raises nothing.
    void SetWalkingEnabled(bool value) { walkingEnabled = value && walkingLockCount == 0; }
    bool IsControlAllowed() const { return controlEnabled && !inputBlocked; }
    void SetControlEnabled(bool value) { controlEnabled = value; }
    bool IsInputBlocked() const { return inputBlocked; }
    void SetInputBlocked(bool value) { inputBlocked = value; }
    // A camera move takes the controls: DisableControls, then the caller
    // raises onControlsTaken; at its end RestoreControls, then
    // InvokeControlsRestored. Neither of the first two raises anything, and
    // none of them touches the walking lock.
    void DisableControls();
    void RestoreControls();
    // Changes no flag: its listeners see the flags as the caller left them,
    // still off unless RestoreControls ran first.
    void InvokeControlsRestored() { onControlsRestored.Invoke(); }
    bool ProjectedIntersections() const { return projectedIntersections; }
    void set_ProjectedIntersections(bool value) { projectedIntersections = value; }
    bool HighlightSuppressed() const { return highlightSuppressed; }
    void set_HighlightSuppressed(bool value) { highlightSuppressed = value; }
    void InvokeOnHillHighlighted() { onHillHighlighted.Invoke(); }
    void InvokeOnHillHighlightCleared() { onHillHighlightCleared.Invoke(); }
    void InvokeOnSplineSnappedAway() { onSplineSnappedAway.Invoke(); }
    void InvokeOnPlayerChanged() { onPlayerChanged.Invoke(); }
    void InvokeOnLevelEnded() { onLevelEnded.Invoke(); }
    // Raises onLevelFinished, then records the active level as reached.
    void LevelFinished();

    // The registered controller's level list; NullReferenceError without one.
    static LevelSequence* GetLevelList();
    // True while a level's controller exists; cleared before every scene load.
    static bool SceneActive();
    static void set_SceneActive(bool value);
    // Whether the object carries the path walker (MoveOnSpline).
    static bool HasWalkerComponent(const GameObject* gameObject);
    static bool HasWalkerComponent(const Component* component);
    // The project's layers that the screen tests name.
    static const std::vector<std::string>& OccluderLayers();
    static const std::vector<std::string>& WalkTapLayers();
    static const std::vector<std::string>& WalkTapExcludedLayers();
    static const std::vector<std::string>& ShapingLayers();
    // A ray from the main camera through the point first hits one of the
    // named layers; the occluder layers stop the ray, so what lies behind
    // them never counts. NullReferenceError without a main camera.
    static bool ScreenRaycastHitsLayers(const std::vector<std::string>& layerNames, Vector2 screenPoint);
    // The tap test of the character mover, which refuses a walk tap when it is true.
    static bool IsScreenPointOnLayersA(Vector2 screenPoint);
    // The test of the hill selector when a touch goes down.
    static bool IsScreenPointOnLayersB(Vector2 screenPoint);
    static Camera* MainCamera() { return Camera::main(); }
    static bool IsPlaying();

    void Awake() override;
    // Applies the application settings: log level, frame rate, camera
    // sorting and the saved haptics switch.
    void Start() override;
    void OnDestroy() override;
    // The whole scene goes when the application quits, as on a scene load:
    // clears the scene-active flag so that nothing cleans up after itself.
    void OnApplicationQuit() override;
};

}  // namespace game
