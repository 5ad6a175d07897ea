/*
 * Hands a text component's fields to TextGenerator and supplies the font atlas its quads sample.
 * usedFont settles the font for measuring, texture and drawing alike, so the glyph coordinates and
 * the atlas come from the same font.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Text) {
    type.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Tooltip("None: the default font")
        .Field("fontSize", &Text::fontSize)
        .Tooltip("Pixels to the em")
        .Range(1, 300)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Tooltip("Wrap breaks lines at the rectangle's width")
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Tooltip("Truncate keeps only the lines that fit");
}

Font* Text::usedFont() const {
    Font* f = font.get();
    return f ? f : Font::GetDefault();
}

float Text::preferredWidth() const {
    Font* f = usedFont();
    // Measures the whole string as one line: neither '\n' nor the rectangle's width breaks it.
    // Without a font the width is 0.
    return f ? TextGenerator::LineWidth(*f, text, fontSize) : 0.0f;
}

Texture* Text::mainTexture() const {
    Font* f = usedFont();
    // The atlas is asked for by size, so a change of fontSize can change the texture as well as
    // the quads.
    Texture2D* atlas = f ? f->atlas(fontSize) : nullptr;
    return atlas ? static_cast<Texture*>(atlas) : Graphic::mainTexture();
}

void Text::Populate(UIVertexList& out, const Color& c) {
    Font* f = usedFont();
    if (!f || text.empty()) return;
    TextGenerationSettings s;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.anchor = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.color = c;
    // Uses the rectangle without laying it out, so the layout must have run before.
    TextGenerator::Populate(*f, text, rectTransform()->laidOutRect(), s, out);
}

}  // namespace engine
