/*
 * Checks the default font's metrics, where a glyph's ink lands on screen, how lines are broken and
 * aligned, and what happens to bad font data and malformed UTF-8. The glyph test renders through a
 * canvas and compares pixels with a box derived from the font's metrics. The layout tests skip
 * drawing and call TextGenerator directly, reading its line count and vertex positions; their
 * rectangles or expected positions are measured from the font rather than written down as numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Assets.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {

const Color kInk = Color::white();

// The text is white on black, so one channel is enough; above half counts as ink and faint edge
// pixels do not.
bool Lit(Color32 c) { return c.r > 128; }

// One glyph drawn white on black in the upper left corner of a text box that
// covers the screen; where its box must lie follows from the font's metrics.
class TextTest : public ui_testing::UITest {
protected:
    struct Box {
        int minX, minY, maxX, maxY;  // pixels, max exclusive
    };

    Box DrawGlyph(uint32_t glyph, int size) {
        MakeCamera();
        Canvas* canvas = MakeCanvas();
        auto* text = MakeRect(canvas, "Text", {0, 0}, {float(kWidth), float(kHeight)})->AddComponent<Text>();
        // One byte is one character for ASCII alone, so the glyph must be below 128.
        text->text = std::string(1, char(glyph));
        text->fontSize = size;
        text->color = kInk;
        World::current().Step(1.0f / 60.0f);
        Font* font = text->usedFont();
        CharacterInfo info;
        // EXPECT and not ASSERT, which returns without a value and so needs a void function.
        EXPECT_TRUE(font->GetCharacterInfo(glyph, info, size));
        // The pen starts at the left edge, the baseline an ascent below the top.
        int baseline = int(std::round(float(kHeight) - font->ascent(size)));
        return {int(info.minX), baseline + int(info.minY), int(info.maxX), baseline + int(info.maxY)};
    }
};

TEST_F(TextTest, TheDefaultFontShipsWithTheContent) {
    Font* font = Font::GetDefault();
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->HasCharacter('A'));
    EXPECT_GT(font->lineHeight(20), font->ascent(20));
    // Descent is measured upwards from the baseline, so it is negative.
    EXPECT_LT(font->descent(20), 0.0f);
}

TEST_F(TextTest, AGlyphFillsItsBoxAndNothingOutsideIt) {
    struct Case {
        const char* name;
        uint32_t glyph;
        int size;
        // Points inside the box, as fractions of it, that are ink or paper.
        std::vector<Vector2> ink, paper;
    } cases[] = {
        {"L: stem and foot, open upper right",
         'L',
         32,
         {{0.1f, 0.5f}, {0.1f, 0.95f}, {0.9f, 0.05f}},
         {{0.8f, 0.8f}, {0.6f, 0.5f}}},
        {"T: bar and stem, open lower corners",
         'T',
         32,
         {{0.1f, 0.95f}, {0.9f, 0.95f}, {0.5f, 0.1f}},
         {{0.1f, 0.1f}, {0.9f, 0.1f}}},
        {"I at a small size: one stem", 'I', 16, {{0.5f, 0.2f}, {0.5f, 0.8f}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        Box box = DrawGlyph(c.glyph, c.size);
        ASSERT_GT(box.maxX - box.minX, 1);
        ASSERT_GT(box.maxY - box.minY, 4);
        std::vector<Color32> pixels;
        ASSERT_TRUE(RenderDevice::ReadPixels(0, 0, kWidth, kHeight, pixels));
        int lit = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (!Lit(pixels[size_t(y * kWidth + x)])) continue;
                ++lit;
                EXPECT_TRUE(x >= box.minX && x < box.maxX && y >= box.minY && y < box.maxY)
                    << "ink at (" << x << ", " << y << ")";
            }
        // Keeps a blank screen from passing the loop above.
        EXPECT_GT(lit, 4);
        // Turns a fraction of the box into a pixel, counted from its lower left. Fractions below 1
        // stay inside: in a box 16 wide, 0.9 gives int(14.4) = 14.
        auto at = [&](Vector2 f) {
            return Pixel(box.minX + int(f.x * float(box.maxX - box.minX)),
                         box.minY + int(f.y * float(box.maxY - box.minY)));
        };
        for (Vector2 f : c.ink) EXPECT_TRUE(Lit(at(f))) << "paper at " << f.x << ", " << f.y;
        for (Vector2 f : c.paper) EXPECT_FALSE(Lit(at(f))) << "ink at " << f.x << ", " << f.y;
    }
}

TEST_F(TextTest, LinesWrapAtTheWidthAndTruncateAtTheHeight) {
    Font* font = Font::GetDefault();
    ASSERT_NE(font, nullptr);
    const int size = 12;
    float line = font->lineHeight(size);
    // The width holds two of the short words, so six of them give three lines; a height of 2.5
    // lines keeps two whole ones when truncating.
    struct Case {
        const char* name;
        const char* text;
        HorizontalWrapMode wrap;
        VerticalWrapMode vertical;
        float heightInLines;
        int expectedLines;
    } cases[] = {
        {"one short line", "ab", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 3, 1},
        {"explicit breaks", "a\nb\nc", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 3, 3},
        {"words wrap", "aa bb cc dd ee ff", HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, 1, 3},
        {"no wrap on overflow", "aa bb cc dd ee ff", HorizontalWrapMode::Overflow, VerticalWrapMode::Overflow, 1, 1},
        {"truncated to what fits", "a\nb\nc\nd", HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, 2.5f, 2},
    };
    float wide = TextGenerator::LineWidth(*font, "aa bb", size);
    for (const Case& c : cases) {
        // Rounded up with a pixel to spare, so that "aa bb" still fits on one line in spite of
        // rounding.
        Rect rect(0, 0, std::ceil(wide) + 1.0f, line * c.heightInLines);
        TextGenerationSettings s;
        s.fontSize = size;
        s.horizontalOverflow = c.wrap;
        s.verticalOverflow = c.vertical;
        UIVertexList out;
        int lines = TextGenerator::Populate(*font, c.text, rect, s, out);
        EXPECT_EQ(lines, c.expectedLines) << c.name;
    }
    // A word wider than the rectangle breaks between characters, each line fitting.
    Rect narrow(0, 0, std::ceil(wide) + 1.0f, line);
    TextGenerationSettings s;
    s.fontSize = size;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    UIVertexList out;
    // How many characters fit depends on the font, so the test asks for two lines or more and then
    // checks the right edge.
    EXPECT_GE(TextGenerator::Populate(*font, "abcdefghijklmnop", narrow, s, out), 2);
    for (const Vector3& p : out.positions) EXPECT_LE(p.x, narrow.xMax() + 1.0f);
}

TEST_F(TextTest, AlignmentPlacesTheLineInItsRectangle) {
    Font* font = Font::GetDefault();
    ASSERT_NE(font, nullptr);
    const int size = 12;
    Rect rect(0, 0, 60, 40);
    float width = TextGenerator::LineWidth(*font, "H", size);
    struct Case {
        TextAnchor anchor;
        float left;  // expected pen start
    } cases[] = {
        {TextAnchor::UpperLeft, 0}, {TextAnchor::MiddleCenter, 30 - width / 2}, {TextAnchor::LowerRight, 60 - width}};
    CharacterInfo info;
    for (const Case& c : cases) {
        TextGenerationSettings s;
        s.fontSize = size;
        s.anchor = c.anchor;
        UIVertexList out;
        ASSERT_EQ(TextGenerator::Populate(*font, "H", rect, s, out), 1);
        ASSERT_TRUE(font->GetCharacterInfo('H', info, size));
        // The first vertex is the glyph's lower left corner; taking off the glyph's own offset
        // gives the pen's start. Half a pixel is allowed for rounding.
        EXPECT_NEAR(out.positions[0].x - info.minX, c.left, 0.51f) << int(c.anchor);
        float bottom = out.positions[0].y - info.minY;  // the baseline
        // Relies on the anchors being numbered row by row, three to a row, from the upper left:
        // upper 0, middle 1, lower 2.
        int vertical = int(c.anchor) / 3;
        // The baseline lies an ascent below the top of the line, which is at 40 for the upper row,
        // half a line above 20 for the middle and one line height above 0 for the lower.
        float expected = vertical == 0   ? 40 - font->ascent(size)
                         : vertical == 1 ? 20 + font->lineHeight(size) / 2 - font->ascent(size)
                                         : font->lineHeight(size) - font->ascent(size);
        EXPECT_NEAR(bottom, expected, 0.51f) << int(c.anchor);
    }
}

TEST_F(TextTest, AFileThatIsNoFontIsRefused) {
    Font font;
    std::string error;
    EXPECT_FALSE(font.LoadFromMemory({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(font.HasCharacter('A'));
}

TEST(Utf8, MalformedBytesReadAsReplacementCharacters) {
    // E2 82 AC decodes to 2 * 4096 + 2 * 64 + 44 = 0x20AC; cut after two bytes, each leftover byte
    // gives its own U+FFFD. The last literal is split because an "a" right after \x80 would be
    // read as another hex digit.
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"ascii", "ab", {'a', 'b'}},
        {"two-byte", "\xC3\xA9", {0xE9}},
        {"three-byte", "\xE2\x82\xAC", {0x20AC}},
        {"cut short", "\xE2\x82", {0xFFFD, 0xFFFD}},
        {"stray continuation",
         "\x80"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.name;
}

}  // namespace
