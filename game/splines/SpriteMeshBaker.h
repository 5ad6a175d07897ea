// Turns its object's sprite, and the sprite of a first child named after the
// object plus a fixed suffix, into a mesh drawn by a mesh renderer when it
// starts, so that sprites can be drawn with the game's own shaders. Each
// vertex carries, in its second uv set, one random value per bake (x) and its
// height within the baked sprites from 0 at the bottom to 1 at the top (y).
#pragma once

#include <string_view>

#include "engine/render/Mesh.h"
#include "game/framework/Common.h"

namespace game {

class SpriteMeshBaker : public MonoBehaviour {
    ENGINE_OBJECT(SpriteMeshBaker, MonoBehaviour)
public:
    // The name ending of the child sprite that is merged into the mesh.
    static constexpr std::string_view kMergeSuffix = " (merge)";

    SpriteMeshBaker() = default;

    // Stops when the object's sprite renderer has no sprite.
    void Bake();
    // The random value of the world's last bake.
    static float LastRandomValue();

    engine::Mesh* Mesh() const { return mesh_.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    Ref<engine::Mesh> mesh_;
};

}  // namespace game
