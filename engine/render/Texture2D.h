// A texture with pixels the game can read and write: loaded from PNG, made at
// run time, or read back from the frame. Pixels are kept in memory; changes
// reach the GPU on Apply (and a texture never applied is sent when first
// drawn). Row 0 is the bottom row, as UV (0, 0) is the lower left.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Color32.h"
#include "engine/core/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// How pixels are stored. Every format is kept as 8-bit RGBA in memory; RGB24
// drops alpha (reads 1) and Alpha8 keeps only alpha (colour reads white).
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture2D : public Texture {
    ENGINE_OBJECT(Texture2D, Texture)
public:
    Texture2D() : Texture2D(2, 2) {}
    // New pixels are transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    // Made in the current world, which owns it.
    static Texture2D* Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                             bool mipChain = false);
    // Plain textures shaders fall back to, one per world.
    static Texture2D* whiteTexture();
    static Texture2D* blackTexture();

    TextureFormat format() const { return format_; }
    int mipmapCount() const override;
    bool isReadable() const { return readable_; }

    // Coordinates outside the texture wrap or clamp by the wrap mode.
    Color GetPixel(int x, int y) const;
    // Normalised coordinates, filtered between the four nearest pixels.
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const;
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    const std::vector<Color32>& GetPixels32() const { return pixels_; }

    // Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, const Color& color);
    // The whole texture, row by row from the bottom; a list of the wrong size
    // is an error, logged, and ignored.
    void SetPixels(std::span<const Color> colors);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    void SetPixels32(std::span<const Color32> colors);

    // Sends the pixels to the GPU. makeNoLongerReadable frees the memory
    // copy; reading or writing pixels then is an error.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

    // Larger images are refused before they are decoded.
    static constexpr int kMaxImageSide = 8192;

    // Replaces size and pixels with a PNG of at most kMaxImageSide on each
    // side and applies; false, with the texture unchanged, for anything else.
    bool LoadImage(std::span<const uint8_t> data, bool markNonReadable = false);
    // The same, saying in `error` why the data is no image.
    bool LoadImage(std::span<const uint8_t> data, std::string& error, bool markNonReadable = false);
    std::vector<uint8_t> EncodeToPNG() const;

    // Copies pixels of the active render target (RenderTexture::active, the
    // frame when null; origin at the lower left) into this texture at
    // (destX, destY); Apply to see them drawn. Without a device, nothing.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);

    // New size and format; pixels become transparent black.
    bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);
    bool Reinitialize(int width, int height) { return Reinitialize(width, height, format_, mipChain_); }

protected:
    void Upload(bool created) override;

private:
    bool CheckReadable() const;
    Color32 Stored(const Color32& c) const;
    int WrapIndex(int i, int size, TextureWrapMode mode) const;

    TextureFormat format_ = TextureFormat::RGBA32;
    bool mipChain_ = false;
    bool readable_ = true;
    bool updateMipmaps_ = true;
    std::vector<Color32> pixels_;
};

}  // namespace engine

ENGINE_ENUM(engine::TextureFormat, {"Alpha8", int64_t(engine::TextureFormat::Alpha8)},
            {"RGB24", int64_t(engine::TextureFormat::RGB24)}, {"RGBA32", int64_t(engine::TextureFormat::RGBA32)},
            {"ARGB32", int64_t(engine::TextureFormat::ARGB32)})
