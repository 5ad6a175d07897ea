/*
 * Turns a sprite and a colour into quads in the rectangle's local coordinates. Populate takes the
 * rectangle from the last layout and picks a path: a plain coloured quad without a textured
 * sprite, PopulateSliced for a sliced sprite with a border, otherwise one quad that may be fitted
 * to the sprite's shape. Both sprite paths take their texture coordinates from SpriteUv, so they
 * address the texture that mainTexture returns under the same test.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Image) {
    type.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Tooltip("Simple stretches the sprite; Sliced keeps its border at its size")
        .Field("preserveAspect", &Image::preserveAspect)
        .Tooltip("Simple: fit the sprite inside the rectangle, centred")
        .Field("fillCenter", &Image::fillCenter)
        .Tooltip("Sliced: draw the middle");
}

namespace {

// Where the sprite's rectangle lies in its texture, normalised.
void SpriteUv(const Sprite& s, Vector2& min, Vector2& max) {
    const Rect& r = s.textureRect();
    // A texture side of 0 counts as 1, so the divisions below stay finite.
    float w = float(std::max(s.texture()->width(), 1)), h = float(std::max(s.texture()->height(), 1));
    min = Vector2(r.xMin() / w, r.yMin() / h);
    max = Vector2(r.xMax() / w, r.yMax() / h);
}

}  // namespace

bool Image::hasBorder() const {
    const Sprite* s = sprite.get();
    return s && s->border().sqrMagnitude() > 0.0f;
}

Texture* Image::mainTexture() const {
    const Sprite* s = sprite.get();
    return s && s->texture() ? s->texture() : Graphic::mainTexture();
}

void Image::Populate(UIVertexList& out, const Color& c) {
    Rect r = rectTransform()->laidOutRect();
    const Sprite* s = sprite.get();
    if (!s || !s->texture()) {
        out.AddQuad(r.min(), r.max(), Vector2(0, 0), Vector2(1, 1), c);
        return;
    }
    // A sliced sprite whose border is all zero falls through to the simple path, where
    // preserveAspect applies to it too.
    if (type == Type::Sliced && hasBorder()) {
        PopulateSliced(out, r, c);
        return;
    }
    Vector2 uvMin, uvMax;
    SpriteUv(*s, uvMin, uvMax);
    Vector2 min = r.min(), max = r.max();
    if (preserveAspect && s->rect().height > 0.0f && r.height > 0.0f) {
        float spriteAspect = s->rect().width / s->rect().height;
        float rectAspect = r.width / r.height;
        Vector2 center = r.center();
        // The sprite fills the side that limits it. A 200 x 100 sprite in a 100 x 100 rectangle
        // has aspect 2 against 1, so it becomes 100 x 50.
        Vector2 size = spriteAspect > rectAspect ? Vector2(r.width, r.width / spriteAspect)
                                                 : Vector2(r.height * spriteAspect, r.height);
        min = center - size * 0.5f;
        max = center + size * 0.5f;
    }
    out.AddQuad(min, max, uvMin, uvMax, c);
}

void Image::PopulateSliced(UIVertexList& out, const Rect& r, const Color& c) const {
    // Populate has already checked that the sprite and its texture exist; nothing here tests them
    // again.
    const Sprite& s = *sprite;
    Vector2 uvMin, uvMax;
    SpriteUv(s, uvMin, uvMax);
    Vector4 b = s.border();  // left, bottom, right, top, sprite pixels
    float w = float(std::max(s.texture()->width(), 1)), h = float(std::max(s.texture()->height(), 1));
    float toCanvas = 100.0f / std::max(s.pixelsPerUnit(), 1e-5f);
    Vector4 edge(b.x * toCanvas, b.y * toCanvas, b.z * toCanvas, b.w * toCanvas);
    // Borders that do not fit shrink in proportion, as the engine does.
    float fitX = edge.x + edge.z > r.width && edge.x + edge.z > 0.0f ? r.width / (edge.x + edge.z) : 1.0f;
    float fitY = edge.y + edge.w > r.height && edge.y + edge.w > 0.0f ? r.height / (edge.y + edge.w) : 1.0f;
    // Each axis shrinks by its own factor. Left 30 and right 10 in a width of 20 give fitX 0.5, so
    // the edges become 15 and 5 and meet with no middle column.
    edge.x *= fitX;
    edge.z *= fitX;
    edge.y *= fitY;
    edge.w *= fitY;
    const float xs[4] = {r.xMin(), r.xMin() + edge.x, r.xMax() - edge.z, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + edge.y, r.yMax() - edge.w, r.yMax()};
    // The texture is cut at the unshrunk border, so a border squeezed on the canvas still shows
    // all of its pixels.
    const float us[4] = {uvMin.x, uvMin.x + b.x / w, uvMax.x - b.z / w, uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + b.y / h, uvMax.y - b.w / h, uvMax.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            // Skips cells without extent: a side with no border, or a middle closed up by edges
            // that meet.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            out.AddQuad(Vector2(xs[col], ys[row]), Vector2(xs[col + 1], ys[row + 1]), Vector2(us[col], vs[row]),
                        Vector2(us[col + 1], vs[row + 1]), c);
        }
}

}  // namespace engine
