/*
 * Breaks an object on collision and replaces it with flying pieces. Awake looks up the particles,
 * renderer and collider that the break later uses. OnCollisionEnter filters by layer and speed,
 * then gives feedback, hides the object and passes the normalized impact direction to SpawnPieces.
 * SpawnPieces places, scales and pushes each piece with its own random values.
 */
#include "game/world/Breakable.h"

#include "engine/core/Layers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "game/framework/Haptics.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

void Breakable::Awake() {
    // The loop does not stop at a match, so with several children of that name the last one
    // counts.
    breakParticles = nullptr;
    for (int i = 0; i < transform()->childCount(); ++i)
        if (transform()->GetChild(i)->gameObject()->name() == kParticlesName)
            breakParticles = Ref(transform()->GetChild(i)->GetComponent<ParticleSystem>());
    objectRenderer = Ref(GetComponent<Renderer>());
    objectCollider = Ref(GetComponent<Collider>());
}

void Breakable::OnCollisionEnter(const engine::Collision& collision) {
    GameObject* hitter = collision.gameObject();
    if (!hitter || hitter->layer() != LayerMask::NameToLayer(kBreakerLayer)) return;
    const float magnitude = collision.relativeVelocity().magnitude();
    // The speed test applies only to a collision with a rigidbody; without one the hit breaks the
    // object at any speed. With the threshold at 2, a body at 0.5 does nothing, one at 1 gives the
    // light pulse and one at exactly 2 breaks it.
    if (collision.rigidbody() && magnitude < impactThreshold) {
        if (magnitude > impactThreshold / 3) Haptics::Get().Pulse(HapticType::LightImpact);
        return;
    }
    Haptics::Get().Pulse(HapticType::HeavyImpact);
    // Raised before anything is hidden, so listeners still find the hitter active and the object
    // visible.
    onBreak.Invoke();
    if (breakParticles) breakParticles->Play();
    if (deactivateHitter) hitter->SetActive(false);
    if (objectRenderer) objectRenderer->set_enabled(false);
    // With the collider off, later contacts on it cannot break the object a second time.
    if (objectCollider) objectCollider->set_enabled(false);
    SpawnPieces(collision.relativeVelocity().normalized());
}

void Breakable::SpawnPieces(Vector3 impactDirection) {
    if (!piecePrefab) return;
    const int n = pieceCount.RandomValue();
    const Vector3 origin = spawnPoint ? spawnPoint->position() : transform()->position();
    auto* carrier = GetComponent<SplineAttachedObject>();
    // The pieces stand one behind the other: by depthStep, or by their own
    // depth when it is not set.
    float depth = 0;
    for (int i = 0; i < n; ++i) {
        // Pieces are scattered in x and y and lined up toward smaller z. With depthStep 0.5 the
        // third piece lies 1.0 from the origin; with depthStep 0 and z extents of 0.25 for the
        // first two it lies there as well.
        const Vector3 at(origin.x + engine::Random::Range(-spread.x, spread.x),
                         origin.y + engine::Random::Range(-spread.y, spread.y),
                         origin.z - (depthStep > 0 ? float(i) * depthStep : depth));
        GameObject* piece = engine::InstantiateObject(piecePrefab.get(), at, Quaternion::identity());
        // One factor for all three axes keeps the proportions of the prefab, whose own scale is
        // the base.
        piece->transform()->set_localScale(piece->transform()->localScale() * pieceScale.RandomValue());
        auto* pieceCollider = piece->GetComponent<Collider>();
        const float extent = pieceCollider ? pieceCollider->bounds().extents.z : 0;
        // Pieces that can follow a spline join the one that carries the broken object.
        if (carrier && carrier->Spline())
            if (auto* follower = piece->GetComponent<SplineAttachedObject>())
                follower->SetSpline(carrier->Spline(), false);
        Vector3 direction = useHitDirection ? impactDirection : Vector3::zero();
        // directionVariance is either a random span per axis or a fixed offset: 0.2 in x adds
        // something between -0.2 and 0.2, or exactly 0.2. The sum is not normalized, so its length
        // scales the force too.
        direction += randomizeDirection ? Vector3(engine::Random::Range(-directionVariance.x, directionVariance.x),
                                                  engine::Random::Range(-directionVariance.y, directionVariance.y),
                                                  engine::Random::Range(-directionVariance.z, directionVariance.z))
                                        : directionVariance;
        if (auto* body = piece->GetComponent<Rigidbody>()) {
            body->AddForce(direction * pieceForce.RandomValue(), ForceMode::Impulse);
            body->AddTorque(0, 0, pieceTorque.RandomValue());
        }
        // Extents are half sizes, hence the doubling.
        depth += 2 * extent;
    }
}

ENGINE_REGISTER(Breakable) {
    type.Field("deactivateHitter", &Breakable::deactivateHitter)
        .Field("impactThreshold", &Breakable::impactThreshold)
        .Field("piecePrefab", &Breakable::piecePrefab)
        .Field("pieceCount", &Breakable::pieceCount)
        .Field("pieceScale", &Breakable::pieceScale)
        .Field("pieceForce", &Breakable::pieceForce)
        .Field("pieceTorque", &Breakable::pieceTorque)
        .Field("spawnPoint", &Breakable::spawnPoint)
        .Field("spread", &Breakable::spread)
        .Field("depthStep", &Breakable::depthStep)
        .Field("useHitDirection", &Breakable::useHitDirection)
        .Field("randomizeDirection", &Breakable::randomizeDirection)
        .Field("directionVariance", &Breakable::directionVariance)
        .Field("onBreak", &Breakable::onBreak)
        .Field("breakParticles", &Breakable::breakParticles)
        .RuntimeState()
        .Field("objectRenderer", &Breakable::objectRenderer)
        .RuntimeState()
        .Field("objectCollider", &Breakable::objectCollider)
        .RuntimeState();
}

}  // namespace game
