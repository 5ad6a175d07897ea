/*
 * Lays out UTF-8 text as glyph quads in three passes. Populate decodes the text and splits it into
 * Line ranges, with Wrap breaking the long ones; it then drops the lines that do not fit, and
 * finally walks a pen along each remaining line. Advance is the shared measure for wrapping,
 * alignment and pen movement.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

struct Line {
    size_t begin, end;  // into the code points
    float width;
};

// Includes the kerning towards the next code point, so a width depends on neighbours as well as
// glyphs. A code point the font has no information for adds no advance of its own.
float Advance(Font& font, const std::vector<uint32_t>& cps, size_t i, int size) {
    CharacterInfo info;
    float a = font.GetCharacterInfo(cps[i], info, size) ? info.advance : 0.0f;
    if (i + 1 < cps.size()) a += font.GetKerning(cps[i], cps[i + 1], size);
    return a;
}

float Width(Font& font, const std::vector<uint32_t>& cps, size_t begin, size_t end, int size) {
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) w += Advance(font, cps, i, size);
    return w;
}

// Breaks [begin, end) (no '\n' inside) into lines no wider than `maxWidth`.
void Wrap(Font& font, const std::vector<uint32_t>& cps, size_t begin, size_t end, int size, float maxWidth,
          std::vector<Line>& lines) {
    while (true) {
        float width = 0.0f;
        size_t i = begin;
        // `end` stands for no space found yet.
        size_t lastSpace = end;
        for (; i < end; ++i) {
            float a = Advance(font, cps, i, size);
            // A space never overflows, so spaces may run past the edge. Requiring i > begin keeps
            // at least one character on a line, so a width narrower than a glyph still makes
            // progress.
            if (cps[i] == ' ')
                lastSpace = i;
            else if (width + a > maxWidth && i > begin)
                break;
            width += a;
        }
        if (i >= end) {
            lines.push_back({begin, end, Width(font, cps, begin, end, size)});
            return;
        }
        // Break at the last space before the overflow, else between characters.
        size_t cut = lastSpace != end && lastSpace > begin ? lastSpace : i;
        // With advances of 10 and a width of 35, "aa bb" overflows at index 3 and is cut at the
        // space, index 2. The lines become [0, 2) and [3, 5), the space belonging to neither.
        size_t trimmed = cut;
        while (trimmed > begin && cps[trimmed - 1] == ' ') --trimmed;
        // Measured again without the trailing spaces, which would otherwise shift centred and
        // right-aligned lines.
        lines.push_back({begin, trimmed, Width(font, cps, begin, trimmed, size)});
        begin = cut;
        while (begin < end && cps[begin] == ' ') ++begin;
        if (begin >= end) return;
    }
}

}  // namespace

float TextGenerator::LineWidth(Font& font, std::string_view text, int fontSize) {
    // The glyphs are requested before their information is read by Width.
    font.RequestCharactersInTexture(text, fontSize);
    auto cps = DecodeUtf8(text);
    return Width(font, cps, 0, cps.size(), fontSize);
}

int TextGenerator::Populate(Font& font, std::string_view text, const Rect& rect, const TextGenerationSettings& s,
                            UIVertexList& out) {
    const int size = std::max(s.fontSize, 1);
    font.RequestCharactersInTexture(text, size);
    auto cps = DecodeUtf8(text);

    std::vector<Line> lines;
    size_t start = 0;
    // The extra step at cps.size() closes the last line. "a\n" thus gives two lines, the second
    // empty but still taking up height.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != '\n') continue;
        if (s.horizontalOverflow == HorizontalWrapMode::Wrap && i > start)
            Wrap(font, cps, start, i, size, rect.width, lines);
        else
            lines.push_back({start, i, Width(font, cps, start, i, size)});
        start = i + 1;
    }

    const float lineHeight = font.lineHeight(size) * s.lineSpacing;
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        // The small tolerance keeps a line that fits exactly when the division comes out just
        // below a whole number, as 2.99999 for 3. A line height of zero or less keeps no lines.
        size_t fit = lineHeight > 0.0f ? size_t(std::max(std::floor(rect.height / lineHeight + 1e-4f), 0.0f)) : 0;
        if (lines.size() > fit) lines.resize(fit);
    }
    if (lines.empty()) return 0;

    const int anchor = int(s.anchor);
    // The anchors are numbered in rows of three: MiddleRight, 5, gives vertical 1 and horizontal
    // 2.
    const int vertical = anchor / 3, horizontal = anchor % 3;
    // Counts only the lines kept, so truncated text is aligned by what is drawn.
    const float blockHeight = lineHeight * float(lines.size());
    float top = vertical == 0   ? rect.yMax()
                : vertical == 1 ? rect.center().y + blockHeight * 0.5f
                                : rect.yMin() + blockHeight;
    // The first line's extra spacing goes below it, as the lines between.
    const float ascent = font.ascent(size);
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        // Y grows upwards, so later lines subtract. Top 50, ascent 12 and line height 20 put the
        // baselines at 38 and 18.
        float baseline = std::round(top - ascent - lineHeight * float(n));
        float x = horizontal == 0   ? rect.xMin()
                  : horizontal == 1 ? rect.center().x - line.width * 0.5f
                                    : rect.xMax() - line.width;
        x = std::round(x);
        for (size_t i = line.begin; i < line.end; ++i) {
            CharacterInfo info;
            if (!font.GetCharacterInfo(cps[i], info, size)) continue;
            // A glyph without an area in the atlas adds no quad, but the pen still moves past it.
            if (info.uv.width > 0.0f)
                out.AddQuad(Vector2(x + info.minX, baseline + info.minY), Vector2(x + info.maxX, baseline + info.maxY),
                            info.uv.min(), info.uv.max(), s.color);
            x += Advance(font, cps, i, size);
        }
    }
    return int(lines.size());
}

}  // namespace engine
