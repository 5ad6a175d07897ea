// Base of what a canvas draws: a colour, whether pointers find it, and the
// mesh of its rectangle (built by the subclass, in local pixels around the
// pivot). A colour fade (Button tints) multiplies the colour over unscaled
// time without touching it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Canvas;
class Mesh;
class RectTransform;
class Texture;

// The geometry a graphic builds: quads of (position, uv, colour) corners.
struct UIVertexList {
    std::vector<Vector3> positions;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<int> indices;

    void Clear();
    // Corners lower left, upper left, upper right, lower right.
    void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                 const Color& color);
    // Exactly equal: a slow fade changes colours by less than Color's == sees.
    bool SameAs(const UIVertexList& other) const;
};

class Graphic : public Behaviour {
    ENGINE_OBJECT(Graphic, Behaviour)
public:
    Graphic();
    ~Graphic() override;

    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    Canvas* canvas() const;

    // Fades the tint towards `target` (rgb, and alpha when useAlpha) over
    // `duration` seconds of unscaled time (game time unless ignoreTimeScale);
    // 0 sets it at once.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    // The tint now.
    Color tint() const;

    // The texture the mesh samples; white when none.
    virtual Texture* mainTexture() const;
    // Builds the geometry for the current rectangle, colour `c` on each corner.
    virtual void Populate(UIVertexList& out, const Color& c) = 0;

    // For the canvas renderer: the mesh for this frame, with `alpha` from the
    // groups above; re-sent only when it changed. Null when it is empty.
    Mesh* PrepareMesh(float alpha);

private:
    Color fadeFrom_ = Color::white();
    Color fadeTo_ = Color::white();
    double fadeStart_ = 0.0;
    float fadeDuration_ = 0.0f;
    bool fadeUnscaled_ = true;

    UIVertexList built_;
    UIVertexList scratch_;
    std::unique_ptr<Mesh> mesh_;
};

}  // namespace engine
