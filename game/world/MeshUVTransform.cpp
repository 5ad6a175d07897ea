/*
 * Rewrites the mesh's uv array from a copy taken in Awake, so offset and scale are absolute and do
 * not pile up from frame to frame. The two scrollers touch only the target's settings, not the
 * mesh; the new values show when the target's own Update next runs.
 */
#include "game/world/MeshUVTransform.h"

#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace game {

namespace {

Mesh* OwnMesh(Component* on) {
    auto* filter = on->GetComponent<MeshFilter>();
    return filter ? filter->mesh() : nullptr;
}

}  // namespace

void MeshUVTransform::Awake() {
    if (Mesh* mesh = OwnMesh(this)) baseUV = mesh->uv();
}

void MeshUVTransform::Update() {
    Mesh* mesh = OwnMesh(this);
    if (!mesh) return;
    std::vector<Vector2> uv(size_t(mesh->vertexCount()));
    for (size_t i = 0; i < uv.size(); ++i) {
        // Vertices added since Awake have no base uv: they start at zero.
        const Vector2 base = i < baseUV.size() ? baseUV[i] : Vector2::zero();
        uv[i] = Vector2(uvOffset.x + base.x * uvScale.x, uvOffset.y + base.y * uvScale.y);
    }
    mesh->set_uv(std::move(uv));
}

void UvScroll::Update() {
    if (target) target->uvOffset.y += 0.1f * Time::deltaTime();
}

void UvScrollPulse::Update() {
    if (!target) return;
    target->uvOffset.y += 2 * Time::deltaTime();
    // The wave is squared below, so the scale pulses twice per turn of the sine: 0.75 squared plus
    // 0.5 is 1.0625 at both peaks, and 0.5 is left at the zeros.
    const float wave = 0.75f * std::sin(Time::time());
    target->uvScale.x = wave * wave + 0.5f;
}

ENGINE_REGISTER(MeshUVTransform) {
    type.Field("uvOffset", &MeshUVTransform::uvOffset)
        .Field("uvScale", &MeshUVTransform::uvScale)
        .Field("baseUV", &MeshUVTransform::baseUV)
        .RuntimeState();
}

ENGINE_REGISTER(UvScroll) { type.Field("target", &UvScroll::target); }

ENGINE_REGISTER(UvScrollPulse) { type.Field("target", &UvScrollPulse::target); }

}  // namespace game
