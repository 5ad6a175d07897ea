/*
 * Places birds on ropes and moves each one through rest, take-off, flight and landing. The
 * spawner's Start puts every bird on a spline, records its rest position and only then sets it
 * active; from there Bird::Update drives it frame by frame. Three flags carry the state:
 * takeOffRequested and canFly together let FlightStep run, and flying chooses between starting a
 * flight and continuing it. Landing clears the flags, records a new rest position and starts the
 * delay that allows the next flight. Birds read their tuning values and the rope list from the
 * spawner throughout, so changes there take effect at once.
 */
#include "game/walkers/Bird.h"

#include <algorithm>
#include <string>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "game/framework/GameUtil.h"

namespace game {

// The const rope still yields a mutable spline, because callers attach objects to it. An inactive
// or disabled spline counts as none, so such a rope is neither a starting place nor a perch.
Spline* BirdSpawner::UsableSpline(const GameObject* rope) {
    if (!IsAlive(rope)) return nullptr;
    auto* spline = rope->GetComponentInChildren<Spline>();
    return spline && spline->isActiveAndEnabled() ? spline : nullptr;
}

int BirdSpawner::UsableRopeCount() const {
    return int(std::count_if(ropes.begin(), ropes.end(),
                             [](const Ref<GameObject>& rope) { return UsableSpline(rope.get()) != nullptr; }));
}

void BirdSpawner::Start() {
    // The list is sized before the checks below, so it has one entry per requested bird even when
    // nothing can be placed. A negative count gives an empty list.
    birds.assign(size_t(std::max(birdCount, 0)), nullptr);
    if (ropes.empty() || !birdPrefab) return;
    const int last = int(ropes.size()) - 1;
    for (Ref<GameObject>& entry : birds) {
        const float p = Random::Range(0.1f, 0.9f);
        // The added 1 makes the upper rope index reachable: a range of (1, 3) draws from 1 up to
        // but not including 4. The clamp then pulls indices beyond the list back onto it.
        int index = Random::Range(Mathf::RoundToInt(ropeIndexRange.x), Mathf::RoundToInt(ropeIndexRange.y) + 1);
        index = std::clamp(index, 0, last);
        // Only an empty slot falls back to the first rope. A rope that is there but has no usable
        // spline leaves this bird out instead.
        if (!ropes[size_t(index)]) index = 0;
        Spline* spline = UsableSpline(ropes[size_t(index)].get());
        if (!spline) continue;
        const Vector3 point = spline->GetPositionOnSpline(p);
        GameObject* made = InstantiateObject(birdPrefab.get(), point, transform()->rotation());
        auto* bird = made->GetComponentInChildren<Bird>();
        if (!bird) {
            Debug::LogWarning("BirdSpawner on " + GameUtil::GetPath(gameObject()) + ": the bird prefab has no Bird",
                              this);
            // The instance is already in the scene at this point and would stay there without a
            // Bird to run it.
            Object::Destroy(made);
            continue;
        }
        // The attachment has to place the bird before restPosition is read below; otherwise the
        // first update would compare against a position the bird never sat at.
        if (SplineAttachedObject* attachment = bird->Attachment()) {
            attachment->set_Spline(spline);
            attachment->set_Parameter(p);
            attachment->UpdateTransform();
        }
        bird->set_spawner(this);
        // Where the bird sits, its attachment's offset included: the spline
        // point alone would count the offset as a disturbance.
        bird->restPosition = bird->transform()->position();
        bird->restParameter = p;
        if (bird->flightGuide) bird->flightGuide->transform()->set_position(bird->restPosition);
        // Update ignores the bird until this is set, so it comes after the spawner and the rest
        // values that Disturbed reads.
        bird->active = true;
        entry = Ref(made);
    }
}

SplineAttachedObject* Bird::Attachment() const { return GetComponentInChildren<SplineAttachedObject>(true); }

// Setting canFly as well skips whatever remains of the delay after a landing. An inactive bird
// keeps the request until it becomes active.
void Bird::FlyAway() {
    takeOffRequested = true;
    canFly = true;
}

IEnumerator Bird::ReenableFlight() {
    co_await WaitForSeconds(spawner_ ? spawner_->perchDelay : 0.0f);
    canFly = true;
}

// Compares only heights, so sideways swinging never scares a bird. The allowed distance shrinks as
// t grows: at restParameter 0.25, t is 0.5 and the bird tolerates 0.75 of disturbTolerance up or
// down.
bool Bird::Disturbed() const {
    const float y = transform()->position().y;
    const float tolerance = spawner_ ? spawner_->disturbTolerance : 0.0f;
    // 0.9 of the tolerance near either end of each half of the rope, half of
    // it at the middle and at the far end: the rope sways most there.
    const float t = 2.0f * (restParameter > 0.5f ? restParameter - 0.4f : restParameter);
    const float lower = Mathf::Lerp(y - tolerance, y - 0.5f * tolerance, t);
    const float upper = Mathf::Lerp(y + tolerance, y + 0.5f * tolerance, t);
    return restPosition.y < lower || restPosition.y > upper;
}

void Bird::Update() {
    if (!active) return;
    // Both flags stay set for the whole flight, which is what brings FlightStep back every frame
    // until Land clears them.
    if (takeOffRequested && canFly) {
        FlightStep();
        return;
    }
    if (!takeOffRequested && canFly && Disturbed()) {
        takeOffRequested = true;
        FlightStep();
    }
}

void Bird::FlightStep() {
    if (flying)
        FlyOn();
    else
        TakeOff();
}

// Chooses the next rope and a point on it, lays the three flight points, rebuilds the flight
// spline through them and puts the guide at its start. Only then is the bird released from its
// rope, so a failed attempt leaves it sitting as before.
bool Bird::TakeOff() {
    BirdSpawner* owner = spawner_.get();
    const int n = owner ? int(owner->ropes.size()) : 0;
    // With fewer than two ropes to go between there is no next perch.
    if (!owner || owner->UsableRopeCount() < 2 || !HasFlightRig()) {
        takeOffRequested = false;
        return false;
    }
    // perchIndex holds the rope to try next and may stand one step outside the list, which is
    // where the direction turns. With three ropes and a start at 1 the perches run 1, 2, 1, 0, 1,
    // 2.
    int i = perchIndex;
    if (i >= n) {
        backwards = true;
        i -= 2;
    } else if (i < 0) {
        backwards = false;
        i += 2;
    }
    i = std::clamp(i, 0, n - 1);
    // Advanced before the rope is checked, so an unusable rope costs one attempt and the next
    // attempt tries the one after it.
    perchIndex = backwards ? i - 1 : i + 1;
    perch = owner->ropes[size_t(i)];
    Spline* spline = BirdSpawner::UsableSpline(perch.get());
    if (!spline) {
        takeOffRequested = false;
        return false;
    }
    perchSpline_ = Ref(spline);

    SplineAttachedObject* attachment = Attachment();
    // The bird sits above the rope by its attachment's offset, so the flight must end there too: a
    // rope point at height 5 with an offset of 0.3 gives a landing height of 5.3.
    const float raise = attachment ? attachment->offset.y : 0.0f;
    landingParameter = Random::Range(0.1f, 0.9f);
    landingPoint = spline->GetPositionOnSpline(landingParameter) + Vector3(0.0f, raise, 0.0f);

    const Vector3 here = transform()->position();
    Vector3 scale = transform()->localScale();
    // Mirrors the bird to face its flight: a positive x scale goes with flying towards larger x.
    // The size is kept, and a landing point straight above or below changes nothing.
    if ((landingPoint.x < here.x && scale.x > 0.0f) || (landingPoint.x > here.x && scale.x < 0.0f)) {
        scale.x = -scale.x;
        transform()->set_localScale(scale);
    }

    flightPoints[0]->transform()->set_position(here);
    // For a flight from (0, 4) to (10, 6) with an arcHeight of 3 the middle point is (5, 8).
    flightPoints[1]->transform()->set_position(Vector3::Lerp(here, landingPoint, 0.5f) +
                                               Vector3(0.0f, spawner_->arcHeight, 0.0f));
    flightPoints[2]->transform()->set_position(landingPoint);
    if (auto* landing = flightPoints[2]->GetComponent<SplineAttachedObject>()) {
        landing->offset = Vector3(0.0f, raise, 0.0f);
        landing->set_Spline(spline);
    }

    flightGuide->transform()->set_position(here);
    auto* guide = flightGuide->GetComponent<SplineAttachedObject>();
    if (guide) {
        guide->alignRotation = false;
        flightSpline = Ref(guide->Spline());
    }
    // The flight spline still runs through the last flight's points.
    if (flightSpline) flightSpline->UpdateSpline();
    // The guide still stands where the last flight left it. It goes back to 0 only after the
    // rebuild, when 0 is the start of the new curve.
    if (guide && guide->Spline()) guide->set_Parameter(0.0f);
    splineRefreshTimer = 0.0f;

    // Off during the flight, when FlyOn sets the position itself; Land turns it on again.
    if (attachment) attachment->set_enabled(false);
    if (auto* body = GetComponent<Rigidbody>()) body->set_isKinematic(false);
    flying = true;
    SetFlightTrigger();
    if (animator) animator->speed = Random::Range(1.0f, 3.0f);
    return true;
}

bool Bird::HasFlightRig() const {
    return flightGuide && flightPoints.size() >= 3 && flightPoints[0] && flightPoints[1] && flightPoints[2];
}

// Converts a distance into a share of the spline: 0.5 units on a spline of length 20 add 0.025 to
// the parameter. The guide stops at 1, and a spline without length is skipped because it is the
// divisor.
void Bird::AdvanceGuide(float step) {
    auto* guide = flightGuide ? flightGuide->GetComponent<SplineAttachedObject>() : nullptr;
    Spline* spline = guide ? guide->Spline() : nullptr;
    if (!spline || spline->Length() <= 0.0f) return;
    guide->set_Parameter(std::min(1.0f, guide->Parameter() + step / spline->Length()));
}

void Bird::FlyOn() {
    const float dt = Time::deltaTime();
    splineRefreshTimer += dt;
    if (splineRefreshTimer > splineRefreshInterval) {
        if (flightSpline) flightSpline->UpdateSpline();
        splineRefreshTimer = 0.0f;
    }
    const float speed = spawner_ ? spawner_->flightSpeed : 0.0f;
    AdvanceGuide(speed * dt);

    // Read from the flight point every frame because it may move with the rope; the stored
    // landingPoint is only the fallback. Without a guide the bird heads straight for the landing.
    const Vector3 landing = HasFlightRig() ? flightPoints[2]->transform()->position() : landingPoint;
    const Vector3 guide = flightGuide ? flightGuide->transform()->position() : landing;
    const float follow = spawner_ ? spawner_->followDistance : 0.0f;
    Vector3 position = transform()->position();
    // A guide waiting at the landing point would hold the bird off it for
    // good when the follow distance is the larger.
    if (Vector3::Distance(guide, landing) <= landingDistance)
        position = Vector3::MoveTowards(position, landing, speed * dt);
    else if (Vector3::Distance(position, guide) > follow)
        position = Vector3::MoveTowards(position, guide, speed * dt);
    transform()->set_position(position);
    // The body is not kinematic in flight, so physics could give it a speed of its own on top of
    // the position set here.
    if (auto* body = GetComponent<Rigidbody>()) body->set_velocity(Vector3::zero());

    if (Vector3::Distance(position, landing) <= landingDistance) Land();
}

void Bird::Land() {
    canFly = false;
    // A wait left over from an earlier landing would end the new delay early. With a perchDelay of
    // 3, a bird that lands, is sent off by FlyAway and lands again 2 seconds later would be free
    // after 1 second.
    if (reenableRoutine_) StopCoroutine(reenableRoutine_);
    reenableRoutine_ = StartCoroutine(ReenableFlight());
    flying = false;
    takeOffRequested = false;
    if (SplineAttachedObject* attachment = Attachment()) {
        // If the perch was switched off during the flight, the attachment keeps the spline it had.
        if (perchSpline_ && perchSpline_->isActiveAndEnabled()) attachment->set_Spline(perchSpline_.get());
        attachment->set_enabled(true);
    }
    if (auto* body = GetComponent<Rigidbody>()) body->set_isKinematic(true);
    // The new baseline for Disturbed is where the bird really came down, which may be up to
    // landingDistance from the planned point.
    restParameter = landingParameter;
    restPosition = transform()->position();
    SetFlightTrigger();
}

void Bird::SetFlightTrigger() {
    if (animator) animator->SetTrigger(kFlightTrigger);
}

// Bird declares this struct a friend, which lets the registration name the private spawner_.
// RuntimeState and Range apply to the field named just before them.
struct BirdRegistration {
    static void Describe(TypeBuilder<Bird>& type) {
        type.Field("spawner", &Bird::spawner_)
            .RuntimeState()
            .Field("animator", &Bird::animator)
            .Field("flightGuide", &Bird::flightGuide)
            .Field("flightPoints", &Bird::flightPoints)
            .Field("landingDistance", &Bird::landingDistance)
            .Field("splineRefreshInterval", &Bird::splineRefreshInterval)
            .Range(0.01f, 0.5f)
            .Field("perchIndex", &Bird::perchIndex)
            .Field("backwards", &Bird::backwards)
            .Field("canFly", &Bird::canFly)
            .Field("takeOffRequested", &Bird::takeOffRequested)
            .RuntimeState()
            .Field("flying", &Bird::flying)
            .RuntimeState()
            .Field("active", &Bird::active)
            .RuntimeState()
            .Field("perch", &Bird::perch)
            .RuntimeState()
            .Field("landingParameter", &Bird::landingParameter)
            .RuntimeState()
            .Field("landingPoint", &Bird::landingPoint)
            .RuntimeState()
            .Field("restPosition", &Bird::restPosition)
            .RuntimeState()
            .Field("restParameter", &Bird::restParameter)
            .RuntimeState()
            .Field("flightSpline", &Bird::flightSpline)
            .RuntimeState()
            .Field("splineRefreshTimer", &Bird::splineRefreshTimer)
            .RuntimeState()
            .Method("FlyAway", &Bird::FlyAway);
    }
};

ENGINE_REGISTER(Bird) { BirdRegistration::Describe(type); }

ENGINE_REGISTER(BirdSpawner) {
    type.Field("ropes", &BirdSpawner::ropes)
        .Field("ropeIndexRange", &BirdSpawner::ropeIndexRange)
        .Tooltip("which ropes birds shoudl sit on at startup")
        .Field("birdCount", &BirdSpawner::birdCount)
        .Field("birdPrefab", &BirdSpawner::birdPrefab)
        .Serialized()
        .Field("disturbTolerance", &BirdSpawner::disturbTolerance)
        .Range(0.0f, 5.0f)
        .Field("perchDelay", &BirdSpawner::perchDelay)
        .Range(0.0f, 5.0f)
        .Field("flightSpeed", &BirdSpawner::flightSpeed)
        .Range(0.0f, 50.0f)
        .Field("arcHeight", &BirdSpawner::arcHeight)
        .Range(0.0f, 5.0f)
        .Field("followDistance", &BirdSpawner::followDistance)
        .Range(0.0f, 20.0f)
        .Field("birds", &BirdSpawner::birds)
        .RuntimeState();
}

}  // namespace game
