// A sprite (or, without one, plain colour) filling its rectangle.
// Simple stretches the sprite over the rectangle (or, with preserveAspect,
// fits it inside, centred). Sliced keeps the sprite's border (left, bottom,
// right, top pixels) at its size in the corners and edges and stretches the
// middle, the borders shrinking together when the rectangle is smaller than
// they are; fillCenter off leaves the middle empty. A sprite of p pixels per
// unit has borders of 100 / p canvas pixels per sprite pixel.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Serializer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    ENGINE_OBJECT(Image, Graphic)
public:
    enum class Type { Simple = 0, Sliced = 1 };

    Ref<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;

    bool hasBorder() const;
    Texture* mainTexture() const override;
    void Populate(UIVertexList& out, const Color& c) override;

private:
    void PopulateSliced(UIVertexList& out, const Rect& r, const Color& c) const;
};

}  // namespace engine

ENGINE_ENUM(engine::Image::Type, {"Simple", int64_t(engine::Image::Type::Simple)},
            {"Sliced", int64_t(engine::Image::Type::Sliced)})
