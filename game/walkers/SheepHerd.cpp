/*
 * Plans walks for a flock as one unit, then lets the sheep follow varied copies of the route.
 * CheckSheep or a touch leads to a plan for a resting spot or a stretch across the screen;
 * StartWalking moves the herd's own place to the route's end and starts Wander, which sends the
 * sheep off in turn and varies their speeds until none walks. wandering is set while that
 * coroutine runs and holds back unforced plans. routeFinder searches from position and treats the
 * player and the other herds as blocked, so Awake must bind these before planning begins.
 */
#include "game/walkers/SheepHerd.h"

#include <cmath>
#include <string>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/walkers/MoveOnSpline.h"
#include "game/walkers/SheepRestingSpot.h"
#include "game/walkers/SheepWalker.h"

namespace game {

namespace {

// Block and Unblock both get their pointer through this conversion, so the same object is named
// the same way each time.
const ISplinePosition* AsPosition(const SplineAttachedObject* object) { return object; }

// Turns against the way the walk went so far, counted where the route stays
// on its spline; the last waypoint only ends the walk.
int CountReversals(const Route& route, int direction) {
    // Starting with direction 1, legs of 1, -1, a spline switch, -1 and 1 count as 2 reversals:
    // the switch is skipped and leaves the current direction alone.
    int reversals = 0;
    int current = direction;
    for (const auto& waypoint : route) {
        if (waypoint->IsLast()) break;
        if (waypoint->SwitchesSpline()) continue;
        const int d = waypoint->GetDirectionToNext();
        if (d != current) ++reversals;
        current = d;
    }
    return reversals;
}

}  // namespace

// The flag is stored even without a finder or player, because OnPlayerChanged reads it later to
// decide whether the new player is blocked.
void SheepHerd::SetIgnorePlayer(bool value) {
    ignorePlayer = value;
    if (!routeFinder || !player) return;
    if (value)
        routeFinder->Unblock(AsPosition(player.get()));
    else
        routeFinder->Block(AsPosition(player.get()));
}

void SheepHerd::SetCurrentRestingSpot(SheepRestingSpot* spot) {
    // The old spot is freed before the new one is taken. In the other order, choosing the same
    // spot again would leave it marked as free.
    if (currentRestingSpot) currentRestingSpot->SetOccupied(false);
    if (spot) spot->SetOccupied(true);
    currentRestingSpot = Ref(spot);
}

float SheepHerd::GetWalkDistancePixels() const {
    const Camera* camera = Camera::main();
    if (!camera)
        throw NullReferenceError("SheepHerd '" + gameObject()->name() + "' walks by the screen but no camera is main");
    // Converts a share of a 4:3 picture's width into pixels of the real screen. At 1920 pixels and
    // an aspect of 16:9 the factor is 0.75, so a walkDistance of 0.5 gives 720 pixels; a wider
    // screen of the same height gives the same distance.
    return walkDistance * (4.0f / 3.0f / camera->aspect()) * float(camera->pixelWidth());
}

// --- planning -----------------------------------------------------------------------

void SheepHerd::CheckSheep() {
    // The flock rests together: one sheep still walking keeps the rest parameter off for the
    // others too, and the next walk is planned once none of them walks.
    bool anyWalking = false;
    for (const auto& one : sheep)
        if (one && one->IsWalking()) anyWalking = true;
    if (anyWalking) {
        for (const auto& one : sheep)
            if (one) one->SetRestParameter(false);
        return;
    }
    for (const auto& one : sheep)
        if (one) one->SetRested(true);
    Replan(false);
}

// An unforced call during a walk does nothing. A forced one first ends the walk, so the new route
// is searched from where the flock is now.
void SheepHerd::Replan(bool force) {
    if (wandering) {
        if (!force) return;
        StopAndRecentre();
    }
    if (useRestingSpots)
        GoToFreeRestingSpot();
    else
        WalkLeftRight();
}

void SheepHerd::StopAndRecentre() {
    // Stopped before the sheep are, or the coroutine could still send off those waiting for their
    // turn.
    if (wanderRoutine) StopCoroutine(wanderRoutine);
    wanderRoutine = Coroutine();
    wandering = false;
    Vector3 sum{};
    int count = 0;
    for (const auto& one : sheep) {
        if (!one) continue;
        one->Stop();
        sum += one->TargetPosition();
        ++count;
    }
    // Without a first sheep there is no spline to take over, so the herd keeps its old place.
    if (count == 0 || !sheep.front()) return;
    // The spline comes first, as the average of the sheep's target positions is then placed on it.
    position->set_Spline(sheep.front()->Spline());
    position->SetWorldPosition(sum / float(count));
}

void SheepHerd::GoToFreeRestingSpot() {
    std::vector<SplinePosition> candidates;
    for (const auto& spot : restingSpots) {
        // Blocked spots are left out before the search, so the finder is asked only about places
        // the herd may take.
        if (!spot || spot->IsBlocked()) continue;
        if (const SplineAttachedObject* place = spot->Place()) candidates.emplace_back(*place);
    }
    RouteFinder::SearchNodeList found;
    if (!routeFinder->SearchFromCandidates(candidates, found, true) || found.empty()) {
        // Also ends the retry below: the second call runs with ignorePlayer set, so a second
        // failure bleats instead of calling itself again.
        if (ignorePlayer || wandering) {
            Bleat();
            return;
        }
        DebugLogger::Log("herd '" + gameObject()->name() + "' finds no free spot past the player; trying through it",
                         this);
        SetIgnorePlayer(true);
        GoToFreeRestingSpot();
        // Blocks the player again once the retry is done, whether or not it found a way.
        SetIgnorePlayer(false);
        return;
    }
    Route best;
    int fewest = 0;
    for (const auto& node : found) {
        Route route = RouteFinder::BuildRoute(node);
        const int reversals = CountReversals(route, direction);
        // Ties keep the earlier route: counts of 2, 1 and 1 choose the second. Fewer reversals
        // mean less turning back on the way the flock last went.
        if (best.empty() || reversals < fewest) {
            best = std::move(route);
            fewest = reversals;
        }
    }
    routeFinder->SetRoute(std::make_shared<Route>(best));
    // No spot is named here; StartWalking picks the nearest one after moving the herd to the
    // route's end.
    StartWalking(best, nullptr);
}

// Returns false before anything about the current walk changes, so the caller can fall back to
// another plan. A missing or blocked spot, one without a place, or a failed search all end this
// way.
bool SheepHerd::GoToRestingSpot(SheepRestingSpot* spot) {
    if (!spot || spot->IsBlocked()) return false;
    const SplineAttachedObject* place = spot->Place();
    if (!place || !routeFinder->FindRouteTo(*place)) return false;
    StartWalking(*routeFinder->GetRoute(), spot);
    return true;
}

// Measures in screen points when asked to and a main camera exists, otherwise in world space.
// Blocked spots count as well, so callers must check the result; it is null when the list holds no
// spot.
SheepRestingSpot* SheepHerd::FindNearestRestingSpot(bool onScreen) const {
    const Camera* camera = onScreen ? Camera::main() : nullptr;
    const auto place = [camera](const Vector3& p) { return camera ? camera->WorldToScreenPoint(p) : p; };
    const Vector3 here = place(transform()->position());
    SheepRestingSpot* nearest = nullptr;
    float best = 0.0f;
    for (const auto& spot : restingSpots) {
        if (!spot) continue;
        // Squared distances order the spots just as real ones would, without the root.
        const float d = (place(spot->transform()->position()) - here).sqrMagnitude();
        if (!nearest || d < best) {
            nearest = spot.get();
            best = d;
        }
    }
    return nearest;
}

// Tries the present heading first and the mirrored point second. From screen x 1000 with a
// distance of 720 and movingRight set, it asks for 1720, then for 280; if both fail the herd stays
// and bleats.
void SheepHerd::WalkLeftRight() {
    const Camera* camera = Camera::main();
    if (!camera)
        throw NullReferenceError("SheepHerd '" + gameObject()->name() + "' walks by the screen but no camera is main");
    const float dx = GetWalkDistancePixels() * (movingRight ? 1.0f : -1.0f);
    const Vector3 s = camera->WorldToScreenPoint(transform()->position());
    const WalkResult first = TryRouteToScreenPoint(s.x + dx, s.y);
    if (first == WalkResult::Found) {
        StartWalking(*routeFinder->GetRoute(), nullptr);
        return;
    }
    // This search replaces the finder's route, so the walk started below follows the turned way,
    // while first still holds the reason for the log.
    if (TryRouteToScreenPoint(s.x - dx, s.y) != WalkResult::Found) {
        Bleat();
        return;
    }
    DebugLogger::Log(
        "herd '" + gameObject()->name() + "' turns: its way on failed with code " + std::to_string(int(first)), this);
    StartWalking(*routeFinder->GetRoute(), nullptr);
}

SheepHerd::WalkResult SheepHerd::TryRouteToScreenPoint(float x, float y) {
    if (!routeFinder->FindRouteToScreenPoint(Vector2(x, y))) {
        DebugLogger::LogWarning("herd '" + gameObject()->name() + "' finds no route to screen point (" +
                                    std::to_string(x) + ", " + std::to_string(y) + ")",
                                this);
        return WalkResult::NoRoute;
    }
    const auto last = routeFinder->GetLastWaypoint();
    const auto first = routeFinder->GetFirstWaypoint();
    if (!last || !first) return WalkResult::NoRoute;
    // Length is checked only when both ends share a spline; a route that ends on another one is
    // accepted at any length.
    if (first->Spline() == last->Spline()) {
        const game::Spline* spline = first->Spline();
        // Parameters are turned into distances along the spline before they are compared. Ends at
        // 3 and 3.5 with minWalkLength 1 give 0.5, which is too short in either direction.
        const float length =
            std::fabs(spline->ParameterToDistance(first->Parameter()) - spline->ParameterToDistance(last->Parameter()));
        if (length < minWalkLength) return WalkResult::TooShort;
    }
    return WalkResult::Found;
}

void SheepHerd::StartWalking(const Route& route, SheepRestingSpot* spot) {
    if (route.empty()) return;
    // The herd's place moves ahead of its sheep. The end range computed below is taken from it, so
    // this has to come first.
    position->SnapTo(*route.back());
    // Saved before the current spot is replaced, since a flock touched on its way tries to go back
    // there.
    previousRestingSpot = currentRestingSpot;
    SetCurrentRestingSpot(spot ? spot : FindNearestRestingSpot(false));
    UpdateEndParameterRange();
    if (route.size() > 1) {
        // The waypoint before the last gives the direction of the final leg, which becomes the
        // heading the next plan starts from. A route of one waypoint has no leg and leaves the
        // heading unchanged.
        const int d = (*std::prev(route.end(), 2))->GetDirectionToNext();
        // A route that ends with a switch says nothing of the way it went.
        if (d != 0) {
            direction = d;
            movingRight = d > 0;
        }
    }
    // Two running coroutines would both send off sheep and change their speeds, so the older one
    // ends first.
    if (wanderRoutine) StopCoroutine(wanderRoutine);
    wanderRoutine = StartCoroutine(Wander(route));
}

void SheepHerd::UpdateEndParameterRange() {
    game::Spline* spline = position->Spline();
    if (!spline) return;
    const Collider* area = GetComponent<Collider>();
    if (!area) {
        // Without a collider the range shrinks to one parameter, and the sheep share the same end
        // point.
        endParameterRange = Vector2(position->Parameter(), position->Parameter());
        return;
    }
    const Bounds bounds = area->bounds();
    const Vector3 c = bounds.center;
    // Takes 60 % of the half width to each side: a centre at x 10 with an extent of 5 spans 7 to
    // 13. Both points are then matched to the closest parameters on the spline.
    const float reach = 0.6f * bounds.extents.x;
    endParameterRange.x = spline->GetClosestPointParam(Vector3(c.x - reach, c.y, c.z), 3, 0.0f, 1.0f, 0.01f);
    endParameterRange.y = spline->GetClosestPointParam(Vector3(c.x + reach, c.y, c.z), 3, 0.0f, 1.0f, 0.01f);
}

// Copies the waypoints themselves and links the copies to each other, because the first and last
// are changed for this sheep and must not alter the route of the others. The route must not be
// empty.
Route SheepHerd::CopyForSheep(const Route& route, SheepWalker& one) const {
    Route copy;
    for (const auto& waypoint : route) {
        auto c = RouteWaypoint::Copy(*waypoint);
        if (!copy.empty()) copy.back()->SetNext(c);
        copy.push_back(std::move(c));
    }
    // A sheep in the air keeps its spline: the walker takes the route's end
    // from its landing.
    if (one.IsSwitching()) return copy;
    if (one.Spline() != copy.front()->Spline()) {
        DebugLogger::LogWarning("sheep '" + one.gameObject()->name() + "' is not on its herd's path; moved onto it",
                                &one);
        // Read before the spline changes, so the sheep can be put on the new one near where it
        // stood.
        const Vector3 point = one.PositionOnSpline();
        one.set_Spline(copy.front()->Spline());
        one.SetWorldPosition(point);
    }
    // The copy starts at the sheep's own parameter instead of the herd's and ends at a random one
    // in the range, which spreads the flock out at its goal.
    copy.front()->set_Parameter(one.Parameter());
    copy.back()->set_Parameter(GameUtil::RandomFloatInRange(endParameterRange));
    return copy;
}

// The route is taken by value because the coroutine outlives the caller, whose route may be a
// local one.
IEnumerator SheepHerd::Wander(Route route) {
    wandering = true;
    // Dividing the waits by the flock's size keeps the whole departure within startDelayRange:
    // with 2 to 4 seconds and five sheep, each waits 0.4 to 0.8. The minimum of 1 avoids a
    // division by zero for an empty flock.
    const float count = float(std::max<size_t>(sheep.size(), 1));
    for (size_t i = 0; i < sheep.size(); ++i) {
        co_await WaitForSeconds(GameUtil::RandomFloatInRange(startDelayRange) / count);
        // Fetched after the wait, as a sheep may have gone in the meantime.
        SheepWalker* one = sheep[i].get();
        if (!one) continue;
        one->speed = GameUtil::RandomFloatInRange(speedRange);
        // A change of spline sets the speed from the base speed.
        one->baseSpeed = one->speed;
        Route copy = CopyForSheep(route, *one);
        // Smoothed after the ends are set, so the result fits this sheep's own start and goal.
        RouteFinder::SmoothRoute(copy, *one);
        one->FollowRoute(copy, false, true);
    }
    for (;;) {
        bool anyWalked = false;
        for (const auto& ref : sheep) {
            if (!ref || !ref->IsWalking()) continue;
            anyWalked = true;
            co_await WaitForSeconds(speedCheckInterval / count);
            // Checked again, because the sheep was last tested before the wait.
            SheepWalker* one = ref.get();
            if (!one) continue;
            // A step up or down with even odds. With an interval of 2 and a rate of 0.5 it is 1
            // either way, so a speed of 4.5 in a range of 3 to 5 becomes 5 or 3.5.
            const float change = speedCheckInterval * speedChangeRate * (Random::value() >= 0.5f ? 1.0f : -1.0f);
            one->speed = Mathf::Clamp(one->speed + change, speedRange.x, speedRange.y);
            one->baseSpeed = one->speed;
        }
        // A full pass without a walking sheep ends the walk; clearing wandering then lets the next
        // unforced plan through.
        if (!anyWalked) break;
        // Without a check interval the pass would never give the frame back.
        if (speedCheckInterval <= 0.0f) co_yield nullptr;
    }
    wandering = false;
    wanderRoutine = Coroutine();
}

// --- touches and the player ------------------------------------------------------------

void SheepHerd::OnSheepTouched(SheepWalker* touched, Collider* other) {
    // A touch during a walk sends the flock back to the spot it left, or forces a new plan if that
    // fails. A resting flock walks off only when walkWhenTouched is set.
    if (wandering) {
        if (!other) throw NullReferenceError("a sheep of herd '" + gameObject()->name() + "' was touched by nothing");
        // Searches start at the herd's place, which already lies at the route's end, so it is
        // first brought back to the touched sheep.
        if (touched) position->SnapTo(*touched);
        if (!GoToRestingSpot(previousRestingSpot.get())) Replan(true);
        return;
    }
    if (walkWhenTouched) WalkLeftRight();
}

void SheepHerd::Bleat() {
    // Repeated calls during a bleat are dropped, so the sound is neither cut off nor restarted.
    if (!bleatSource || bleatSource->isPlaying()) return;
    bleatSource->set_pitch(Random::Range(0.9f, 1.1f));
    bleatSource->Play();
}

MoveOnSpline* SheepHerd::FindPlayer() const {
    GameObject* go = GameObject::FindWithTag(kPlayerTag);
    return go ? go->GetComponent<MoveOnSpline>() : nullptr;
}

void SheepHerd::OnPlayerChanged() {
    // The old player must be unblocked while player still points to it; after the next line its
    // blocked place could no longer be named.
    if (player && routeFinder) routeFinder->Unblock(AsPosition(player.get()));
    player = Ref(FindPlayer());
    if (!player)
        throw NullReferenceError("the player changed, but no walker carries the tag '" + std::string(kPlayerTag) + "'");
    if (!ignorePlayer && routeFinder) routeFinder->Block(AsPosition(player.get()));
}

// --- life cycle ---------------------------------------------------------------------------

void SheepHerd::Awake() {
    if (GameController* controller = GameController::Instance())
        controller->onPlayerChanged.AddListener(Action<>(this, &SheepHerd::OnPlayerChanged));
    routeFinder = Ref(GetComponent<RouteFinder>());
    player = Ref(FindPlayer());
    position = Ref(GetComponent<SplineAttachedObject>());
    const std::string name = "SheepHerd '" + gameObject()->name() + "'";
    if (!routeFinder) throw NullReferenceError(name + " needs a RouteFinder beside it");
    if (!position) throw NullReferenceError(name + " needs a SplineAttachedObject beside it");
    if (!player) throw NullReferenceError(name + " finds no walker tagged '" + std::string(kPlayerTag) + "'");
    // Makes the herd's own place the start of the finder's searches; the sheep follow what is
    // planned from there.
    routeFinder->SetWalker(position.get());
    // Detached below, so collected first.
    const std::vector<SheepWalker*> found = GetComponentsInChildren<SheepWalker>();
    sheep.clear();
    for (SheepWalker* one : found) {
        one->SetHerd(this);
        if (!one->routeFinder) one->routeFinder = routeFinder;
        // Detached with the world position kept. As children they would be dragged along when the
        // herd's place jumps to the end of a route.
        one->transform()->SetParent(nullptr, true);
        if (position->Spline()) {
            // The spline may not have woken yet: the sheep stays where it
            // stands and takes its parameter from there when it starts.
            const Vector3 standing = one->transform()->position();
            one->set_Spline(position->Spline());
            one->transform()->set_position(standing);
        }
        sheep.push_back(Ref(one));
    }
    wandering = false;
    wanderRoutine = Coroutine();
    // Both ways: a herd that wakes later than another is blocked in its finder too.
    for (SheepHerd* other : FindObjectsOfType<SheepHerd>()) {
        if (other == this) continue;
        if (const auto* place = other->GetComponent<SplineAttachedObject>()) routeFinder->Block(AsPosition(place));
        if (other->routeFinder) other->routeFinder->Block(AsPosition(position.get()));
    }
    // Passing false is what blocks the player for the first time, so it needs the finder and
    // player bound above.
    SetIgnorePlayer(false);
}

void SheepHerd::Start() {
    if (useRestingSpots) {
        // The first spot may lie off screen: the herd starts there anyway.
        const bool keepOnScreen = routeFinder->keepOnScreen;
        routeFinder->keepOnScreen = false;
        // The result is not needed: without a reachable spot the herd simply stays where it is
        // until the next plan.
        GoToRestingSpot(FindNearestRestingSpot(true));
        routeFinder->keepOnScreen = keepOnScreen;
    }
    // Set after the first walk has begun, because StartWalking may have changed both values; the
    // configured heading thus decides the next plan.
    movingRight = startMovingRight;
    direction = startMovingRight ? 1 : -1;
}

void SheepHerd::OnDestroy() {
    // The finders hold blocked places by identity: none may outlive its herd.
    for (SheepHerd* other : FindObjectsOfType<SheepHerd>())
        if (other != this && other->routeFinder && position) other->routeFinder->Unblock(AsPosition(position.get()));
    if (GameController* controller = GameController::Instance())
        controller->onPlayerChanged.RemoveListener(Action<>(this, &SheepHerd::OnPlayerChanged));
}

void SheepHerd::OnDrawGizmos() {
    Gizmos::set_color(Color(0.9f, 0.9f, 0.9f, 0.3f));
    Gizmos::DrawCube(transform()->position(), transform()->lossyScale());
    for (const auto& spot : restingSpots) {
        if (!spot) continue;
        // The current spot is tested first, so it shows green even when it counts as blocked.
        Color c = spot.get() == currentRestingSpot.get() ? Color::green()
                  : spot->IsBlocked()                    ? Color::red()
                                                         : Color::blue();
        c.a = 0.5f;
        Gizmos::set_color(c);
        Gizmos::DrawSphere(spot->transform()->position(), 1.0f);
    }
}

// walkDistance is held between 0 and 1, where 1 stands for the full 4:3 width. The fields marked
// as runtime state are set by Awake, Start and the walks.
ENGINE_REGISTER(SheepHerd) {
    // The herd's own place on the paths and the planner that searches from it.
    type.Require<SplineAttachedObject, RouteFinder>()
        .Field("restingSpots", &SheepHerd::restingSpots)
        .Field("useRestingSpots", &SheepHerd::useRestingSpots)
        .Field("walkDistance", &SheepHerd::walkDistance)
        .Range(0.0f, 1.0f)
        .Tooltip("if !useRestingSpots: the distance the sheep walk hosizontaly (in percent of 4:3 width)")
        .Field("walkWhenTouched", &SheepHerd::walkWhenTouched)
        .Field("startMovingRight", &SheepHerd::startMovingRight)
        .Field("startDelayRange", &SheepHerd::startDelayRange)
        .Field("speedRange", &SheepHerd::speedRange)
        .Field("speedChangeRate", &SheepHerd::speedChangeRate)
        .Field("speedCheckInterval", &SheepHerd::speedCheckInterval)
        .Field("minWalkLength", &SheepHerd::minWalkLength)
        .Field("bleatSource", &SheepHerd::bleatSource)
        .Field("direction", &SheepHerd::direction)
        .RuntimeState()
        .Field("movingRight", &SheepHerd::movingRight)
        .RuntimeState()
        .Field("ignorePlayer", &SheepHerd::ignorePlayer)
        .RuntimeState()
        .Field("currentRestingSpot", &SheepHerd::currentRestingSpot)
        .RuntimeState()
        .Field("previousRestingSpot", &SheepHerd::previousRestingSpot)
        .RuntimeState()
        .Field("wandering", &SheepHerd::wandering)
        .RuntimeState()
        .Field("endParameterRange", &SheepHerd::endParameterRange)
        .RuntimeState()
        .Method("SetIgnorePlayer", &SheepHerd::SetIgnorePlayer)
        .Method("WalkLeftRight", &SheepHerd::WalkLeftRight)
        .Method("GoToFreeRestingSpot", &SheepHerd::GoToFreeRestingSpot)
        .Method("StopAndRecentre", &SheepHerd::StopAndRecentre)
        .Method("Bleat", &SheepHerd::Bleat);
}

}  // namespace game
