// An object that shatters when a hitter on the "Breaker" layer strikes it
// hard enough: it hides (renderer and collider off, the object stays),
// raises onBreak, plays its break particles and flings pieces away from the
// impact. A hit of more than a third of the threshold that does not break it
// gives a light haptic pulse; a break gives a heavy one.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/MathSerializers.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/framework/Common.h"
#include "game/framework/RandomRange.h"

namespace game {

class Breakable : public MonoBehaviour {
    ENGINE_OBJECT(Breakable, MonoBehaviour)
public:
    // Scene conventions.
    static constexpr const char* kBreakerLayer = "Breaker";
    static constexpr const char* kParticlesName = "Break Particles";

    bool deactivateHitter = true;
    float impactThreshold = 2;
    Ref<GameObject> piecePrefab;
    RandomIntRange pieceCount{5, 10};
    RandomFloatRange pieceScale{0.5f, 1.5f};
    RandomFloatRange pieceForce{1, 2};
    RandomFloatRange pieceTorque{20, 50};
    Ref<Transform> spawnPoint;
    Vector2 spread;
    float depthStep = 0;
    bool useHitDirection = true;
    bool randomizeDirection = true;
    Vector3 directionVariance;
    Event<> onBreak;

    // Run-time state.
    Ref<ParticleSystem> breakParticles;
    Ref<Renderer> objectRenderer;
    Ref<Collider> objectCollider;

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void SpawnPieces(Vector3 impactDirection);
};

}  // namespace game
