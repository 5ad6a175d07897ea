// Birds that sit on ropes and fly off when their perch is disturbed. A
// BirdSpawner places its birds at random points of randomly chosen ropes at
// start; each Bird remembers where it sat and takes off once its rope has
// carried it far enough up or down. It flies an arc to a random point of the
// next rope in the spawner's list (up and down the list without repeating the
// end rope), lands, and may be scared off again only after a delay.
//
// A bird prefab is a rig: the Bird on a child that carries the bird's own
// SplineAttachedObject and Rigidbody, and beside it a flight spline through
// the three flight points (start, middle, landing) and the flight guide on
// that spline. The bird runs the guide along the flight spline at its flight
// speed and chases it; the landing point rides on the perch, so the spline is
// rebuilt while the bird flies and the arc keeps ending on the swinging rope.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Common.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

class Bird;

class BirdSpawner : public MonoBehaviour {
    ENGINE_OBJECT(BirdSpawner, MonoBehaviour)
public:
    // The ropes; each carries a Spline in its children.
    std::vector<Ref<GameObject>> ropes;
    // Rope indices for the placement at start, both ends included.
    Vector2 ropeIndexRange{0.0f, 0.0f};
    int birdCount = 0;
    Ref<GameObject> birdPrefab;
    // Vertical movement of a perch that scares a bird.
    float disturbTolerance = 0.0f;
    // Seconds after a landing before a bird can take off again.
    float perchDelay = 0.0f;
    // Units per second.
    float flightSpeed = 0.0f;
    // Height of the flight arc's middle above the straight line.
    float arcHeight = 0.0f;
    // A bird only moves towards its flight guide while farther than this.
    float followDistance = 0.0f;
    // The placed birds; an entry stays empty when its rope had no usable spline.
    std::vector<Ref<GameObject>> birds;

    // The rope's spline when it is active and enabled, else null.
    static Spline* UsableSpline(const GameObject* rope);
    // How many ropes offer a usable spline.
    int UsableRopeCount() const;

    void Start() override;
};

class Bird : public MonoBehaviour {
    ENGINE_OBJECT(Bird, MonoBehaviour)
public:
    // The trigger of the bird's animator at take-off and landing.
    static constexpr const char* kFlightTrigger = "fly";

    Ref<engine::Animator> animator;
    Ref<GameObject> flightGuide;
    // Start, middle and landing point of the flight (three entries).
    std::vector<Ref<GameObject>> flightPoints;
    // The bird has landed this close to the landing point.
    float landingDistance = 0.1f;
    // Seconds between rebuilds of the flight spline during a flight.
    float splineRefreshInterval = 0.333f;
    // Position in the spawner's rope list and the way through it.
    int perchIndex = 1;
    bool backwards = false;
    bool canFly = true;
    bool takeOffRequested = false;
    bool flying = false;
    // Set by the spawner: birds it did not place stay still.
    bool active = false;
    // The rope of the next landing.
    Ref<GameObject> perch;
    float landingParameter = 0.0f;
    Vector3 landingPoint{};
    // Where the bird sat down, and at which rope parameter.
    Vector3 restPosition{};
    float restParameter = 0.0f;
    Ref<Spline> flightSpline;
    float splineRefreshTimer = 0.0f;

    BirdSpawner* spawner() const { return spawner_.get(); }
    void set_spawner(BirdSpawner* value) { spawner_ = Ref(value); }
    // The bird's own attachment to its rope.
    SplineAttachedObject* Attachment() const;

    // Takes off on the next update, even right after a landing.
    void FlyAway();
    IEnumerator ReenableFlight();

    void Update() override;

private:
    friend struct BirdRegistration;

    // Whether the perch has carried the bird beyond the tolerance.
    bool Disturbed() const;
    void FlightStep();
    // False, with the request dropped, when there is nowhere to fly to.
    bool TakeOff();
    void FlyOn();
    void Land();
    // Runs the guide along the flight spline at the flight speed.
    void AdvanceGuide(float step);
    void SetFlightTrigger();
    bool HasFlightRig() const;

    Ref<BirdSpawner> spawner_;
    Ref<Spline> perchSpline_;
    Coroutine reenableRoutine_;
};

}  // namespace game
