/*
 * Keeps a renderer's materials and its registration with the pipeline. The first slot of
 * `sharedMaterials` is what sharedMaterial() reads and set_sharedMaterial() writes. material() and
 * materials() put copies into the slots and note each copy in `instances_`, which is how a later
 * call knows that a slot already holds this renderer's own. Enabling registers the renderer
 * through RendererAccess, disabling and destroying take it out, and destroying also destroys the
 * noted copies.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/internal/Pipeline.h"

namespace engine {

ENGINE_REGISTER(Renderer) {
    type.Field("sharedMaterials", &Renderer::sharedMaterials)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Tooltip("Orders renderers of one queue; higher draws on top");
}

Material* Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? defaultMaterial() : sharedMaterials.front().get();
}

void Renderer::set_sharedMaterial(Material* value) {
    if (sharedMaterials.empty())
        sharedMaterials.emplace_back(value);
    else
        sharedMaterials.front() = Ref(value);
}

Material* Renderer::material() {
    Material* shared = sharedMaterial();
    if (!shared) return nullptr;
    // Only an instance this renderer made is its own; one it was handed is
    // copied again, as the engine does.
    if (std::find(instances_.begin(), instances_.end(), shared) != instances_.end()) return shared;
    Material* copy = World::current().Create<Material>(*shared);
    // A copy stays noted after another material takes its slot, so putting it back later does not
    // copy it again.
    instances_.emplace_back(copy);
    set_sharedMaterial(copy);
    return copy;
}

std::vector<Material*> Renderer::materials() {
    // An empty list gets a copy of the default material as its first slot, so the loop below has
    // something to return.
    if (sharedMaterials.empty() && defaultMaterial()) material();
    std::vector<Material*> out;
    for (auto& slot : sharedMaterials) {
        Material* shared = slot.get();
        // Slots are taken one by one, so two slots naming one asset get two copies. A null slot
        // stays null, which keeps the result's indices equal to the slots'.
        if (shared && std::find(instances_.begin(), instances_.end(), shared) == instances_.end()) {
            Material* copy = World::current().Create<Material>(*shared);
            instances_.emplace_back(copy);
            slot = Ref(copy);
        }
        out.push_back(slot.get());
    }
    return out;
}

Matrix4x4 Renderer::localToWorldMatrix() const { return transform()->localToWorldMatrix(); }

Bounds Renderer::bounds() const {
    Bounds local = localBounds();
    Matrix4x4 m = localToWorldMatrix();
    // The box of the transformed box: each axis of the matrix widens it by
    // the extents' share along that axis.
    Vector3 center = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents, extents;
    // Absolute values keep a negative entry from shrinking the box: a quarter turn about z has the
    // rows (0, -1, 0) and (1, 0, 0), so extents (2, 1, 0) become (1, 2, 0).
    for (int row = 0; row < 3; ++row)
        extents[row] = std::abs(m(row, 0)) * e.x + std::abs(m(row, 1)) * e.y + std::abs(m(row, 2)) * e.z;
    Bounds world;
    world.center = center;
    world.extents = extents;
    return world;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& properties) { block_ = properties; }

bool Renderer::GetDrawSource(const Camera&, DrawSource&) { return false; }

void Renderer::OnEngineEnable() {
    detail::RendererAccess::Add(this);
    detail::EnsureRenderHooks();
}

void Renderer::OnEngineDisable() {
    detail::RendererAccess::Remove(this);
    visible_ = false;
}

void Renderer::OnEngineDestroy() {
    detail::RendererAccess::Remove(this);
    for (auto& own : instances_)
        if (own) Object::Destroy(own.get());
    instances_.clear();
}

}  // namespace engine
