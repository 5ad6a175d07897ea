/*
 * Measures the player's distance to the exit each frame and fires when the player is close enough
 * and, if asked for, the exit is in sight. Start has to run before that: it finds the overlay,
 * player and sound and hides the reveal object. Firing sets triggered, which ends the checks in
 * Update, and leaves the overlay to a coroutine.
 */
#include "game/app/levels/LevelExitTrigger.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/app/levels/LevelList.h"
#include "game/framework/Exceptions.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineGameUtil.h"
#include "game/walkers/MoveOnSpline.h"

namespace game {

// The distance already includes depth, so the second test matters only when reachDistance is above
// kDepthTolerance. With the default 0.5, a player 0.3 away along z alone passes the first test and
// fails the second.
bool LevelExitTrigger::IsWithinReach(const Vector3& playerPosition) const {
    const Vector3 here = transform()->position();
    return Vector3::Distance(playerPosition, here) < reachDistance &&
           std::fabs(playerPosition.z - here.z) < kDepthTolerance;
}

void LevelExitTrigger::Start() {
    if (GameObject* overlay = GameObject::Find(kOverlayName)) endOverlay = engine::Ref(overlay->GetComponent<Canvas>());
    if (!revealObject) throw NullReferenceError("the level exit " + gameObject()->name() + " has no reveal object");
    revealObject->SetActive(false);
    // A player that is already assigned is kept, whereas an overlay found by name above replaces
    // the assigned one.
    if (!player) player = engine::Ref(GameObject::FindWithTag(kPlayerTag));
    for (GameObject* candidate : GameObject::FindGameObjectsWithTag(kSoundTag))
        if (candidate->name() == kSoundName) {
            exitSound = engine::Ref(candidate->GetComponent<AudioSource>());
            break;
        }
}

void LevelExitTrigger::Update() {
    if (triggered || !player) return;
    if (!IsWithinReach(player->transform()->position())) return;
    if (requireVisible && !SplineGameUtil::HasLineOfSight(Camera::main(), GetComponent<SplineAttachedObject>())) return;
    Fire();
}

void LevelExitTrigger::Fire() {
    // Set before the vanishOnly branch, so that a vanished exit stays spent even if its object is
    // switched on again.
    triggered = true;
    if (vanishOnly) {
        gameObject()->SetActive(false);
        return;
    }
    if (auto* walker = player->GetComponent<MoveOnSpline>()) {
        walker->Stop();
        // In the last scene of the build the character may walk on.
        if (LevelList::ActiveBuildIndex() != LevelList::SceneCount() - 1) walker->set_enabled(false);
    }
    if (exitSound) exitSound->Play();
    StartCoroutine(ShowOverlayAfterDelay());
    revealObject->SetActive(true);
}

IEnumerator LevelExitTrigger::ShowOverlayAfterDelay() {
    co_await WaitForSeconds(delay);
    if (endOverlay) endOverlay->set_enabled(true);
}

ENGINE_REGISTER(LevelExitTrigger) {
    type.Field("player", &LevelExitTrigger::player)
        .Field("reachDistance", &LevelExitTrigger::reachDistance)
        .Field("delay", &LevelExitTrigger::delay)
        .Field("requireVisible", &LevelExitTrigger::requireVisible)
        .Field("vanishOnly", &LevelExitTrigger::vanishOnly)
        .Field("endOverlay", &LevelExitTrigger::endOverlay)
        .Field("revealObject", &LevelExitTrigger::revealObject)
        .Field("exitSound", &LevelExitTrigger::exitSound)
        .Field("triggered", &LevelExitTrigger::triggered)
        .RuntimeState();
}

}  // namespace game
