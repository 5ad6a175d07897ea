/*
 * Walks an object along splines by following a route of linked waypoints. A move command plans a
 * route and FollowRoute makes it current; UpdateMotion then advances the distance each frame, and
 * AdvanceWaypoint moves currentNode on and crosses to another spline, at once or in a tweened leap
 * run by a coroutine. EndRoute is where a walk finishes: it clears the state, raises the events
 * and starts a queued target. While a leap is in the air, stops and new commands are only noted
 * and are served after the landing, so switching, stopAfterSwitch and queuedTarget_ have to be
 * kept in step.
 */
#include "game/walkers/MoveOnSpline.h"

#include <cmath>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collision.h"
#include "engine/render/Gizmos.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/Mapping.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/Intersector.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineMeshHill.h"
#include "game/splines/SplineWalkOffset.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenGroup.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

namespace {

// Links the copies to each other, so that following Next from a copied waypoint stays inside the
// walker's own route and later changes to the planner's route do not reach it.
Route CopyRoute(const Route& source) {
    Route copy;
    for (const auto& waypoint : source) {
        auto c = RouteWaypoint::Copy(*waypoint);
        if (!copy.empty()) copy.back()->SetNext(c);
        copy.push_back(std::move(c));
    }
    return copy;
}

// The animation event by which a walker's leap clip cues the take-off.
constexpr std::string_view kTakeOffCue = "SmoothSwitch";

// Also empties the caller's pointer, which the switch routine reads as "not taken off yet".
void DropSequence(std::shared_ptr<TweenSequence>& sequence) {
    if (!sequence) return;
    TweenManager::RemoveTween(sequence);
    sequence->Destroy();
    sequence.reset();
}

}  // namespace

MoveOnSpline::~MoveOnSpline() = default;

// --- virtual operations ------------------------------------------------------------

float MoveOnSpline::GetSpeed() const { return speed * speedFactor; }

// Empty when there is no spline, no hill or no fade width. A fading hill without an intersector is
// a setup error and throws.
std::optional<Vector2> MoveOnSpline::GetEdgeFadeRange() const {
    game::Spline* spline = Spline();
    if (!spline) return std::nullopt;
    const auto* hill = spline->GetComponent<SplineMeshHill>();
    if (!hill || hill->edgeFadeWidth <= 0.0f) return std::nullopt;
    const auto* intersector = spline->GetComponent<Intersector>();
    if (!intersector) throw NullReferenceError(GameUtil::Describe(hill) + " fades at its edges but has no intersector");
    return intersector->GetParameterRange();
}

// The direction of the step from currentNode to the next waypoint, and 0 without a route.
int MoveOnSpline::GetRouteDirection() const { return currentNode ? currentNode->GetStepDirection() : 0; }

void MoveOnSpline::SetDirection(int) { throw NotSupportedError("a route walker takes its direction from its route"); }

bool MoveOnSpline::IsSwitching() const { return switching; }

void MoveOnSpline::SetSwitching(bool value) { switching = value; }

void MoveOnSpline::UpdateMotion(bool calledFromUpdate) {
    // Update and FixedUpdate both call this, and moveInFixedUpdate decides whose call counts.
    if (calledFromUpdate == moveInFixedUpdate) return;
    const float now = Time::time();
    // Measured from the last call rather than taken from the frame, so when the switch routine and
    // Update both call within one frame the second gets 0 and moves nothing.
    const float dt = now - lastUpdateTime;
    if (IsSwitching()) {
        // The sequence is missing before the take-off and again during the landing clip, although
        // the walker still counts as switching.
        if (switchSequence) switchSequence->Seek(switchSequence->totalElapsed() + dt, true);
    } else if (currentNode && !halted && !paused && !stopAfterSwitch) {
        // A stop that waited for a landing ends the route next: no step of
        // the old route before that.
        const int dir = GetRouteDirection();
        // Remembered only while nonzero, so that GetDirection keeps facing the same way after a
        // stop.
        if (dir != 0) lastDirection = dir;
        // With dt 0.02, direction -1 and speed 5 the distance shrinks by 0.1.
        SetDistance(Distance() + dt * float(dir) * GetSpeed());
        if (steepnessLimit > 0.0f && !IsOnQuickSwitchSection() && !IsOnPoseKeepingSection()) {
            // The angle has no sign, so climbs and descents count alike: tangents (1, 1) and (1,
            // -1) both give 45 degrees.
            const float angle = Vector3::Angle(Vector3::right(), Spline()->GetTangentToSpline(Parameter()));
            if (angle > steepnessLimit) {
                // Stamped here too: when the walk goes on (keepGoingUntilReached)
                // the next step must not cover this frame again.
                lastUpdateTime = now;
                EndRoute();
                // A walk held open goes on to its waypoints, or it could never
                // reach the end of a steep section.
                if (!currentNode) return;
            }
        }
        const float p = Parameter();
        const float t = currentNode->GetTargetParameter();
        // Multiplying by the direction lets one comparison serve both ways: walking down to 0.3
        // and standing at 0.28, -0.28 >= -0.3 holds. Direction 0 passes too, so a step of no
        // length is finished at once.
        if (float(dir) * p >= float(dir) * t) {
            const float d1 = Distance();
            set_Parameter(t);
            // Taken before AdvanceWaypoint, which may put the walker on another spline where
            // distances mean something else.
            const float d2 = Distance();
            AdvanceWaypoint(false);
            if (currentNode && currentNode->IsLast()) {
                // Cleared first, because EndRoute raises reached and stopped.
                wasWalking = false;
                EndRoute();
            } else if (currentNode && !IsSwitching() && !IsOnPoseKeepingSection()) {
                // The part of the step beyond the waypoint is walked in the new direction, so
                // corners cost no time: an overshoot to 10.3 past a waypoint at 10 becomes 9.7
                // when the route turns back. A leap or a pose-keeping section sets the position
                // itself.
                SetDistance(Distance() + std::fabs(d1 - d2) * float(GetRouteDirection()));
            }
        }
    }
    // Stamped also while halted or paused, or the first step afterwards would cover the whole
    // wait.
    lastUpdateTime = now;
}

void MoveOnSpline::AdvanceWaypoint(bool forceQuick) {
    const bool switches = currentNode->SwitchesSpline();
    // currentNode is the start of the step being walked. On a route A to B along one spline and B
    // to C across to another, reaching B makes B current, and since B switches, the crossing
    // starts at once. A node that already switches is not skipped.
    if (!switches && !currentNode->IsLast()) currentNode = currentNode->Next();
    if (currentNode->IsLast() || !currentNode->SwitchesSpline()) return;
    const Intersector* entered = SectionOf(currentNode->Next().get());
    // Computed from baseSpeed so that factors do not pile up: base 4 with factors 1.5 and then 0.5
    // gives 6 and then 2, not 3.
    speed = baseSpeed * (entered ? entered->GetAccelerationFactor() : 1.0f);
    SwitchSpline(forceQuick);
}

void MoveOnSpline::OnWalkingDisabled() {
    if (!walking || keepGoingUntilReached) return;
    // Read before Stop, which may clear the route it comes from.
    rememberedTarget = GetWalkedRouteEnd();
    // Tells EndRoute to keep the target, and tells listeners of stopped that this is a pause. It
    // is dropped right after Stop, so a leap needs the second flag.
    keepRememberedTarget = true;
    // During a leap the stop waits for the landing: the target must outlive it.
    if (IsSwitching()) holdRememberedTarget_ = true;
    Stop();
    keepRememberedTarget = false;
}

void MoveOnSpline::OnWalkingEnabled() {
    if (!rememberedTarget) return;
    // A copy, because starting the new walk resets rememberedTarget while the target is still in
    // use.
    const SplinePosition target = *rememberedTarget;
    MoveTo(target, true);
}

bool MoveOnSpline::MoveToScreenPoint(Vector2 screenPoint, bool sendCantReach) {
    // Has to be read before Stop clears walking.
    wasWalking = walking;
    Stop();
    // The old walk has been stopped by now, even if no new one can be planned.
    if (!routeFinder) return false;
    const bool found = routeFinder->FindRouteToScreenPoint(screenPoint);
    return ApplyFoundRoute(found, sendCantReach);
}

bool MoveOnSpline::MoveTo(const ISplinePosition& target, bool sendCantReach) {
    wasWalking = walking;
    Stop();
    if (!routeFinder) return false;
    const bool found = routeFinder->FindRouteTo(target);
    return ApplyFoundRoute(found, sendCantReach);
}

bool MoveOnSpline::ApplyFoundRoute(bool found, bool sendCantReach) {
    const auto& planned = routeFinder->GetRoute();
    if (found && planned) RouteFinder::SmoothRoute(*planned, *this);
    // The finder's route is handed on even when found is false: a single waypoint raises
    // cantReach, and a longer route is walked while the result stays false.
    const bool followed = FollowRoute(planned ? *planned : Route(), true, sendCantReach);
    return found && followed;
}

// Returns true when a walk has started or, during a leap, has been queued. A route needs at least
// two waypoints; one is just the start and means the target cannot be reached, and an empty one
// raises nothing.
bool MoveOnSpline::FollowRoute(const Route& newRoute, bool copy, bool sendCantReach) {
    if (IsSwitching()) {
        // The landing puts the walker elsewhere: keep the target and plan
        // from there once landed.
        if (newRoute.size() > 1) {
            queuedTarget_ = SplinePosition(*newRoute.back());
            queuedSendCantReach_ = sendCantReach;
        } else {
            queuedTarget_.reset();
            if (sendCantReach && newRoute.size() == 1) cantReach.Invoke();
        }
        // Makes the switch routine call EndRoute after the landing, and EndRoute then takes up the
        // queued target.
        stopAfterSwitch = true;
        return newRoute.size() > 1;
    }
    if (newRoute.size() > 1) {
        walking = true;
        // With copy false the waypoints are shared with the caller's route.
        route = copy ? CopyRoute(newRoute) : newRoute;
        currentNode = route.front();
        DebugLogger::Assert(currentNode != nullptr, "a route needs a first waypoint");
        DebugLogger::Assert(currentNode && currentNode->Spline() && Spline() &&
                                currentNode->Spline()->GetInstanceID() == Spline()->GetInstanceID(),
                            "a route must start on the walker's spline");
        // The first step counts from now, not from the last update before the walk.
        lastUpdateTime = Time::time();
        started.Invoke();
        rememberedTarget.reset();
        return true;
    }
    if (sendCantReach && newRoute.size() == 1) cantReach.Invoke();
    return false;
}

void MoveOnSpline::Stop() {
    // Only notes the stop, since ending the route would leave the leap without its waypoints. The
    // queue is emptied here, so a move command that calls Stop first can then queue its own
    // target.
    if (IsSwitching()) {
        stopAfterSwitch = true;
        walking = false;
        queuedTarget_.reset();
    } else if (walking) {
        EndRoute();
    }
}

void MoveOnSpline::EndRoute() {
    // Has to be read before currentNode is cleared. A walk held open still ends when it stands at
    // its last waypoint.
    const bool atLast = currentNode && currentNode->IsLast();
    if (!atLast && keepGoingUntilReached) {
        // The walk goes on: a stop that waited for a landing is answered, or
        // the step would stay frozen.
        walking = true;
        stopAfterSwitch = false;
        return;
    }
    currentNode.reset();
    // A finished walk has no end to resume to.
    route.clear();
    walking = false;
    stopAfterSwitch = false;
    if (!keepRememberedTarget && !holdRememberedTarget_) rememberedTarget.reset();
    // Both this flag and keepGoingUntilReached hold for one walk and must not leak into the next.
    holdRememberedTarget_ = false;
    keepGoingUntilReached = false;
    // The walk's state is already cleared, so a listener may start a new walk. Reached comes
    // before stopped, and only for a walk that got to its end.
    if (atLast) reached.Invoke();
    stopped.Invoke();
    FollowQueuedTarget();
}

void MoveOnSpline::FollowQueuedTarget() {
    if (!queuedTarget_ || IsSwitching()) return;
    const SplinePosition target = *queuedTarget_;
    const bool sendCantReach = queuedSendCantReach_;
    // Emptied before the move, which can end a route and come back here; the target would be
    // followed twice otherwise.
    queuedTarget_.reset();
    // Without a route finder the walker can only go along the spline it is on.
    if (routeFinder)
        MoveTo(target, sendCantReach);
    else
        MoveAlongSplineTo(target, sendCantReach);
}

void MoveOnSpline::SwitchSpline(bool forceQuick) {
    game::Spline* from = Spline();
    const std::shared_ptr<RouteWaypoint>& next = currentNode->Next();
    game::Spline* to = next->Spline();
    const Intersector* nextSection = SectionOf(next.get());
    // Any one reason is enough to cross without a leap. A switch speed range of zero gives speed 0
    // at every depth and so turns leaps off altogether.
    const bool quick = IsOnPoseKeepingSection() || (nextSection && nextSection->ignoreTaps) ||
                       GetSwitchSpeed(GetCurrentSwitchDepth()) == 0.0f || forceQuick ||
                       currentNode->IsQuickSwitch(GetSmoothSwitchThreshold(0));
    if (quick)
        SwitchToNextSpline(from, to);
    else
        switchRoutine_ = StartCoroutine(SmoothSwitchRoutine(from, to));
}

void MoveOnSpline::SwitchToNextSpline(game::Spline*, game::Spline* to) {
    Transform* t = transform();
    // The pose is saved first, because setting the spline and parameter moves the transform.
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    // Asked before currentNode moves on, since the answer depends on its section.
    const bool wasPoseKeeping = IsOnPoseKeepingSection();
    const std::shared_ptr<RouteWaypoint> next = currentNode->Next();
    SetSplineAndParameter(to, next->Parameter());
    currentNode = next;
    const bool poseKeeping = IsOnPoseKeepingSection();
    lastSwitchDepth = poseKeeping ? currentNode->GetSwitchDepth() : 0.0f;
    if (!poseKeeping) return;
    if (wasPoseKeeping) {
        // Meets the new slope halfway: from 0 to 30 degrees the walker ends up at 15.
        t->set_rotation(Quaternion::Lerp(rotation, t->rotation(), 0.5f));
        if (animator) animator->SetTrigger(poseStepTrigger);
    } else {
        // Entering such a section must not make the walker jump.
        t->set_position(position);
        t->set_rotation(rotation);
    }
}

void MoveOnSpline::OnObstacle(Collider* collider) {
    if (onObstacle) onObstacle(collider);
    // Tested after the callback, which may have stopped the walk itself. During a leap the stop
    // waits for the landing.
    if (walking) Stop();
}

// Runs a leap in phases: wait for the animation to cue the take-off, play the tweens, move to the
// new spline, wait for the landing clip to end, then let walking resume or serve a waiting stop.
// Switching stays true through all of them, which keeps normal steps and the spline's hold on the
// pose out of the way.
IEnumerator MoveOnSpline::SmoothSwitchRoutine(game::Spline* from, game::Spline* to) {
    SetSwitching(true);
    leapBuilt_ = false;
    // A leftover sequence would look like a take-off and skip the wait below.
    DropSequence(switchSequence);
    // Nothing could cue a walker without an animation: it leaps at once.
    if (!animator || !animator->runtimeAnimatorController) SmoothSwitch();
    // An animation that never cues the take-off would hold the walker at the
    // crossing for ever: past the take-off's own length it leaps anyway. A
    // pause freezes the animation, so paused time does not count.
    const float cueWait = TakeOffCueWait();
    float waited = 0.0f;
    // SmoothSwitch, called by the animation event, fills switchSequence and so ends this loop. It
    // is tested again after the yield because the cue may have come in between.
    while (!switchSequence) {
        co_yield nullptr;
        if (!paused) waited += Time::deltaTime();
        if (switchSequence || waited < cueWait) continue;
        if (!warnedMissingCue_) {
            warnedMissingCue_ = true;
            DebugLogger::LogWarning("the walker's animation did not cue its leap; leaping without it", this);
        }
        SmoothSwitch();
    }
    for (;;) {
        // Advances the tweens in Update mode. With moveInFixedUpdate set this call returns at
        // once, and the loop just watches the progress made by FixedUpdate.
        UpdateMotion(true);
        if (switchSequence->totalElapsed() < switchSequence->totalDuration()) {
            co_yield nullptr;
            continue;
        }
        break;
    }
    DropSequence(switchSequence);
    SwitchToNextSpline(from, to);
    const int landingHash = Animator::StringToHash(landingStateName);
    while (animator && animator->GetCurrentAnimatorStateInfo(0).shortNameHash == landingHash) co_yield nullptr;
    SetSwitching(false);
    leapBuilt_ = false;
    switchRoutine_ = Coroutine();
    // One more frame passes before the stop is served; until then stopAfterSwitch keeps
    // UpdateMotion from stepping.
    if (!stopAfterSwitch) co_return;
    co_yield nullptr;
    EndRoute();
}

// The length of the first clip that holds the cue event: with a clip of 0.8 seconds, a walker not
// cued after 0.8 unpaused seconds leaps anyway. Without such a clip the wait is one second.
float MoveOnSpline::TakeOffCueWait() const {
    if (animator && animator->runtimeAnimatorController)
        for (const AnimationClip* clip : animator->runtimeAnimatorController->animationClips())
            for (const AnimationEvent& event : clip->events())
                if (event.functionName == kTakeOffCue) return clip->length();
    return 1.0f;
}

void MoveOnSpline::SmoothSwitch() {
    // The animation may play the cue when no route is being walked.
    if (!currentNode || !currentNode->Next()) return;
    game::Spline* target = currentNode->Next()->Spline();
    // The target spline's walk offset decides where the leap comes down: with an own offset of y
    // 1, an additive 0.5 lands at 1.5 above the spline, and a replacing 0.5 at 0.5.
    Vector3 landingOffset = offset;
    if (const auto* walkOffset = target->GetComponent<SplineWalkOffset>())
        landingOffset = walkOffset->additive ? landingOffset + walkOffset->offset : walkOffset->offset;
    BuildLeap(landingOffset, {});
}

// Builds the two tweens and returns true when they were made. atApex, if given, runs when the
// rising half is finished.
bool MoveOnSpline::BuildLeap(const Vector3& landingOffset, TweenCallback atApex) {
    // One leap per switch: a cue after it was built, or after the landing,
    // changes nothing.
    if (!IsSwitching() || leapBuilt_ || !currentNode || !currentNode->Next()) return false;
    leapBuilt_ = true;
    const RouteWaypoint& next = *currentNode->Next();
    game::Spline* target = next.Spline();
    const Vector3 landing = target->GetPositionOnSpline(next.Parameter()) + landingOffset;
    Transform* t = transform();
    const Vector3 start = t->position();
    const Vector3 span = landing - start;
    const Vector3 middle = start + span * 0.5f;
    // The depth of the leap sets both height and time. With thresholds 1 and 3, a span of 2 in z
    // is halfway, so a height range of 1 to 2 gives 1.5. switchSpeedRange is read as the duration
    // of the whole leap, split evenly between rise and fall.
    const float n = GetNormalizedSwitchDepth(span.z);
    const float height = Mapping::Lerp(switchJumpHeightRange, n);
    const float duration = Mapping::Lerp(switchSpeedRange, n);

    TweenSettings up;
    // The height is added to the midpoint, not to the start: from y 0 to a landing at y 1 with
    // height 1.5 the top is at y 2.
    up.AddPosition(false, Vector3(middle.x, middle.y + height, middle.z));
    TweenSettings down;
    down.AddPosition(false, landing);
    if (alignRotation) {
        const Quaternion landingRotation = Quaternion::Euler(ApplyRotationOffset(next.Orientation()));
        // Half of the turn happens on the way up and the rest on the way down.
        up.AddRotation(false, Quaternion::Lerp(t->rotation(), landingRotation, 0.5f));
        down.AddRotation(false, landingRotation);
    }
    if (atApex) up.SetOnFinished(std::move(atApex));
    up.SetEaseKind(EaseKind(smoothSwitchEaseUp));
    down.SetEaseKind(EaseKind(smoothSwitchEaseDown));
    auto rising = TweenManager::To(t, duration * 0.5f, up);
    auto falling = TweenManager::To(t, duration * 0.5f, down);
    // Setting this is what tells the waiting switch routine that the walker has taken off.
    switchSequence = TweenSequence::Create();
    switchSequence->Append(rising).Append(falling);
    lastUpdateTime = Time::time();
    return true;
}

// Tells whether the walker's spline lies at or below the component's object. At a crossing the
// spline ahead counts as well, and nextOnly then leaves out the present one; away from a crossing
// nextOnly changes nothing.
bool MoveOnSpline::IsOnSpline(const Component* component, bool nextOnly) const {
    if (!IsAlive(component)) return false;
    const Transform* under = component->transform();
    if (currentNode && currentNode->SwitchesSpline()) {
        const game::Spline* next = currentNode->Next()->Spline();
        if (next && next->transform()->IsChildOf(under)) return true;
        if (nextOnly) return false;
    }
    const game::Spline* current = Spline();
    if (!current) return false;
    const Transform* mine = current->transform();
    if (mine->IsChildOf(under)) return true;
    // Parts of one parent spline count as the same place, so a component beside the walker's
    // spline under that parent also matches.
    const Transform* parent = under->parent();
    return parent && parent->GetComponent<game::Spline>() && mine->IsChildOf(parent);
}

// --- commands ------------------------------------------------------------------------

bool MoveOnSpline::MoveToParameter(float target, bool sendCantReach) {
    // Already there: no walk starts and no event is raised.
    if (target == Parameter()) return false;
    // Two linked waypoints on the present spline make a complete route, so no route finder is
    // needed.
    Route line;
    line.push_back(RouteWaypoint::FromSplineAndParameter(Spline(), Parameter()));
    line.push_back(RouteWaypoint::FromSplineAndParameter(Spline(), target));
    line.front()->SetNext(line.back());
    return FollowRoute(line, true, sendCantReach);
}

bool MoveOnSpline::MoveToWorldPoint(const Vector3& point, bool sendCantReach) {
    return MoveToParameter(Spline()->GetClosestPointParam(point, 3, 0.0f, 1.0f, 0.01f), sendCantReach);
}

bool MoveOnSpline::MoveAlongSplineTo(const ISplinePosition& target, bool sendCantReach) {
    // A target on another spline is refused without raising cantReach.
    if (target.Spline() != Spline()) return false;
    return MoveToParameter(target.Parameter(), sendCantReach);
}

void MoveOnSpline::SetPaused(bool value) {
    paused = value;
    if (animator) animator->speed = value ? 0.0f : 1.0f;
    // Walking stays true during a pause, which is how an interrupted walk is recognised. It is
    // planned anew from where the walker stands, so listeners can see a stop and a start on
    // resuming.
    if (!value && walking) ResumeRoute();
}

void MoveOnSpline::ResumeRoute() {
    if (const auto target = GetWalkedRouteEnd()) MoveTo(*target, true);
}

std::optional<SplinePosition> MoveOnSpline::GetRouteEnd() const {
    if (!routeFinder) return std::nullopt;
    const auto last = routeFinder->GetLastWaypoint();
    if (!last) return std::nullopt;
    return SplinePosition(*last);
}

std::optional<SplinePosition> MoveOnSpline::GetWalkedRouteEnd() const {
    // The walked route comes first, because MoveToParameter makes routes the finder knows nothing
    // about. Its last plan is only a fallback.
    if (!route.empty()) return SplinePosition(*route.back());
    return GetRouteEnd();
}

int MoveOnSpline::GetDirection() const {
    const int dir = GetRouteDirection();
    return dir != 0 ? dir : lastDirection;
}

// --- switch parameters -----------------------------------------------------------------

float MoveOnSpline::GetSmoothSwitchThreshold(int index) const {
    if (index < 0 || index > 2) throw ArgumentOutOfRangeError("index", "a switch threshold index is 0, 1 or 2");
    return smoothSwitchThresholds[index];
}

float MoveOnSpline::GetNormalizedSwitchDepth(float depth) const {
    // The sign is dropped, so leaps towards and away from the viewer are alike: with thresholds 1
    // and 3 a depth of -2 gives 0.5.
    return Mapping::Normalize(true, std::fabs(depth), smoothSwitchThresholds.y, smoothSwitchThresholds.z);
}

float MoveOnSpline::GetSwitchSpeed(float depth) const {
    return Mapping::Lerp(switchSpeedRange, GetNormalizedSwitchDepth(depth));
}

float MoveOnSpline::GetSwitchJumpHeight(float depth) const {
    return Mapping::Lerp(switchJumpHeightRange, GetNormalizedSwitchDepth(depth));
}

float MoveOnSpline::GetSwitchJumpDistance(float depth) const {
    return Mapping::Lerp(switchJumpDistanceRange, GetNormalizedSwitchDepth(depth));
}

bool MoveOnSpline::IsSmoothSwitchEnabled() const {
    return switchSpeedRange != Vector2::zero() && switchJumpDistanceRange != Vector2::zero();
}

float MoveOnSpline::GetCurrentSwitchDepth() const { return currentNode ? currentNode->GetSwitchDepth() : 0.0f; }

float MoveOnSpline::GetCurrentNormalizedSwitchDepth() const {
    return GetNormalizedSwitchDepth(GetCurrentSwitchDepth());
}

Intersector* MoveOnSpline::SectionOf(const RouteWaypoint* waypoint) {
    return waypoint ? waypoint->GetIntersector() : nullptr;
}

bool MoveOnSpline::IsOnPoseKeepingSection() const {
    const Intersector* section = SectionOf(currentNode.get());
    // The same flag that switches off the steepness check marks a section as pose-keeping.
    return section && section->noSteepnessCheck;
}

bool MoveOnSpline::IsOnQuickSwitchSection() const {
    const Intersector* section = SectionOf(currentNode.get());
    return section && section->ignoreTaps;
}

float MoveOnSpline::GetSwitchDirection() const {
    if (!IsSwitching()) return 0.0f;
    return float(RouteWaypoint::Sign(GetCurrentSwitchDepth()));
}

float MoveOnSpline::GetFacingAngle() const {
    // The direction mirrors the deviation from 180: an angle of 190 gives 10 walking forward and
    // -10 walking back.
    return (GameUtil::RotationAngle(OrientationOnSpline()) - 180.0f) * float(GetDirection());
}

// --- spline and life cycle -------------------------------------------------------------

void MoveOnSpline::ComputeOffset() {
    if (!offsetFromPosition && halfHeightOffset) {
        offset.z = 0.0f;
        // Lifts the object by half its scale, so one of height 2 with its origin in the middle
        // stands on the spline with an offset of 1.
        offset.y = transform()->localScale().y * 0.5f;
    }
    // After the half height, so that an offset taken from the position wins.
    SplineAttachedObject::ComputeOffset();
    if (updateOnParameterChange) UpdateTransform();
}

void MoveOnSpline::SetSpline(game::Spline* value, bool force) {
    // Compared before the base call, which replaces the spline.
    const bool changes = force || value != Spline();
    SplineAttachedObject::SetSpline(value, force);
    // Only a real change: setting the same spline again must not add an
    // additive offset twice.
    if (!changes) return;
    if (applySplineOffset && value) {
        if (const auto* walkOffset = value->GetComponent<SplineWalkOffset>())
            SetOffset(walkOffset->additive ? offset + walkOffset->offset : walkOffset->offset);
    }
    // Raised last, so listeners see the new spline and its offset together.
    splineChanged.Invoke();
}

void MoveOnSpline::Awake() {
    SplineAttachedObject::Awake();
    // A route finder that was assigned beforehand wins over the one on this object.
    if (!routeFinder) routeFinder = engine::Ref(GetComponent<RouteFinder>());
    animator = engine::Ref(GetComponent<Animator>());
}

void MoveOnSpline::Start() {
    SplineAttachedObject::Start();
    currentNode.reset();
    lastDirection = 1;
    // Kept before the section's factor is applied. Later crossings compute speed from this value,
    // so a change made to speed alone lasts until the next crossing.
    baseSpeed = speed;
    if (game::Spline* s = Spline())
        if (const auto* section = s->GetComponent<Intersector>()) speed = baseSpeed * section->GetAccelerationFactor();
    walking = false;
    halted = false;
    lastUpdateTime = Time::time();
    GameController* controller = GameController::Instance();
    // Guards against subscribing twice to the same controller, which would make each reaction run
    // twice.
    if (!controller || subscribedController_.get() == controller) return;
    subscribedController_ = engine::Ref(controller);
    Subscribe(controller->onWalkingDisabled, controller->onWalkingEnabled, shapingReaction);
    Subscribe(controller->onControlsTaken, controller->onControlsRestored, cameraReaction);
}

void MoveOnSpline::Subscribe(Event<>& taken, Event<>& given, WalkerReaction reaction) {
    // Bound to this walker, so that a destroyed walker is skipped.
    switch (reaction) {
        case WalkerReaction::PauseAndReplan:
            taken.AddListener(Action<>(this, [this] { OnWalkingDisabled(); }));
            given.AddListener(Action<>(this, [this] { OnWalkingEnabled(); }));
            break;
        // Nothing is hooked to the given event here: a stopped walk is over and does not resume.
        case WalkerReaction::Stop:
            taken.AddListener(Action<>(this, [this] { Stop(); }));
            break;
        case WalkerReaction::Pause:
            taken.AddListener(Action<>(this, [this] { PauseWalking(); }));
            given.AddListener(Action<>(this, [this] { ResumeWalking(); }));
            break;
        // The walk is left alone when control is taken and only planned again when it comes back.
        case WalkerReaction::ReplanOnResume:
            given.AddListener(Action<>(this, [this] { ResumeRoute(); }));
            break;
        case WalkerReaction::None:
            break;
    }
}

void MoveOnSpline::Update() {
    // In a leap the tweens own the pose: a reshaped spline must not pull the
    // walker back onto it mid-air.
    if (!IsSwitching()) SplineAttachedObject::Update();
    UpdateMotion(true);
}

void MoveOnSpline::FixedUpdate() { UpdateMotion(false); }

void MoveOnSpline::EndLeap() {
    // The routine goes first, because it uses switchSequence without testing it once the leap is
    // in the air.
    if (switchRoutine_) StopCoroutine(switchRoutine_);
    switchRoutine_ = Coroutine();
    DropSequence(switchSequence);
    leapBuilt_ = false;
    if (IsSwitching()) SetSwitching(false);
}

void MoveOnSpline::OnDisable() {
    SplineAttachedObject::OnDisable();
    // A leap must not outlive the walk it belongs to.
    EndLeap();
    // Emptied before EndRoute, which would otherwise send the disabled walker on to the queued
    // target.
    queuedTarget_.reset();
    EndRoute();
}

void MoveOnSpline::OnCollisionEnter(const Collision& collision) { OnObstacle(collision.collider()); }

void MoveOnSpline::OnDrawGizmos() {
    if (route.empty()) {
        SplineAttachedObject::OnDrawGizmos();
        return;
    }
    Gizmos::set_color(Color::green());
    for (const auto& waypoint : route) {
        Gizmos::DrawSphere(waypoint->Position(), 0.2f);
        if (waypoint->Next()) Gizmos::DrawLine(waypoint->Position(), waypoint->Next()->Position());
    }
}

ENGINE_REGISTER(MoveOnSpline) {
    // SmoothSwitch is registered under the very name the animation event carries, kTakeOffCue; the
    // two must stay equal for clips to cue the leap.
    type.Field("applySplineOffset", &MoveOnSpline::applySplineOffset)
        .Field("started", &MoveOnSpline::started)
        .Field("cantReach", &MoveOnSpline::cantReach)
        .Field("reached", &MoveOnSpline::reached)
        .Field("stopped", &MoveOnSpline::stopped)
        .Field("splineChanged", &MoveOnSpline::splineChanged)
        .Field("routeFinder", &MoveOnSpline::routeFinder)
        .Field("speed", &MoveOnSpline::speed)
        .Field("steepnessLimit", &MoveOnSpline::steepnessLimit)
        .Field("keepGoingUntilReached", &MoveOnSpline::keepGoingUntilReached)
        .Field("halted", &MoveOnSpline::halted)
        .Field("speedFactor", &MoveOnSpline::speedFactor)
        .Serialized()
        .Tooltip("This is only for animation purposes: animate the movement speed")
        .Field("animationRateFactor", &MoveOnSpline::animationRateFactor)
        .Serialized()
        .Tooltip("This is only for animation purposes")
        .Field("shapingReaction", &MoveOnSpline::shapingReaction)
        .Serialized()
        .Field("cameraReaction", &MoveOnSpline::cameraReaction)
        .Serialized()
        .Field("moveInFixedUpdate", &MoveOnSpline::moveInFixedUpdate)
        .Field("smoothSwitchThresholds", &MoveOnSpline::smoothSwitchThresholds)
        .Tooltip("Thresholds for switch depth: quick switch < [0] <= small leap < [1] interpolated leap [2] < leap ")
        .Field("switchSpeedRange", &MoveOnSpline::switchSpeedRange)
        .Tooltip("meters per second - for smoothSwitchThresholds[1..2]")
        .Field("switchJumpHeightRange", &MoveOnSpline::switchJumpHeightRange)
        .Tooltip("switch jump height - for smoothSwitchThresholds[1..2]")
        .Field("switchJumpDistanceRange", &MoveOnSpline::switchJumpDistanceRange)
        .Tooltip("switch jump distance in meters - for smoothSwitchThresholds[1..2]")
        .Field("smoothSwitchEaseUp", &MoveOnSpline::smoothSwitchEaseUp)
        .FormerNames({"smoothSwitchEase"})
        .Field("smoothSwitchEaseDown", &MoveOnSpline::smoothSwitchEaseDown)
        .Field("switchOvershoot", &MoveOnSpline::switchOvershoot)
        .Field("animationRate", &MoveOnSpline::animationRate)
        .Serialized()
        .Field("landingStateName", &MoveOnSpline::landingStateName)
        .Tooltip("The animator state a landing plays; the walker waits until it ends")
        .Field("poseStepTrigger", &MoveOnSpline::poseStepTrigger)
        .Tooltip("The animator trigger of a step between two pose-keeping sections")
        .Property("auxiliaryVector", &MoveOnSpline::AuxiliaryVector, &MoveOnSpline::set_AuxiliaryVector)
        .Method("SmoothSwitch", &MoveOnSpline::SmoothSwitch)
        .Method("Stop", &MoveOnSpline::Stop)
        .Method("PauseWalking", &MoveOnSpline::PauseWalking)
        .Method("ResumeWalking", &MoveOnSpline::ResumeWalking)
        .Method("ResumeRoute", &MoveOnSpline::ResumeRoute)
        .Method("SetHalted", &MoveOnSpline::SetHalted);
}

}  // namespace game
