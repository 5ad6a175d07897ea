// Drawing outside the cameras' own pass: choosing the render target, copying
// one texture into another through a material (image effects), and drawing
// a mesh at once with the material pass set by Material::SetPass.
//
// Engine rules kept here:
// - A null render texture is the screen. While a camera draws (and runs its
//   image effects), the screen means that camera's own target: its target
//   texture, or its pixel rectangle of the frame.
// - Blit sets the material's "_MainTex" to the source (a null source leaves
//   it as it is, for effects that generate their picture), draws a quad over
//   the whole destination with every pass of the material (or just `pass`),
//   and leaves the destination active. Without a material it copies.
// - DrawMeshNow draws into the active target with the current GL matrices
//   (the camera's while a camera draws; GL::LoadOrtho and friends change
//   them).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Material;
class Mesh;
class Texture;

// The colour or depth buffer of a render texture (null: of the screen).
struct RenderBuffer {
    Ref<RenderTexture> texture;
    bool depth = false;
};

class Graphics {
public:
    static void SetRenderTarget(RenderTexture* target);
    // Colour and depth come from one target here: the colour buffer's
    // texture decides (a depth buffer of another texture is an error, logged,
    // and the colour buffer's own depth is used).
    static void SetRenderTarget(const RenderBuffer& colorBuffer, const RenderBuffer& depthBuffer);
    static RenderBuffer activeColorBuffer();
    static RenderBuffer activeDepthBuffer();

    static void Blit(Texture* source, RenderTexture* destination);
    static void Blit(Texture* source, RenderTexture* destination, Material* material, int pass = -1);
    // To the screen (or the drawing camera's target).
    static void Blit(Texture* source, Material* material, int pass = -1);

    static void DrawMeshNow(Mesh* mesh, const Matrix4x4& matrix, int subMeshIndex = 0);
    static void DrawMeshNow(Mesh* mesh, const Vector3& position, const Quaternion& rotation, int subMeshIndex = 0);
};

}  // namespace engine
