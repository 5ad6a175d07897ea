// Lays text out in a rectangle as glyph quads: lines break at '\n' and, with
// wrapping, at the last space that fits (a word wider than the rectangle
// breaks between characters). Lines are lineHeight x lineSpacing apart; the
// block of lines is placed by the anchor's vertical part and each line by
// its horizontal part. With truncation, only the lines that fit wholly in the
// rectangle's height are kept. Pens start on whole pixels, so glyphs drawn
// one texel a pixel stay sharp.
#pragma once

#include <string_view>

#include "engine/core/Serializer.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Rect.h"

namespace engine {

class Font;
struct UIVertexList;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Color color = Color::white();
};

class TextGenerator {
public:
    // Appends the quads of `text` laid out in `rect`; returns the number of lines placed.
    static int Populate(Font& font, std::string_view text, const Rect& rect, const TextGenerationSettings& settings,
                        UIVertexList& out);
    // Width of one line of text without wrapping.
    static float LineWidth(Font& font, std::string_view text, int fontSize);
};

}  // namespace engine

ENGINE_ENUM(engine::TextAnchor, {"UpperLeft", int64_t(engine::TextAnchor::UpperLeft)},
            {"UpperCenter", int64_t(engine::TextAnchor::UpperCenter)},
            {"UpperRight", int64_t(engine::TextAnchor::UpperRight)},
            {"MiddleLeft", int64_t(engine::TextAnchor::MiddleLeft)},
            {"MiddleCenter", int64_t(engine::TextAnchor::MiddleCenter)},
            {"MiddleRight", int64_t(engine::TextAnchor::MiddleRight)},
            {"LowerLeft", int64_t(engine::TextAnchor::LowerLeft)},
            {"LowerCenter", int64_t(engine::TextAnchor::LowerCenter)},
            {"LowerRight", int64_t(engine::TextAnchor::LowerRight)})
ENGINE_ENUM(engine::HorizontalWrapMode, {"Wrap", int64_t(engine::HorizontalWrapMode::Wrap)},
            {"Overflow", int64_t(engine::HorizontalWrapMode::Overflow)})
ENGINE_ENUM(engine::VerticalWrapMode, {"Truncate", int64_t(engine::VerticalWrapMode::Truncate)},
            {"Overflow", int64_t(engine::VerticalWrapMode::Overflow)})
