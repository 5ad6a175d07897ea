// Private to engine/render: one mesh drawn with a material, and clearing,
// into whatever target is bound. Cameras, gizmos, blits and immediate draws
// use it.
#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"

namespace engine {
class Material;
class MaterialPropertyBlock;
class Mesh;
class Shader;
}  // namespace engine

namespace engine::detail {

struct DrawCall {
    Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    Matrix4x4 localToWorld = Matrix4x4::identity();
    // Looked up first, then builtin, then the material, then the globals.
    const MaterialPropertyBlock* block = nullptr;
    const MaterialPropertyBlock* builtin = nullptr;
    // -1 draws every pass.
    int pass = -1;
    // Drawn with this shader instead of the material's (a replacement
    // shader), still with the material's values.
    const Shader* shader = nullptr;
};

// Sends the mesh's changes and draws; nothing without a device.
void Draw(const DrawCall& call);

void Clear(bool color, bool depth, const Color& background, float depthValue = 1.0f);

// The material pass Material::SetPass chose, for Graphics::DrawMeshNow.
void SetCurrentPass(const Material* material, int pass);
// False when no pass was set (or its material is gone).
bool CurrentPass(const Material*& material, int& pass);

}  // namespace engine::detail
