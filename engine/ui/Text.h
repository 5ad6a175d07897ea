// Text drawn in its rectangle with a TrueType font (the default font when
// none is set); see TextGenerator for the layout rules.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

class Text : public Graphic {
    ENGINE_OBJECT(Text, Graphic)
public:
    std::string text;
    Ref<Font> font;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // The font drawn with: `font`, else the default.
    Font* usedFont() const;
    // Width of the text on one line.
    float preferredWidth() const;

    Texture* mainTexture() const override;
    void Populate(UIVertexList& out, const Color& c) override;
};

}  // namespace engine
