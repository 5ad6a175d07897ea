/*
 * Turns a sprite, its tint and its flips into a four-vertex mesh and hands that out for drawing.
 * GetDrawSource compares the public fields with the copies taken at the last build and calls
 * Rebuild only when one differs, so an unchanged sprite reuses its mesh. The texture travels
 * beside the mesh, in a property block that Rebuild fills.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/internal/Pipeline.h"

namespace engine {

ENGINE_REGISTER(SpriteRenderer) {
    type.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

Material* SpriteRenderer::defaultMaterial() const { return detail::DefaultSpriteMaterial(); }

void SpriteRenderer::Rebuild() {
    // GetDrawSource has already turned away a null sprite, so s is used unchecked below.
    const engine::Sprite* s = sprite.get();
    if (!quad_) {
        quad_ = std::make_unique<Mesh>("Sprite");
        quad_->MarkDynamic();
    }
    builtSprite_ = s;
    builtColor_ = color;
    builtFlipX_ = flipX;
    builtFlipY_ = flipY;
    auto corners = s->vertices();
    auto uv = s->uv();
    // Mirroring is about the pivot, the object's origin.
    float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    Vector3 vertices[4];
    Color colors[4];
    for (int i = 0; i < 4; ++i) {
        // With flipX alone a corner at x 0.5 lands at -0.5, which also reverses the winding of
        // both triangles; flipping both axes restores it.
        vertices[i] = Vector3(corners[size_t(i)].x * sx, corners[size_t(i)].y * sy, 0.0f);
        colors[i] = color;
    }
    quad_->SetVertices(vertices);
    quad_->SetUVs(0, uv);
    quad_->SetColors(std::span<const Color>(colors));
    constexpr auto triangles = engine::Sprite::triangles();
    quad_->SetTriangles(triangles, 0);
    static const int mainTex = Shader::PropertyToID("_MainTex");
    builtin_.SetTexture(mainTex, s->texture());
}

bool SpriteRenderer::GetDrawSource(const Camera&, DrawSource& out) {
    const engine::Sprite* s = sprite.get();
    if (!s || !s->texture()) return false;
    // Exactly: a slow fade changes the colour by less than Color's == sees.
    bool sameColor =
        color.r == builtColor_.r && color.g == builtColor_.g && color.b == builtColor_.b && color.a == builtColor_.a;
    // builtSprite_ starts null and s is not null here, so the first call builds and quad_ exists
    // below.
    if (s != builtSprite_ || !sameColor || flipX != builtFlipX_ || flipY != builtFlipY_) Rebuild();
    out.mesh = quad_.get();
    out.localToWorld = transform()->localToWorldMatrix();
    out.builtin = &builtin_;
    return true;
}

Bounds SpriteRenderer::localBounds() const {
    const engine::Sprite* s = sprite.get();
    return s ? s->bounds() : Bounds();
}

}  // namespace engine
