/*
 * Answers ray, sphere and overlap queries and forwards the global physics settings to the current
 * simulation. A query first rejects unusable arguments, then builds a Query, which settles the
 * filters and prepares the simulation, and only then walks the candidate colliders. Each candidate
 * must pass the layer and trigger filter before the exact shape test runs. Results are ordered by
 * distance or instance id, so they don't depend on the order in which the simulation visits
 * colliders. The NonAlloc variants keep the same order within the caller's buffer.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/internal/Geometry.h"
#include "engine/physics/internal/Simulation.h"
#include "engine/render/ParticlePhysics.h"

namespace engine {

namespace {

using physics::ColliderState;
using physics::Simulation;

// Unbounded queries are cut here: far beyond any scene, short enough for
// float maths in the broadphase.
constexpr float kLongest = 1e6f;

// Particles fall by the simulation's gravity.
[[maybe_unused]] const bool particleGravityAnswered = (ParticlePhysics::AnswerGravity(&Physics::gravity), true);

// Layers serve as bit positions in a 32-bit mask, hence 0..31. Checking before the simulation is
// called keeps a bad number from reaching its layer table.
void CheckLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer " + std::to_string(layer) + " is not in 0..31");
}

// Construct it after the argument checks and before any walk over colliders: the constructor calls
// PrepareQuery, and rejected queries needn't pay for that.
struct Query {
    Simulation& simulation;
    int layerMask;
    bool hitTriggers;

    Query(int layerMask, QueryTriggerInteraction interaction)
        : simulation(Simulation::Current()), layerMask(layerMask) {
        // UseGlobal is resolved once here, so the whole query uses one answer. Of the other
        // values, only Collide lets triggers in.
        hitTriggers = interaction == QueryTriggerInteraction::UseGlobal
                          ? simulation.queriesHitTriggers
                          : interaction == QueryTriggerInteraction::Collide;
        simulation.PrepareQuery();
    }

    bool Accepts(const ColliderState& c) const {
        // Layer 8 tests bit 256, so a mask of 257 accepts layers 0 and 8.
        if ((layerMask & (1 << c.owner->gameObject()->layer())) == 0) return false;
        return hitTriggers || !c.trigger;
    }
};

// Nearer first; at equal distances the lower instance id.
bool Before(const RaycastHit& a, const RaycastHit& b) {
    if (a.distance() != b.distance()) return a.distance() < b.distance();
    // The tie-break gives colliders hit at the same distance a fixed order.
    return a.collider()->GetInstanceID() < b.collider()->GetInstanceID();
}

// Runs `test(c, hit, maxDistance)` on the colliders along the sweep and keeps
// the nearest hit.
template <class Test>
bool Nearest(Query& q, const Vector3& origin, const Vector3& direction, float maxDistance, float extent,
             RaycastHit& out, Test&& test) {
    bool found = false;
    // Scratch space: a test may write to it and still fail or lose, so `out` is assigned only from
    // a winning hit and stays untouched when nothing is hit.
    RaycastHit hit;
    // The cut also guards against infinity: along (0, 0, 1) an infinite length would make the end
    // point's x and y 0 * infinity, which is NaN. `extent` widens the walk for swept spheres.
    q.simulation.ForEachAlong(origin, origin + direction * std::min(maxDistance, kLongest), extent,
                              [&](ColliderState& c) {
                                  if (!q.Accepts(c)) return;
                                  // Once something is hit, its distance becomes the limit for the
                                  // rest: after a hit at 5, a collider first met at 8 is beyond
                                  // the reach given to its test.
                                  if (!test(c, hit, found ? out.distance() : maxDistance)) return;
                                  if (!found || Before(hit, out)) {
                                      out = hit;
                                      found = true;
                                  }
                              });
    return found;
}

// Unlike Nearest, it gives every test the full maxDistance, since a nearer hit must not hide those
// behind it. Sorting comes last because colliders arrive in no promised order.
template <class Test>
std::vector<RaycastHit> All(Query& q, const Vector3& origin, const Vector3& direction, float maxDistance, float extent,
                            Test&& test) {
    std::vector<RaycastHit> hits;
    RaycastHit hit;
    q.simulation.ForEachAlong(origin, origin + direction * std::min(maxDistance, kLongest), extent,
                              [&](ColliderState& c) {
                                  if (q.Accepts(c) && test(c, hit, maxDistance)) hits.push_back(hit);
                              });
    std::sort(hits.begin(), hits.end(), Before);
    return hits;
}

// `direction` must be of unit length, as the callers ensure, for distances to be in world units.
// The vectors are copied into the closure, but the simulation is held by reference and must
// outlive it.
auto RayTest(Simulation& simulation, const Vector3& origin, const Vector3& direction) {
    return [&simulation, origin, direction](ColliderState& c, RaycastHit& hit, float maxDistance) {
        return physics::RaycastShape(c, simulation.FrameOf(c), origin, direction, maxDistance, hit);
    };
}

auto SphereTest(Simulation& simulation, const Vector3& origin, float radius, const Vector3& direction) {
    return [&simulation, origin, radius, direction](ColliderState& c, RaycastHit& hit, float maxDistance) {
        return physics::SphereCastShape(c, simulation.FrameOf(c), origin, radius, direction, maxDistance, hit);
    };
}

// Ordering by id rather than by address keeps results independent of where objects lie in memory.
bool ByInstanceId(const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); }

std::vector<Collider*> Overlaps(Query& q, const Vector3& position, float radius) {
    std::vector<Collider*> found;
    // The box around the sphere only gathers candidates. For radius 2 its corners lie about 3.46
    // from the centre, so OverlapsSphere must still decide.
    Vector3 reach = Vector3::one() * radius;
    q.simulation.ForEachInBox(position - reach, position + reach, [&](ColliderState& c) {
        if (q.Accepts(c) && physics::OverlapsSphere(c, q.simulation.FrameOf(c), position, radius))
            found.push_back(c.owner);
    });
    std::sort(found.begin(), found.end(), ByInstanceId);
    return found;
}

// Keeps the first `results.size()` items in order, in place: the caller's
// buffer is all the memory used.
template <class T, class Less>
void KeepBest(std::span<T> results, size_t& count, const T& item, Less&& less) {
    // One step of an insertion sort. While there is room, the new slot is the old count and count
    // grows; once full, count stays. `results` must not be empty, since back() would then be
    // undefined; the callers return early for that.
    size_t at = count < results.size() ? count++ : results.size();
    if (at == results.size()) {
        // Full and no better than the last item: dropped. Otherwise the last item gives up its
        // slot.
        if (!less(item, results.back())) return;
        at = results.size() - 1;
    }
    // Shifts worse items back until the place is found. With three slots holding 2, 5, 9, a new 4
    // drops the 9, moves 5 to the last slot and lands between: 2, 4, 5.
    while (at > 0 && less(item, results[at - 1])) {
        results[at] = results[at - 1];
        --at;
    }
    results[at] = item;
}

}  // namespace

Vector3 Physics::gravity() { return Simulation::Current().gravity(); }
void Physics::set_gravity(const Vector3& value) { Simulation::Current().SetGravity(value); }
bool Physics::queriesHitTriggers() { return Simulation::Current().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool value) { Simulation::Current().queriesHitTriggers = value; }
bool Physics::autoSyncTransforms() { return Simulation::Current().autoSyncTransforms; }
void Physics::set_autoSyncTransforms(bool value) { Simulation::Current().autoSyncTransforms = value; }
float Physics::bounceThreshold() { return Simulation::Current().bounceThreshold(); }
// Negative thresholds become 0, and so does NaN, because std::max returns its first argument when
// the comparison fails.
void Physics::set_bounceThreshold(float value) { Simulation::Current().SetBounceThreshold(std::max(0.0f, value)); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    CheckLayer(layer1);
    CheckLayer(layer2);
    // The simulation stores whether layers collide, the opposite of `ignore`, hence the negation
    // here and in the getter.
    Simulation::Current().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    CheckLayer(layer1);
    CheckLayer(layer2);
    return !Simulation::Current().LayersCollide(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    // Changing a pair needs two live colliders and throws without them, while the getter below
    // simply answers false.
    if (!IsAlive(collider1) || !IsAlive(collider2)) throw std::invalid_argument("IgnoreCollision needs two colliders");
    Simulation::Current().SetIgnore(collider1, collider2, ignore);
}

bool Physics::GetIgnoreCollision(Collider* collider1, Collider* collider2) {
    if (!IsAlive(collider1) || !IsAlive(collider2)) return false;
    return Simulation::Current().Ignores(collider1, collider2);
}

void Physics::SyncTransforms() { Simulation::Current().SyncTransforms(); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggerInteraction) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggerInteraction);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
    Vector3 d = direction.normalized();
    // Written as a negated >= so that NaN is refused along with negative distances. On this early
    // return hitInfo keeps its old content.
    if (d == Vector3::zero() || !(maxDistance >= 0)) return false;
    Query q(layerMask, queryTriggerInteraction);
    // The extent is 0 because a ray has no thickness.
    return Nearest(q, origin, d, maxDistance, 0, hitInfo, RayTest(q.simulation, origin, d));
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggerInteraction) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, queryTriggerInteraction);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggerInteraction) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction queryTriggerInteraction) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, queryTriggerInteraction);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
    Vector3 d = direction.normalized();
    if (d == Vector3::zero() || !(maxDistance >= 0)) return {};
    Query q(layerMask, queryTriggerInteraction);
    return All(q, origin, d, maxDistance, 0, RayTest(q.simulation, origin, d));
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction queryTriggerInteraction) {
    Vector3 d = ray.direction.normalized();
    // An empty buffer must stop here, before KeepBest reads its last element.
    if (d == Vector3::zero() || !(maxDistance >= 0) || results.empty()) return 0;
    Query q(layerMask, queryTriggerInteraction);
    auto test = RayTest(q.simulation, ray.origin, d);
    size_t count = 0;
    RaycastHit hit;
    // Every hit within the full distance is offered, and KeepBest retains the nearest. The count
    // never exceeds the buffer's size, so a full buffer may mean that farther hits were dropped.
    q.simulation.ForEachAlong(ray.origin, ray.origin + d * std::min(maxDistance, kLongest), 0, [&](ColliderState& c) {
        if (q.Accepts(c) && test(c, hit, maxDistance)) KeepBest(results, count, hit, Before);
    });
    return int(count);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask,
                       QueryTriggerInteraction queryTriggerInteraction) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, queryTriggerInteraction);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo, int layerMask,
                       QueryTriggerInteraction queryTriggerInteraction) {
    // The length becomes the maximum distance and Raycast normalises the direction: from (0, 0, 0)
    // to (0, 3, 4) it casts along (0, 0.6, 0.8) for 5. Equal end points give a zero direction and
    // so false.
    Vector3 along = end - start;
    return Raycast(start, along, hitInfo, along.magnitude(), layerMask, queryTriggerInteraction);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QueryTriggerInteraction queryTriggerInteraction) {
    Vector3 d = direction.normalized();
    // A radius of 0 is allowed; negative and NaN radii are refused.
    if (d == Vector3::zero() || !(maxDistance >= 0) || !(radius >= 0)) return false;
    Query q(layerMask, queryTriggerInteraction);
    // The radius is also the extent of the walk, as a sphere can touch colliders that its centre's
    // path misses.
    return Nearest(q, origin, d, maxDistance, radius, hitInfo, SphereTest(q.simulation, origin, radius, d));
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask,
                         QueryTriggerInteraction queryTriggerInteraction) {
    RaycastHit hit;
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, queryTriggerInteraction);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QueryTriggerInteraction queryTriggerInteraction) {
    return SphereCast(ray.origin, radius, ray.direction, hitInfo, maxDistance, layerMask, queryTriggerInteraction);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction queryTriggerInteraction) {
    Vector3 d = ray.direction.normalized();
    if (d == Vector3::zero() || !(maxDistance >= 0) || !(radius >= 0)) return {};
    Query q(layerMask, queryTriggerInteraction);
    return All(q, ray.origin, d, maxDistance, radius, SphereTest(q.simulation, ray.origin, radius, d));
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction queryTriggerInteraction) {
    if (!(radius >= 0)) return {};
    Query q(layerMask, queryTriggerInteraction);
    return Overlaps(q, position, radius);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction queryTriggerInteraction) {
    // As in RaycastNonAlloc, KeepBest relies on a buffer that is not empty.
    if (!(radius >= 0) || results.empty()) return 0;
    Query q(layerMask, queryTriggerInteraction);
    size_t count = 0;
    Vector3 reach = Vector3::one() * radius;
    // The same walk as Overlaps without its vector: when more colliders overlap than fit, those
    // with the lowest instance ids stay.
    q.simulation.ForEachInBox(position - reach, position + reach, [&](ColliderState& c) {
        if (q.Accepts(c) && physics::OverlapsSphere(c, q.simulation.FrameOf(c), position, radius))
            KeepBest(results, count, c.owner, ByInstanceId);
    });
    return int(count);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction queryTriggerInteraction) {
    // Gathers and sorts the full list just to see whether it is empty, so it costs as much as
    // OverlapSphere; an unusable radius gives false.
    return !OverlapSphere(position, radius, layerMask, queryTriggerInteraction).empty();
}

}  // namespace engine
