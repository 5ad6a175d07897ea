/*
 * Drives a train towards a stopping place and slows it through a throttle that scales its base
 * speed. CheckIntersections chooses the path to stop on and derives from it the stop, the start of
 * braking and the lock point, which Update compares with the distance travelled in each walking
 * frame. Entering another spline orders a new plan after a short delay, and braking is held off
 * while that plan is pending. decelerationStart is measured along the spline of end but lockPoint
 * along the train's own, so the two are comparable only when both splines are the same.
 */
#include "game/walkers/SplineTrain.h"

#include <algorithm>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"
#include "game/framework/GameController.h"
#include "game/framework/Mapping.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/Intersection.h"
#include "game/pathnet/Intersector.h"
#include "game/shaping/DraggableSpline.h"
#include "game/shaping/SplineSelector.h"
#include "game/splines/Spline.h"

namespace game {

namespace {

// The distance along the spline of the upper end of its usable range.
float UsableEndDistance(const game::Spline& spline) {
    // A path with an Intersector may end before parameter 1, so its range decides; a path without
    // one is usable to its full length.
    const auto* intersector = spline.GetComponent<Intersector>();
    return spline.ParameterToDistance(intersector ? intersector->GetParameterRange().y : 1.0f);
}

}  // namespace

// The curve turns throttle into a speed factor, so a throttle of 0.5 means half speed only if the
// curve reads 0.5 there.
float SplineTrain::GetSpeed() const { return MoveOnSpline::GetSpeed() * accelerationCurve.Evaluate(throttle); }

void SplineTrain::SwitchToNextSpline(game::Spline* from, game::Spline* to) {
    MoveOnSpline::SwitchToNextSpline(from, to);
    // Cleared so that braking on the new path counts as a fresh start and calls
    // OnDecelerationStart again.
    decelerating = false;
    StartReplan(0.1f);
}

bool SplineTrain::IsOnSpline(const Component* component, bool) const {
    if (!IsAlive(component)) return false;
    if (component == static_cast<const Component*>(Spline())) return true;
    // From the lock point until the next plan the train also counts as being on the path it is
    // heading for, although it has not left its own.
    return lockPointReached && component == static_cast<const Component*>(end.Spline());
}

void SplineTrain::CheckIntersections() {
    lockPointReached = false;
    game::Spline* own = Spline();
    if (!own) return;
    std::shared_ptr<Intersection> crossing;
    float best = kCrossingThreshold;
    if (const auto* intersector = own->GetComponent<Intersector>()) {
        for (size_t i = 0; i < intersector->intersections.Count(); ++i) {
            // The crossing with the greatest key above the threshold wins. With a threshold of
            // 0.5, keys 0.4, 0.7 and 0.9 leave the one at 0.9; of equal keys the first is kept.
            if (intersector->intersections.KeyAt(i) <= best) continue;
            best = intersector->intersections.KeyAt(i);
            crossing = intersector->intersections.ValueAt(i);
            throttleLimit = 1.0f;
        }
    }
    game::Spline* endSpline = own;
    if (crossing)
        if (const auto other = crossing->GetOther())
            if (other->Spline()) endSpline = other->Spline();
    end = SplinePosition(endSpline, 0.0f);
    // With a usable end at 100, a waitDistance of 5 and a decelerationDistance of 30, the stop
    // lies at 95 and braking starts at 65. On a path too short for that, braking starts at 0.
    end.set_Distance(UsableEndDistance(*endSpline) - waitDistance);
    decelerationStart = std::max(end.Distance() - decelerationDistance, 0.0f);
    lockPoint = UsableEndDistance(*own) - lockDistance;
    // A train that already stands exactly at the planned stop is given no new move.
    if (end.Spline() == own && end.Parameter() == Parameter()) return;
    MoveTo(end, true);
}

void SplineTrain::DriveToTarget() {
    // Same rule as in CheckIntersections but with the target's own braking distance; end stays as
    // Start set it from the target.
    decelerationStart = std::max(end.Distance() - targetDecelerationDistance, 0.0f);
    MoveTo(end, true);
}

void SplineTrain::ToggleTakeOver() {
    takeOverArmed = !takeOverArmed;
    DebugLogger::Log("train '" + gameObject()->name() + "': throttle limit " + std::to_string(throttleLimit) +
                         ", take-over " + (takeOverArmed ? "armed" : "disarmed"),
                     this);
    // Away from the braking stretch only the flag flips; OnDecelerationStart reads it when braking
    // begins.
    if (!decelerating || throttleLimit <= 0.1f) return;
    if (takeOverArmed) {
        TakeHillOrReplan();
        return;
    }
    if (DraggableSpline* hill = GetGrabbedDraggable()) hill->Release();
    CheckIntersections();
}

// Releases the grabbed hill only if take-over is armed, walking is locked and a hill is held; end
// then stays as it was. In every other case the train plans again, which may move end.
void SplineTrain::TakeHillOrReplan() {
    const GameController* controller = GameController::Instance();
    DraggableSpline* hill = GetGrabbedDraggable();
    if (takeOverArmed && controller && controller->IsWalkingLocked() && hill) {
        hill->Release();
        if (SplineSelector* selector = SplineSelector::Instance()) selector->ReleaseAll();
        // One arming serves for one take-over.
        takeOverArmed = false;
        return;
    }
    CheckIntersections();
}

// Keeps the spline and parameter of end before the take-over step, which can overwrite it, and
// reports the start of braking only if the stop has not moved.
void SplineTrain::OnDecelerationStart() {
    // A re-plan makes a new end; only the same place counts as unchanged.
    const game::Spline* endSpline = end.Spline();
    const float endParameter = end.Parameter();
    if (takeOverArmed) TakeHillOrReplan();
    if (end.Spline() == endSpline && end.Parameter() == endParameter) decelerationStarted.Invoke();
}

DraggableSpline* SplineTrain::GetGrabbedDraggable() {
    const SplineSelector* selector = SplineSelector::Instance();
    return selector ? selector->GetFirstGrabbed() : nullptr;
}

// Retires the other objects that carry the player tag and gives this train the tag and layer
// instead. A layer name that is not defined yields a negative number, and the object then keeps
// its layer.
void SplineTrain::BecomePlayer() {
    const int formerLayer = LayerMask::NameToLayer(kFormerPlayerLayer);
    for (GameObject* other : GameObject::FindGameObjectsWithTag(kPlayerTag)) {
        if (other == gameObject()) continue;
        if (formerLayer >= 0) other->set_layer(formerLayer);
        other->set_tag(kFormerPlayerTag);
        other->SetActive(false);
    }
    const int playerLayer = LayerMask::NameToLayer(kPlayerTag);
    if (playerLayer >= 0) gameObject()->set_layer(playerLayer);
    // The shaping and the herds find the player by its tag.
    gameObject()->set_tag(kPlayerTag);
    // Told last, so that a listener searching for the player tag finds this train.
    if (GameController* controller = GameController::Instance()) controller->InvokeOnPlayerChanged();
}

void SplineTrain::StartReplan(float delay) {
    // At most one plan waits at a time; a later request replaces the earlier one and its delay.
    if (replanRoutine_) StopCoroutine(replanRoutine_);
    replanRoutine_ = StartCoroutine(ReplanAfter(delay));
}

IEnumerator SplineTrain::ReplanAfter(float delay) {
    // While this is set Update does not begin or continue braking, as end may still come from the
    // previous plan.
    replanPending = true;
    if (delay > 0.0f)
        co_await WaitForSeconds(delay);
    else
        co_yield nullptr;
    CheckIntersections();
    replanPending = false;
    replanRoutine_ = Coroutine();
}

void SplineTrain::Start() {
    MoveOnSpline::Start();
    DebugLogger::Assert(lockDistance > waitDistance, "a train's lockDistance must exceed its waitDistance");
    // Without a target this is a provisional end at parameter 1, which the plan ordered below
    // replaces.
    end = target ? SplinePosition(*target) : SplinePosition(Spline(), 1.0f);
    if (GameController* controller = GameController::Instance(); controller && listenToController) {
        controller->onWalkingEnabled.AddListener(Action<>(this, &SplineTrain::ToggleTakeOver));
        controller->onSplineSnappedAway.AddListener(Action<>(this, &SplineTrain::CheckIntersections));
    }
    // The train sets off at full throttle; the gradual rise in Update matters only after braking
    // has lowered it.
    throttle = 1.0f;
    throttleLimit = 1.0f;
    if (target)
        Invoke("DriveToTarget", 0.1f);
    else
        StartReplan(0.0f);
}

void SplineTrain::Update() {
    if (walking && Spline()) {
        const float d = Distance();
        if (end.Spline() == Spline()) {
            if (d > decelerationStart && !replanPending) {
                // Runs from 1 at the start of braking to 0 at the stop: between 65 and 95, a
                // distance of 80 gives 0.5. The curve turns this into the limit, which never drops
                // below kMinimumBrakeFactor.
                const float t = Mapping::Map(true, d, decelerationStart, end.Distance(), 1.0f, 0.0f);
                throttleLimit = std::max(kMinimumBrakeFactor, decelerationCurve.Evaluate(t));
                if (!decelerating) {
                    OnDecelerationStart();
                    decelerating = true;
                    // The train stands for this frame; its clock moves on so
                    // that the next step does not cover this frame too.
                    lastUpdateTime = Time::time();
                    return;
                }
            }
        } else {
            // The stop lies on another path, so the train does not brake on this one and only
            // watches for its lock point.
            throttleLimit = 1.0f;
            if (d >= lockPoint) lockPointReached = true;
        }
        // Braking acts at once while speeding up takes time. A throttle of 0.5 under a limit of
        // 0.3 becomes 0.3 in the same frame; with the limit back at 1, a rate of 0.5 per second
        // and a frame of 0.02 seconds, it rises to 0.31.
        throttle = std::min({throttle + accelerationRate() * Time::deltaTime(), 1.0f, throttleLimit});
    }
    MoveOnSpline::Update();
}

void SplineTrain::OnDestroy() {
    if (GameController* controller = GameController::Instance()) {
        controller->onWalkingEnabled.RemoveListener(Action<>(this, &SplineTrain::ToggleTakeOver));
        controller->onSplineSnappedAway.RemoveListener(Action<>(this, &SplineTrain::CheckIntersections));
    }
    MoveOnSpline::OnDestroy();
}

void SplineTrain::OnDrawGizmos() {
    MoveOnSpline::OnDrawGizmos();
    if (!end.Spline() || !Spline()) return;
    Gizmos::set_color(Color::red());
    Gizmos::DrawCube(end.Position(), Vector3(2.0f, 2.0f, 2.0f));
    Gizmos::set_color(Color::blue());
    // The braking point is converted on the spline of end, and the lock point below on the train's
    // own, matching how each was measured.
    Gizmos::DrawSphere(end.Spline()->GetPositionOnSpline(end.Spline()->DistanceToParameter(decelerationStart)), 1.0f);
    Gizmos::set_color(Color::green());
    Gizmos::DrawCube(Spline()->GetPositionOnSpline(Spline()->DistanceToParameter(lockPoint)), Vector3::one());
}

ENGINE_REGISTER(SplineTrain) {
    type.Field("waitDistance", &SplineTrain::waitDistance)
        .Tooltip("Train will drive to (and stop at) waitDistance units before end of spline")
        .Field("accelerationTime", &SplineTrain::accelerationTime)
        .Tooltip("How long the train will need to reach full speed (speed property)")
        .Field("accelerationCurve", &SplineTrain::accelerationCurve)
        .Field("decelerationDistance", &SplineTrain::decelerationDistance)
        .Tooltip("How long the train will decelerate when at full speed until stopping [m]")
        .Field("decelerationCurve", &SplineTrain::decelerationCurve)
        .Field("lockDistance", &SplineTrain::lockDistance)
        .Tooltip("Lock the next hill if we have an interseciton and the train is this close to it [m]")
        .Field("checkIntersectionsButton", &SplineTrain::checkIntersectionsButton)
        .Button("CheckIntersections")
        .Field("target", &SplineTrain::target)
        .Field("targetDecelerationDistance", &SplineTrain::targetDecelerationDistance)
        .Field("listenToController", &SplineTrain::listenToController)
        .Field("decelerationStarted", &SplineTrain::decelerationStarted)
        .Field("throttle", &SplineTrain::throttle)
        .RuntimeState()
        .Field("throttleLimit", &SplineTrain::throttleLimit)
        .RuntimeState()
        .Field("decelerationStart", &SplineTrain::decelerationStart)
        .RuntimeState()
        .Field("lockPoint", &SplineTrain::lockPoint)
        .RuntimeState()
        .Field("lockPointReached", &SplineTrain::lockPointReached)
        .RuntimeState()
        .Field("decelerating", &SplineTrain::decelerating)
        .RuntimeState()
        .Field("takeOverArmed", &SplineTrain::takeOverArmed)
        .RuntimeState()
        .Method("CheckIntersections", &SplineTrain::CheckIntersections)
        .Method("DriveToTarget", &SplineTrain::DriveToTarget)
        .Method("ToggleTakeOver", &SplineTrain::ToggleTakeOver)
        .Method("BecomePlayer", &SplineTrain::BecomePlayer);
}

}  // namespace game
