/*
 * Turns TrueType data into glyph atlases, one per pixel size, and answers metric queries scaled
 * from font units. Text first goes through RequestCharactersInTexture, which rasterises missing
 * glyphs into the size's Face and uploads its texture; GetCharacterInfo and atlas then only look
 * up what is there. Sizes below 1 count as 1 throughout, so requests and lookups meet at the same
 * Face. Without loaded data requests do nothing and metrics are 0.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"

namespace engine {

ENGINE_REGISTER(Font) {}

namespace {

constexpr int kAtlasWidth = 512;
constexpr int kFirstAtlasHeight = 128;
// Between glyphs, so that bilinear sampling never reaches a neighbour.
constexpr int kPadding = 1;

Object* LoadFont(const std::filesystem::path& file, std::string& error) {
    auto bytes = ReadTextFile(file.string(), &error);
    if (!bytes) return nullptr;
    auto* font = World::current().Create<Font>();
    // A font that fails to parse is destroyed at once, so no empty Font object stays behind in the
    // world.
    if (!font->LoadFromMemory(std::vector<uint8_t>(bytes->begin(), bytes->end()), error)) {
        Object::DestroyImmediate(font);
        return nullptr;
    }
    std::string name = file.filename().string();
    // Drops the four characters of the extension: "DejaVuSans.ttf" is named "DejaVuSans".
    font->set_name(name.ends_with(".ttf") ? name.substr(0, name.size() - 4) : name);
    return font;
}

// The initialiser runs for its side effect, registering the loader during static initialisation;
// the value itself is never read.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(".ttf", LoadFont);
    return true;
}();

}  // namespace

struct Font::Info {
    stbtt_fontinfo font{};
    int ascent = 0, descent = 0, lineGap = 0;
};

// The atlas of one pixel size: a CPU copy of the pixels, the glyphs placed in it, and the texture
// they are uploaded to. Glyphs are packed in rows from the bottom, with the pen at the next free
// spot.
struct Font::Face {
    struct Glyph {
        CharacterInfo info;
        int x = 0, y = 0, width = 0, height = 0;  // atlas pixels
    };
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::vector<Color32> pixels;
    int height = kFirstAtlasHeight;
    int penX = 0, penY = 0, rowHeight = 0;
    // Set when `pixels` holds something the texture has not received yet.
    bool dirty = false;
    std::unique_ptr<Texture2D> texture;

    // Transparent white: rasterising writes only alpha, so filtering at a glyph's edge blends
    // coverage and never darkens the colour.
    Face() : pixels(size_t(kAtlasWidth) * size_t(kFirstAtlasHeight), Color32(255, 255, 255, 0)) {}

    // A free spot of w x h pixels, growing the atlas upwards when full; row 0
    // is the bottom, so growing keeps every glyph where it is.
    void Place(int w, int h, int& x, int& y) {
        // Starts a new row when the glyph and its padding no longer fit: at penX 500 a 12 pixel
        // glyph needs 513 of 512 columns. The row moves up by the tallest glyph of the one it
        // closes.
        if (penX + w + kPadding > kAtlasWidth) {
            penX = 0;
            penY += rowHeight + kPadding;
            rowHeight = 0;
        }
        // Doubles until the glyph fits, so a tall one may grow the atlas more than once. Rows are
        // stored bottom first, so resize appends empty rows on top.
        while (penY + h + kPadding > height) {
            height *= 2;
            pixels.resize(size_t(kAtlasWidth) * size_t(height), Color32(255, 255, 255, 0));
        }
        x = penX;
        y = penY;
        penX += w + kPadding;
        rowHeight = std::max(rowHeight, h);
    }
};

Font::Font() = default;
Font::~Font() = default;

bool Font::LoadFromMemory(std::vector<uint8_t> data, std::string& error) {
    auto info = std::make_unique<Info>();
    // Reading the file's tag takes four bytes; shorter data goes straight to the failure path.
    int offset = data.size() >= 4 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    // Parsed into a local Info first, so a failed load leaves the font's earlier data and atlases
    // untouched.
    if (offset < 0 || !stbtt_InitFont(&info->font, data.data(), offset)) {
        error = "not a TrueType font";
        return false;
    }
    data_ = std::move(data);
    // stb keeps a pointer to the data, which moved with the vector's buffer.
    stbtt_InitFont(&info->font, data_.data(), offset);
    stbtt_GetFontVMetrics(&info->font, &info->ascent, &info->descent, &info->lineGap);
    info_ = std::move(info);
    // Glyphs of the earlier data no longer apply. This also destroys their textures, so pointers
    // obtained from atlas() before a reload are dead.
    faces_.clear();
    return true;
}

namespace {

// The default font as one world found it: every text without a font asks each
// frame, and a missing one is reported once a world.
struct DefaultFont {
    Ref<Font> found;
    bool reported = false;
};

}  // namespace

Font* Font::GetDefault() {
    // Without a world there is nowhere to keep the result: each call then asks Assets again and a
    // failure is not logged.
    DefaultFont* state = World::exists() ? &World::current().Module<DefaultFont>() : nullptr;
    if (state && state->found) return state->found.get();
    std::string error;
    auto* font = static_cast<Font*>(Assets::Load(kDefaultPath, StaticType(), {}, error));
    if (font) {
        if (state) state->found = Ref(font);
    } else if (state && !state->reported) {
        state->reported = true;
        Debug::LogError(std::string("the default font is missing: ") + error);
    }
    return font;
}

// Pixels per font unit, with `size` measuring the em: at 2048 units to the em, size 16 gives 16 /
// 2048 = 0.0078. The other metrics multiply by this.
float Font::Scale(int size) const {
    return info_ ? stbtt_ScaleForMappingEmToPixels(&info_->font, float(std::max(size, 1))) : 0.0f;
}

bool Font::HasCharacter(uint32_t codepoint) const {
    return info_ && stbtt_FindGlyphIndex(&info_->font, int(codepoint)) != 0;
}

// Creates the Face on first use. Expects a size already raised to at least 1, the key the lookups
// use.
Font::Face& Font::FaceOf(int size) {
    auto& face = faces_[size];
    if (!face) face = std::make_unique<Face>();
    return *face;
}

void Font::RequestCharactersInTexture(std::string_view text, int size) {
    if (!info_) return;
    size = std::max(size, 1);
    Face& face = FaceOf(size);
    float scale = Scale(size);
    for (uint32_t cp : DecodeUtf8(text)) {
        if (cp == '\n' || face.glyphs.count(cp)) continue;
        int index = stbtt_FindGlyphIndex(&info_->font, int(cp));
        // Index 0 means the font lacks the character. It is not recorded, so GetCharacterInfo
        // returns false for it and the next request looks it up again; a space goes on regardless.
        if (index == 0 && cp != ' ') continue;
        Face::Glyph g;
        g.info.index = cp;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info_->font, index, &advance, &bearing);
        g.info.advance = float(advance) * scale;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &x0, &y0, &x1, &y1);
        g.width = x1 - x0;
        g.height = y1 - y0;
        // stb's boxes run downwards from the baseline; ours upwards.
        g.info.minX = float(x0);
        g.info.maxX = float(x1);
        // With y0 = -12 and y1 = 3 the glyph rises 12 pixels above the baseline and hangs 3 below:
        // minY is -3, maxY 12.
        g.info.minY = float(-y1);
        g.info.maxY = float(-y0);
        // A blank glyph takes no atlas room but is still recorded below, since its advance moves
        // the pen.
        if (g.width > 0 && g.height > 0) {
            face.Place(g.width, g.height, g.x, g.y);
            std::vector<unsigned char> bitmap(size_t(g.width) * size_t(g.height));
            stbtt_MakeGlyphBitmap(&info_->font, bitmap.data(), g.width, g.height, g.width, scale, scale, index);
            // The bitmap's first row is the glyph's top; the atlas's first row its bottom.
            for (int row = 0; row < g.height; ++row)
                for (int col = 0; col < g.width; ++col)
                    face.pixels[size_t(g.y + g.height - 1 - row) * kAtlasWidth + size_t(g.x + col)].a =
                        bitmap[size_t(row) * size_t(g.width) + size_t(col)];
            face.dirty = true;
        }
        face.glyphs.emplace(cp, g);
    }
    // Made even when no glyph was added, so atlas() is non-null after a request on a loaded font.
    if (!face.texture) {
        face.texture = std::make_unique<Texture2D>(kAtlasWidth, face.height);
        face.texture->set_name(name() + " " + std::to_string(size));
        face.texture->set_wrapMode(TextureWrapMode::Clamp);
        face.dirty = true;
    }
    // One upload covers all glyphs added by this request. The texture takes the grown height
    // before it receives the pixels, whose count must match.
    if (face.dirty) {
        if (face.texture->height() != face.height) face.texture->Reinitialize(kAtlasWidth, face.height);
        face.texture->SetPixels32(face.pixels);
        face.texture->Apply(false);
        face.dirty = false;
    }
}

bool Font::GetCharacterInfo(uint32_t codepoint, CharacterInfo& info, int size) {
    auto it = faces_.find(std::max(size, 1));
    if (it == faces_.end()) return false;
    auto g = it->second->glyphs.find(codepoint);
    if (g == it->second->glyphs.end()) return false;
    info = g->second.info;
    float h = float(it->second->height);
    // Worked out per query, not stored, because growth changes it: a glyph at row 64 has v 0.5 in
    // a 128 pixel atlas and 0.25 once it is 256. Texture coordinates fetched before a request that
    // grows the atlas are stale.
    info.uv = g->second.width > 0 ? Rect(float(g->second.x) / kAtlasWidth, float(g->second.y) / h,
                                         float(g->second.width) / kAtlasWidth, float(g->second.height) / h)
                                  : Rect();
    return true;
}

float Font::GetKerning(uint32_t left, uint32_t right, int size) const {
    if (!info_) return 0.0f;
    return float(stbtt_GetCodepointKernAdvance(&info_->font, int(left), int(right))) * Scale(size);
}

float Font::ascent(int size) const { return info_ ? float(info_->ascent) * Scale(size) : 0.0f; }
float Font::descent(int size) const { return info_ ? float(info_->descent) * Scale(size) : 0.0f; }
float Font::lineHeight(int size) const {
    // Descent is negative, so subtracting it adds the depth below the baseline.
    return info_ ? float(info_->ascent - info_->descent + info_->lineGap) * Scale(size) : 0.0f;
}

Texture2D* Font::atlas(int size) const {
    auto it = faces_.find(std::max(size, 1));
    return it == faces_.end() ? nullptr : it->second->texture.get();
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = uint8_t(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes; 0 marks a stray
        // continuation or invalid lead.
        int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        // Keeps the lead byte's payload bits: 5, 4 or 3 for 1, 2 or 3 extra bytes. For C3 A9 that
        // is 3, then (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = uint32_t(c & (0x3F >> extra));
        bool ok = extra > 0;
        for (int k = 1; ok && k <= extra; ++k) {
            size_t at = i + size_t(k);
            ok = at < text.size() && (uint8_t(text[at]) & 0xC0) == 0x80;
            if (ok) cp = (cp << 6) | (uint8_t(text[at]) & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a malformed sequence only one byte is skipped, so a valid character right behind
        // it is still decoded.
        i += ok ? size_t(extra) + 1 : 1;
    }
    return out;
}

}  // namespace engine
