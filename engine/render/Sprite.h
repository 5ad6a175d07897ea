// A rectangle of a texture drawn as a quad: its pivot (the point at the
// object's origin) and how many texture pixels make one world unit. A PNG
// named where a sprite is expected is a sprite of the whole texture, pivot at
// its centre, 100 pixels per unit.
#pragma once

#include <array>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector4.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Object {
    ENGINE_OBJECT(Sprite, Object)
public:
    Sprite() = default;

    // Made in the current world, which owns it. `rect` is in texture pixels;
    // `pivot` is normalised to the rect ((0.5, 0.5) is its centre). `border`
    // (left, bottom, right, top pixels) is kept for sliced drawing.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit = 100.0f,
                          const Vector4& border = {});
    // The whole texture, pivot at its centre, 100 pixels per unit.
    static Sprite* Create(Texture2D* texture);

    Texture2D* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    const Rect& textureRect() const { return rect_; }
    // In pixels from the rect's lower left corner, as the engine gives it.
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    Vector2 normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const Vector4& border() const { return border_; }
    // In local units around the pivot; z is empty.
    Bounds bounds() const;

    // The quad: corners in local units (lower left, lower right, upper left,
    // upper right), their texture coordinates, and two triangles.
    std::array<Vector2, 4> vertices() const;
    std::array<Vector2, 4> uv() const;
    static constexpr std::array<int, 6> triangles() { return {0, 2, 1, 2, 3, 1}; }

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
};

}  // namespace engine
