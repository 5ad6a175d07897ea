/*
 * Shapes the walking speed of a tap-driven walker and hands the player role from one character to
 * another. While the character walks, Update moves rampValue on before the base step, and GetSpeed
 * scales the base speed by the curve's value at that ramp. routeEndDistance links the route to the
 * ramp: it is refreshed when a route starts or the spline changes, and near that distance
 * UpdateSpeedRamp lowers speedLimit. speedLimit keeps its last value until the next route start
 * puts it back to 1.
 */
#include "game/walkers/PlayerCharacter.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/GameController.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineWalkOffset.h"

namespace game {

void PlayerCharacter::OnPointerUp(const PointerRecord& record) {
    if (isPlayer) HandleTap(record);
}

// With the default linear curve a ramp of 0 gives speed 0, so the walker needs a step of
// UpdateSpeedRamp before it moves off.
float PlayerCharacter::GetSpeed() const { return CharacterMover::GetSpeed() * speedCurve.Evaluate(rampValue); }

// Growth is gradual but the limit cuts at once. With the route end at 10, slowDownDistance 1 and
// direction 1, slowing starts at 9; at 9.5 the mapped value is about 0.505, and the default curve
// passes it on as the limit.
void PlayerCharacter::UpdateSpeedRamp(float deltaTime) {
    if (routeEndDistance >= 0.0f) {
        const int dir = GetRouteDirection();
        const float start = routeEndDistance - float(dir) * slowDownDistance;
        const float d = Distance();
        // The start of the stretch lies before the end as seen by the walker, so the comparison
        // flips with the direction; a direction of 0 never slows.
        if ((d > start && dir == 1) || (d < start && dir == -1)) {
            const float end = routeEndDistance;
            speedLimit = slowDownCurve.Evaluate(Mapping::Map(true, d, start, end, 1.0f, minSlowFactor));
        }
    }
    rampValue = std::min(std::min(rampValue + deltaTime / accelerationTime, 1.0f), speedLimit);
}

void PlayerCharacter::UpdateMotion(bool calledFromUpdate) {
    if (motionFrozen) {
        // Time measured from lastUpdateTime after UnfreezeMotion then leaves out the pause.
        lastUpdateTime = Time::time();
        return;
    }
    CharacterMover::UpdateMotion(calledFromUpdate);
}

// With minSlowFactor 0.01 the ramp is cleared below a limit of 0.02. A route that ends without
// slowing that far keeps its ramp for the next one.
void PlayerCharacter::EndRoute() {
    CharacterMover::EndRoute();
    // It slowed down to the end: the next walk starts from standing.
    if (speedLimit < 2.0f * minSlowFactor) rampValue = 0.0f;
}

void PlayerCharacter::SetSpline(game::Spline* value, bool force) {
    CharacterMover::SetSpline(value, force);
    // Must follow the base call, because the end's spline is compared with the one the walker is
    // on now.
    UpdateRouteEndDistance();
}

// Needs a current node with a next one, as both are dereferenced unchecked.
void PlayerCharacter::SwitchSpline(bool forceQuick) {
    const std::shared_ptr<RouteWaypoint>& next = currentNode->Next();
    if (next->GetStepDirection() == ArrivalDirection()) {
        SwitchToNextSpline(Spline(), next->Spline());
        return;
    }
    CharacterMover::SwitchSpline(forceQuick);
}

void PlayerCharacter::SmoothSwitch() {
    if (!currentNode || !currentNode->Next()) return;
    const RouteWaypoint& next = *currentNode->Next();
    // Without a walk offset on the target spline, the leap lands with the offset the character
    // already has.
    Vector3 landingOffset = offset;
    if (const auto* walkOffset = next.Spline()->GetComponent<SplineWalkOffset>()) landingOffset = walkOffset->offset;
    TweenCallback atApex;
    if (next.GetStepDirection() != ArrivalDirection()) {
        atApex = TweenCallback(this, [this](TweenBase&) {
            Vector3 scale = transform()->localScale();
            scale.x = -scale.x;
            transform()->set_localScale(scale);
        });
    }
    BuildLeap(landingOffset, std::move(atApex));
}

void PlayerCharacter::OnRouteStarted() {
    UpdateRouteEndDistance();
    // A fresh start, not a resume or the route queued during a leap.
    if (!wasWalking && !followingQueuedRoute && !rememberedTarget) rampValue = 0.0f;
    // The ramp step changes the limit only inside a slow-down stretch, so without this reset the
    // low limit of the last stop would hold the new walk down.
    speedLimit = 1.0f;
}

void PlayerCharacter::UpdateRouteEndDistance() {
    const auto end = GetWalkedRouteEnd();
    // The -1 fails the ramp's test for a distance of at least 0, which switches slowing off for
    // this spline.
    routeEndDistance = end && Spline() && end->Spline() == Spline() ? end->Distance() : -1.0f;
}

// Former players lose their tag and their enabled mover before this character is set up again
// through Awake and Start.
void PlayerCharacter::BecomePlayer() {
    isPlayer = true;
    if (routeFinder) routeFinder->keepOnScreen = true;
    Transform* companions = transform()->Find(formerPlayerParentName);
    const int formerLayer = LayerMask::NameToLayer(formerPlayerLayer);
    for (GameObject* other : GameObject::FindGameObjectsWithTag(playerTag)) {
        if (other == gameObject()) continue;
        if (auto* otherAnimator = other->GetComponent<Animator>()) otherAnimator->SetTrigger(formerPlayerTrigger);
        if (auto* character = other->GetComponent<CharacterMover>()) {
            character->set_enabled(false);
            if (character->targetMarker) character->targetMarker->gameObject()->SetActive(true);
        }
        if (formerLayer >= 0) other->set_layer(formerLayer);
        other->set_tag(formerPlayerTag);
        if (companions) other->transform()->SetParent(companions);
    }
    if (playerOnlyChild) playerOnlyChild->SetActive(false);
    if (const int playerLayer = LayerMask::NameToLayer(playerTag); playerLayer >= 0)
        gameObject()->set_layer(playerLayer);
    // The walker starts again at the player's speed; its listeners stay as
    // they are.
    speed = kPlayerSpeed;
    Awake();
    Start();
    // Raised last: herds answer by looking the player up by tag, so the old players must have
    // given theirs up by then.
    if (GameController* controller = GameController::Instance()) controller->InvokeOnPlayerChanged();
}

void PlayerCharacter::AddOwnListeners() {
    CharacterMover::AddOwnListeners();
    started.AddListener(Action<>(this, [this] { OnRouteStarted(); }));
}

void PlayerCharacter::Start() {
    CharacterMover::Start();
    if (Transform* child = transform()->Find(playerOnlyChildName)) playerOnlyChild = engine::Ref(child->gameObject());
}

void PlayerCharacter::Update() {
    // The ramp stands still while the character does; EndRoute and OnRouteStarted decide whether
    // it is cleared.
    if (walking) UpdateSpeedRamp(Time::deltaTime());
    CharacterMover::Update();
}

// accelerationRate is a second view of accelerationTime: a rate of 2 stores 0.5 seconds. The range
// of minSlowFactor keeps EndRoute's doubled threshold at 1 or below.
ENGINE_REGISTER(PlayerCharacter) {
    type.Field("accelerationTime", &PlayerCharacter::accelerationTime)
        .Tooltip("How long this object will need to reach full speed (speed property)")
        .Field("speedCurve", &PlayerCharacter::speedCurve)
        .Field("slowDownDistance", &PlayerCharacter::slowDownDistance)
        .Tooltip("How long this object will decelerate when at full speed until stopping [m]")
        .Field("slowDownCurve", &PlayerCharacter::slowDownCurve)
        .Field("minSlowFactor", &PlayerCharacter::minSlowFactor)
        .Range(0.0f, 0.5f)
        .Field("isPlayer", &PlayerCharacter::isPlayer)
        .Field("playerOnlyChildName", &PlayerCharacter::playerOnlyChildName)
        .Tooltip("Name of the child hidden when this character becomes the player")
        .Field("playerTag", &PlayerCharacter::playerTag)
        .Tooltip("Tag of the player's characters; the player layer has the same name")
        .Field("formerPlayerTrigger", &PlayerCharacter::formerPlayerTrigger)
        .Tooltip("Animator trigger set on a character that gives up the player role")
        .Field("formerPlayerLayer", &PlayerCharacter::formerPlayerLayer)
        .Tooltip("Layer given to a character that gives up the player role")
        .Field("formerPlayerTag", &PlayerCharacter::formerPlayerTag)
        .Tooltip("Tag given to a character that gives up the player role")
        .Field("formerPlayerParentName", &PlayerCharacter::formerPlayerParentName)
        .Tooltip("The child of the new player that former players are put under")
        .Property("accelerationRate", &PlayerCharacter::AccelerationRate, &PlayerCharacter::set_AccelerationRate)
        .Method("BecomePlayer", &PlayerCharacter::BecomePlayer)
        .Method("UnfreezeMotion", &PlayerCharacter::UnfreezeMotion);
}

}  // namespace game
