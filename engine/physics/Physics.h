// The simulation's settings and its queries. Each World has its own
// simulation, stepped once per fixed step (Time::fixedDeltaTime) after
// FixedUpdate; contact, trigger and joint-break messages follow the step.
// Settings start at the defaults with every new World.
//
// Rules kept from the engine this mirrors:
// - Pairs collide only when one side has a non-kinematic Rigidbody; trigger
//   overlaps need a Rigidbody (kinematic or not) on either side. Colliders
//   of one Rigidbody never meet, and layers the matrix ignores never do.
// - Queries see the colliders where the last physics step (or
//   SyncTransforms) left them, unless autoSyncTransforms is set; colliders
//   are hit from outside only; triggers are hit unless queriesHitTriggers
//   is off or the query says otherwise.
// - RaycastAll and the other "All" queries report each collider once, sorted
//   by distance, ties by instance id; overlaps are sorted by instance id.
// - SphereCast ignores colliders the sphere already overlaps where it starts.
//
// Rules of this engine:
// - Contact messages count two colliders as touching from 1 cm apart (the
//   contact offset), or from the step whose solver first pushed them apart;
//   triggers from the moment their shapes overlap.
// - The layers of a body's colliders collide as one: two bodies collide
//   when any pair of their colliders' layers may.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Serializer.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float kContactOffset = 0.01f;

    static Vector3 gravity();
    static void set_gravity(const Vector3& value);
    static bool queriesHitTriggers();
    static void set_queriesHitTriggers(bool value);
    // Queries first bring the simulation in line with moved transforms.
    static bool autoSyncTransforms();
    static void set_autoSyncTransforms(bool value);
    // Below this relative speed (m/s) contacts do not bounce.
    static float bounceThreshold();
    static void set_bounceThreshold(float value);

    // The layer collision matrix; layers are 0..31 (std::out_of_range otherwise).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Two colliders that never collide (or meet as triggers).
    static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
    static bool GetIgnoreCollision(Collider* collider1, Collider* collider2);

    // Moves static colliders and kinematic bodies to their transforms now,
    // and teleports dynamic bodies whose transforms code moved.
    static void SyncTransforms();

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Fills `results` with the nearest hits, sorted as RaycastAll; returns how many.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = Mathf::Infinity,
                               int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    static bool Linecast(const Vector3& start, const Vector3& end, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                         int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    // The hit's distance is how far the sphere's centre travelled; its point
    // and normal are on the surface it met.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hitInfo,
                           float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                           int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(
        const Ray& ray, float radius, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

    static std::vector<Collider*> OverlapSphere(
        const Vector3& position, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    // Fills `results` with the first overlaps, sorted as OverlapSphere; returns how many.
    static int OverlapSphereNonAlloc(
        const Vector3& position, float radius, std::span<Collider*> results, int layerMask = AllLayers,
        QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine

ENGINE_ENUM(engine::QueryTriggerInteraction, {"UseGlobal", int64_t(engine::QueryTriggerInteraction::UseGlobal)},
            {"Ignore", int64_t(engine::QueryTriggerInteraction::Ignore)},
            {"Collide", int64_t(engine::QueryTriggerInteraction::Collide)})
