/*
 * Makes sprites from a rectangle of a texture and derives the quad to draw. vertices() gives its
 * corners around the pivot and uv() the matching texture coordinates, in the same order, so equal
 * indices belong together. bounds() relies on that order too, taking corners 0 and 3 as minimum
 * and maximum.
 */
#include "engine/render/Sprite.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER(Sprite) { type.Property("pixelsPerUnit", &Sprite::pixelsPerUnit).Property("rect", &Sprite::rect); }

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                       const Vector4& border) {
    auto* s = World::current().Create<Sprite>();
    s->texture_ = Ref(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Zero, negative and NaN values become 100, so vertices() never divides by zero.
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->border_ = border;
    if (texture) s->set_name(texture->name());
    return s;
}

Sprite* Sprite::Create(Texture2D* texture) {
    Rect whole(0.0f, 0.0f, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f);
    return Create(texture, whole, {0.5f, 0.5f});
}

Bounds Sprite::bounds() const {
    auto v = vertices();
    Bounds b;
    b.SetMinMax(Vector3(v[0].x, v[0].y, 0.0f), Vector3(v[3].x, v[3].y, 0.0f));
    return b;
}

std::array<Vector2, 4> Sprite::vertices() const {
    float w = rect_.width / pixelsPerUnit_, h = rect_.height / pixelsPerUnit_;
    // A 100 by 50 rect at 100 pixels per unit with pivot (0.5, 0.5) spans -0.5 to 0.5 by -0.25 to
    // 0.25.
    float x0 = -pivot_.x * w, y0 = -pivot_.y * h;
    return {Vector2(x0, y0), Vector2(x0 + w, y0), Vector2(x0, y0 + h), Vector2(x0 + w, y0 + h)};
}

std::array<Vector2, 4> Sprite::uv() const {
    const Texture2D* t = texture_.get();
    float tw = t ? float(t->width()) : 1.0f, th = t ? float(t->height()) : 1.0f;
    float u0 = rect_.xMin() / tw, u1 = rect_.xMax() / tw, v0 = rect_.yMin() / th, v1 = rect_.yMax() / th;
    return {Vector2(u0, v0), Vector2(u1, v0), Vector2(u0, v1), Vector2(u1, v1)};
}

}  // namespace engine
