// A TrueType font, rasterised on demand: each pixel size has its own glyph
// atlas (white, with coverage in alpha) that grows a glyph at a time as text
// asks for characters. Fonts load from `*.ttf` files; a UI text without a font
// draws with the default one, fonts/DejaVuSans.ttf of the content root.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

// One character of one size: its box relative to the pen on the baseline
// (y up, pixels), where the pen moves on, and where it lies in the atlas.
struct CharacterInfo {
    uint32_t index = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    float advance = 0;
    Rect uv;  // normalised; empty for a blank glyph
};

class Font : public Object {
    ENGINE_OBJECT(Font, Object)
public:
    static constexpr const char* kDefaultPath = "fonts/DejaVuSans.ttf";

    Font();
    ~Font() override;

    // Reads TrueType data; false with `error` set for data that is no font.
    bool LoadFromMemory(std::vector<uint8_t> data, std::string& error);
    // The font at kDefaultPath (loaded once per world); null when the content
    // root lacks it, which is logged once per world.
    static Font* GetDefault();

    bool HasCharacter(uint32_t codepoint) const;
    // Rasterises what is missing of `text` at `size` pixels into that size's atlas.
    void RequestCharactersInTexture(std::string_view text, int size);
    // False for a character the font does not have (or not yet requested).
    bool GetCharacterInfo(uint32_t codepoint, CharacterInfo& info, int size);
    // Extra advance between two characters at `size`.
    float GetKerning(uint32_t left, uint32_t right, int size) const;
    // Baseline to top (positive), to bottom (negative), and line to line, at `size`.
    float ascent(int size) const;
    float descent(int size) const;
    float lineHeight(int size) const;

    // The atlas of one size; null until a character of that size is requested.
    Texture2D* atlas(int size) const;

private:
    struct Face;
    Face& FaceOf(int size);
    float Scale(int size) const;

    std::vector<uint8_t> data_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::unordered_map<int, std::unique_ptr<Face>> faces_;
};

// Decodes UTF-8; a malformed byte reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
