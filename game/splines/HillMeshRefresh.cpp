/*
 * Four components that differ in when they call the shared Rebuild. The timed one counts frame
 * time between Arm and RefreshNow, the debug one polls presses, and the other two hand their
 * Refresh to an event in Start. The controller one also remembers where it registered, so that
 * OnDestroy can take the handler back.
 */
#include "game/splines/HillMeshRefresh.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "game/framework/GameController.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/SplineMeshHill.h"

namespace game {

namespace {

// Accepts a null hill, so the callers pass hill.get() unchecked.
void Rebuild(SplineMeshHill* hill, bool twice) {
    if (!hill) return;
    hill->UpdateMesh();
    if (twice) hill->UpdateMesh();
}

}  // namespace

// --- timed -----------------------------------------------------------------------

void HillMeshTimedRefresh::Start() { hill = engine::Ref(GetComponent<SplineMeshHill>()); }

// Arming again restarts the wait from zero. An interval of 0 does arm and rebuilds on each frame
// that takes time; a negative one leaves `armed` as it was.
void HillMeshTimedRefresh::Arm() {
    elapsed = 0.0f;
    if (interval >= 0.0f) armed = true;
}

void HillMeshTimedRefresh::RefreshNow() {
    Rebuild(hill.get(), true);
    armed = false;
}

void HillMeshTimedRefresh::Update() {
    if (!armed) return;
    elapsed += Time::deltaTime();
    // The count restarts at zero and drops the overshoot, so the real period is a whole number of
    // frames: at 0.05 s a frame, the default 0.16667 is first passed at 0.2, on the fourth frame.
    if (elapsed > interval) {
        Rebuild(hill.get(), false);
        elapsed = 0.0f;
    }
}

// --- on an event -----------------------------------------------------------------

void HillMeshEventRefresh::Start() {
    // A hill assigned beforehand is kept; the lookup is the fallback.
    if (!hill) hill = engine::Ref(GetComponent<SplineMeshHill>());
    if (trigger.target) trigger.SetListener(Action<>(this, &HillMeshEventRefresh::Refresh));
}

void HillMeshEventRefresh::Refresh() { Rebuild(hill.get(), rebuildTwice); }

// --- on presses, for debugging ---------------------------------------------------

void HillMeshDebugRefresh::Start() { hill = engine::Ref(GetComponent<SplineMeshHill>()); }

void HillMeshDebugRefresh::Update() {
    if (!hill) return;
    // A mouse press and a touch are counted separately, so both in one frame refresh twice. The
    // break below makes several touches that began in the same frame count as one.
    if (Input::GetMouseButtonDown(0)) RefreshAndLog();
    for (int i = 0; i < Input::touchCount(); ++i) {
        if (Input::GetTouch(i).phase == TouchPhase::Began) {
            RefreshAndLog();
            break;
        }
    }
}

void HillMeshDebugRefresh::RefreshAndLog() {
    // The log names the parent, since that tells hills apart; an object at the root logs an empty
    // name.
    const Transform* parent = transform()->parent();
    DebugLogger::Log("Hill mesh refreshed by a press: " + (parent ? parent->gameObject()->name() : std::string()),
                     this);
    Rebuild(hill.get(), true);
}

// --- when walking is enabled again -----------------------------------------------

void HillMeshControllerRefresh::Start() {
    if (!hill) hill = engine::Ref(GetComponent<SplineMeshHill>());
    // Without a controller nothing is registered and controller_ stays null, which OnDestroy takes
    // as nothing to undo.
    if (GameController* controller = GameController::Instance()) {
        controller->onWalkingEnabled.AddListener(Action<>(this, &HillMeshControllerRefresh::Refresh));
        controller_ = engine::Ref(controller);
    }
}

void HillMeshControllerRefresh::OnDestroy() {
    // Removal goes to the controller remembered in Start rather than to the current Instance(),
    // with an Action of the same object and method as the one added.
    if (auto* controller = static_cast<GameController*>(controller_.get()))
        controller->onWalkingEnabled.RemoveListener(Action<>(this, &HillMeshControllerRefresh::Refresh));
    controller_ = nullptr;
}

void HillMeshControllerRefresh::Refresh() { Rebuild(hill.get(), rebuildTwice); }

// --- registration ----------------------------------------------------------------

ENGINE_REGISTER(HillMeshTimedRefresh) {
    type.Field("interval", &HillMeshTimedRefresh::interval)
        .Field("hill", &HillMeshTimedRefresh::hill)
        .Field("elapsed", &HillMeshTimedRefresh::elapsed)
        .RuntimeState()
        .Hidden()
        .Field("armed", &HillMeshTimedRefresh::armed)
        .RuntimeState()
        .Hidden()
        .Method("Arm", &HillMeshTimedRefresh::Arm)
        .Method("RefreshNow", &HillMeshTimedRefresh::RefreshNow);
}

ENGINE_REGISTER(HillMeshEventRefresh) {
    type.Field("trigger", &HillMeshEventRefresh::trigger)
        .Field("hill", &HillMeshEventRefresh::hill)
        .Field("rebuildTwice", &HillMeshEventRefresh::rebuildTwice)
        .Method("Refresh", &HillMeshEventRefresh::Refresh);
}

ENGINE_REGISTER(HillMeshDebugRefresh) { type.Field("hill", &HillMeshDebugRefresh::hill); }

ENGINE_REGISTER(HillMeshControllerRefresh) {
    type.Field("hill", &HillMeshControllerRefresh::hill)
        .Field("rebuildTwice", &HillMeshControllerRefresh::rebuildTwice)
        .Method("Refresh", &HillMeshControllerRefresh::Refresh);
}

}  // namespace game
