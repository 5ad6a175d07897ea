// Draws its game object with materials. `sharedMaterial` is the material
// asset many renderers may share; `material()` gives this renderer its own
// copy on first access (and from then on shares that copy), so changing it
// leaves the asset alone.
//
// Cameras draw the enabled renderers on the layers of their culling mask
// whose bounds they see: by render queue, then sortingOrder, then distance
// (opaque queues near to far, transparent ones far to near). Sub-mesh i draws
// with material i; materials beyond the sub-meshes draw the last sub-mesh
// again. A renderer without materials draws with its default material, or
// the error shader.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Camera;
class Mesh;

namespace detail {
struct RendererAccess;
}

class Renderer : public Behaviour {
    ENGINE_OBJECT(Renderer, Behaviour)
public:
    Renderer() = default;

    // The first material; without any, the renderer's default (null for
    // most, the shared "Sprites/Default" material for sprites).
    Material* sharedMaterial() const;
    void set_sharedMaterial(Material* value);

    // The renderer's own instance of the first material, made on first access
    // (null while there is no material). The instance is destroyed with the
    // renderer.
    Material* material();
    void set_material(Material* value) { set_sharedMaterial(value); }
    // Instances of every material, as material() makes the first.
    std::vector<Material*> materials();

    std::vector<Ref<Material>> sharedMaterials;
    // Orders renderers of one queue; higher draws later (on top).
    int sortingOrder = 0;

    // In world space.
    Bounds bounds() const;
    // Seen by some camera in the last frame drawn.
    bool isVisible() const { return visible_; }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // Values that override the materials' for this renderer only; an empty
    // block removes the override.
    void SetPropertyBlock(const MaterialPropertyBlock& properties);
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // What a camera draws of this renderer, for engine/render.
    struct DrawSource {
        Mesh* mesh = nullptr;
        Matrix4x4 localToWorld = Matrix4x4::identity();
        // Values the renderer itself supplies (a sprite's texture).
        const MaterialPropertyBlock* builtin = nullptr;
    };
    // False when there is nothing to draw for this camera.
    virtual bool GetDrawSource(const Camera& camera, DrawSource& out);
    // The drawn geometry's bounds, in its own space.
    virtual Bounds localBounds() const { return {}; }
    // What the renderer draws with while it has no materials; null draws the
    // error shader.
    virtual Material* defaultMaterial() const { return nullptr; }
    const MaterialPropertyBlock* propertyBlock() const { return block_.isEmpty() ? nullptr : &block_; }

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;

private:
    friend struct detail::RendererAccess;

    std::vector<Ref<Material>> instances_;
    MaterialPropertyBlock block_;
    bool visible_ = false;
    bool seen_ = false;
    // Its place among the renderers of the world it went live in.
    int liveIndex_ = -1;
};

}  // namespace engine
