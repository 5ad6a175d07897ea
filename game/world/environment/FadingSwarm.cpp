/*
 * Spawns copies of a prefab at random points and runs one coroutine per copy that fades its
 * material in and out. Spawn restarts the engine's random sequence, and the first placements and
 * the later fades and moves all draw from that one sequence. The coroutines hold references to
 * material and transform and check them after waiting, since either may be destroyed meanwhile.
 */
#include "game/world/environment/FadingSwarm.h"

#include <algorithm>

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "game/framework/ShaderIds.h"

namespace game {

void FadingSwarm::Start() { Spawn(); }

void FadingSwarm::Spawn() {
    if (!prefab) return;
    // A negative count is treated as 0 and spawns nothing.
    positions.assign(size_t(std::max(count, 0)), Vector3());
    engine::Random::InitState(seed);
    const Vector3 scale = transform()->lossyScale();
    // Cancels the swarm's own scale, so that copies parented to it end up at scale 1: a swarm
    // scaled by 2 gives its copies 0.5. No axis of the scale may be 0.
    const Vector3 inverse(1 / scale.x, 1 / scale.y, 1 / scale.z);
    for (Vector3& position : positions) {
        position = RandomPointInArea();
        GameObject* copy = engine::Instantiate(prefab.get(), position, Quaternion::identity(), transform());
        copy->transform()->set_localScale(inverse);
        auto* renderer = copy->GetComponent<Renderer>();
        Material* material = renderer ? renderer->material() : nullptr;
        if (!material) {
            Debug::LogError("FadingSwarm on '" + gameObject()->name() + "': its member '" + copy->name() +
                            "' has no renderer with a material to fade");
            // The copy stays in the scene without a fade, and the remaining copies are still
            // spawned.
            continue;
        }
        StartCoroutine(Member(Ref(material), Ref(copy->transform())));
    }
}

Vector3 FadingSwarm::RandomPointInArea() const {
    // The two draws are separate statements because C++ leaves the order of function arguments
    // open, and the seeded layout depends on x being drawn first.
    const float x = engine::Random::Range(-area.x / 2, area.x / 2);
    const float y = engine::Random::Range(-area.y / 2, area.y / 2);
    return transform()->TransformPoint(Vector3(x, y, 0));
}

engine::IEnumerator FadingSwarm::Member(Ref<Material> material, Ref<Transform> member) {
    const int visibility = ShaderIds::Get(ShaderIds::SwarmVisibility);
    // About half the members begin visible. These skip the first fade-in, as v is already above
    // its limit.
    float v = engine::Random::value() > 0.5f ? 1.0f : 0.0f;
    if (material) material->SetFloat(visibility, v);
    co_await engine::WaitForSeconds(engine::Random::Range(hiddenTimeRange.x, hiddenTimeRange.y));
    // A destroyed member or material ends its loop.
    while (material && member) {
        float rate = engine::Random::Range(fadeSpeedRange.x, fadeSpeedRange.y);
        while (v < 0.999f && material) {
            // Each frame closes a fraction of the remaining gap, so the fade slows toward its end.
            // At rate 2 and a step of 0.02 s, v goes from 0 to 0.04 and then 0.0784. It only
            // approaches 1, hence the loop's limit of 0.999 and the exact value set after it.
            v = Mathf::LerpUnclamped(v, 1, engine::Time::deltaTime() * rate);
            material->SetFloat(visibility, v);
            co_yield nullptr;
        }
        if (!material) co_return;
        material->SetFloat(visibility, 1);
        co_await engine::WaitForSeconds(engine::Random::Range(visibleTimeRange.x, visibleTimeRange.y));
        rate = engine::Random::Range(fadeSpeedRange.x, fadeSpeedRange.y);
        while (v > 0.001f && material) {
            v = Mathf::LerpUnclamped(v, 0, engine::Time::deltaTime() * rate);
            material->SetFloat(visibility, v);
            co_yield nullptr;
        }
        // The member is checked too, because it is moved below and may have been destroyed during
        // the fade.
        if (!material || !member) co_return;
        material->SetFloat(visibility, 0);
        // Moved only once its visibility is 0, so the jump is not seen.
        member->set_position(RandomPointInArea());
        co_await engine::WaitForSeconds(engine::Random::Range(hiddenTimeRange.x, hiddenTimeRange.y));
    }
}

void FadingSwarm::OnDrawGizmos() {
    Gizmos::set_matrix(transform()->localToWorldMatrix());
    Gizmos::set_color(gizmoColor);
    Gizmos::DrawWireCube(Vector3(), Vector3(area.x, area.y, 0.001f));
    // Restores the matrix so that gizmos drawn later are not placed in this object's space.
    Gizmos::set_matrix(Matrix4x4::identity());
}

ENGINE_REGISTER(FadingSwarm) {
    type.Field("prefab", &FadingSwarm::prefab)
        .Field("area", &FadingSwarm::area)
        .Field("fadeSpeedRange", &FadingSwarm::fadeSpeedRange)
        .Field("visibleTimeRange", &FadingSwarm::visibleTimeRange)
        .Field("hiddenTimeRange", &FadingSwarm::hiddenTimeRange)
        .Field("count", &FadingSwarm::count)
        .Field("seed", &FadingSwarm::seed)
        .Field("gizmoColor", &FadingSwarm::gizmoColor);
}

}  // namespace game
