/*
 * Keeps an 8-bit RGBA copy of a texture in pixels_ and moves it between PNG data, callers, the
 * render target and the GPU. Pixel writes change only that copy; Apply raises the pixel version,
 * which makes the base class's nativeTextureID call Upload. LoadImage ends in Apply itself, while
 * the setters and ReadPixels leave that to the caller. Once Apply has given up the copy, methods
 * that ask CheckReadable log an error and return early, until LoadImage or Reinitialize supplies
 * new pixels.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/internal/GL.h"
#include "engine/render/internal/Target.h"

namespace engine {

ENGINE_REGISTER(Texture2D) {
    type.Property("format", &Texture2D::format).Property("isReadable", &Texture2D::isReadable);
}

namespace {

// A world's white and black textures, made when first asked for.
struct PlainTextures {
    Ref<Texture2D> white;
    Ref<Texture2D> black;
};

// The member pointer picks which texture of the world's module to use. t is a reference into that
// module, so assigning it below fills the slot and later calls return the same texture.
Texture2D* Plain(Ref<Texture2D> PlainTextures::*slot, const Color32& color, const char* name) {
    Ref<Texture2D>& t = World::current().Module<PlainTextures>().*slot;
    if (!t) {
        t = Ref(Texture2D::Create(4, 4));
        t->set_name(name);
        std::vector<Color32> pixels(16, color);
        t->SetPixels32(pixels);
        t->Apply(false);
    }
    return t.get();
}

}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    // Sizes below 1 are raised to 1, so the pixel buffer is never empty after construction.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(size_t(width_) * size_t(height_), Color32());
}

Texture2D* Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    return World::current().Create<Texture2D>(width, height, format, mipChain);
}

Texture2D* Texture2D::whiteTexture() { return Plain(&PlainTextures::white, Color32(255, 255, 255, 255), "white"); }

Texture2D* Texture2D::blackTexture() { return Plain(&PlainTextures::black, Color32(0, 0, 0, 255), "black"); }

int Texture2D::mipmapCount() const {
    if (!mipChain_) return 1;
    // Counts the halvings of the longer side down to 1: 256 by 64 has 9 levels, and 5 by 3 has 3
    // (sides 5, 2, 1).
    return int(std::bit_width(unsigned(std::max(width_, height_))));
}

bool Texture2D::CheckReadable() const {
    if (readable_) return true;
    Debug::LogError("Texture '" + name() + "' is not readable: its pixels were released by Apply", this);
    return false;
}

// Reading does no conversion, so the format takes effect here, as the setters, LoadImage and
// ReadPixels write. A pixel (10, 20, 30, 40) becomes (10, 20, 30, 255) in RGB24 and (255, 255,
// 255, 40) in Alpha8.
Color32 Texture2D::Stored(const Color32& c) const {
    switch (format_) {
        case TextureFormat::RGB24:
            return {c.r, c.g, c.b, 255};
        case TextureFormat::Alpha8:
            return {255, 255, 255, c.a};
        default:
            return c;
    }
}

int Texture2D::WrapIndex(int i, int size, TextureWrapMode mode) const {
    if (i >= 0 && i < size) return i;
    switch (mode) {
        case TextureWrapMode::Repeat:
            // The remainder of a negative number is negative or zero in C++, hence the added size:
            // with size 4, index -1 gives -1, then 3.
            return ((i % size) + size) % size;
        case TextureWrapMode::Mirror: {
            // One period is the row followed by its mirror image. With size 4 the period is 8:
            // index 4 maps to 3, and index -1 becomes 7 and maps to 0.
            int period = 2 * size, m = ((i % period) + period) % period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::MirrorOnce: {
            // Mirrors once about the left edge, then holds the last pixel: with size 4, -1 gives
            // 0, -2 gives 1, and both -6 and 5 give 3.
            int m = i < 0 ? -i - 1 : i;
            return std::min(m, size - 1);
        }
        case TextureWrapMode::Clamp:
            break;
    }
    return std::clamp(i, 0, size - 1);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable()) return Color();
    x = WrapIndex(x, width_, wrapModeU());
    y = WrapIndex(y, height_, wrapModeV());
    return pixels_[size_t(y) * size_t(width_) + size_t(x)];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable()) return Color();
    // Pixel centres sit at half-integer coordinates.
    float fx = u * float(width_) - 0.5f, fy = v * float(height_) - 0.5f;
    // Floor, not truncation, keeps tx and ty from going negative. At u = 0 and width 4, fx is
    // -0.5, so x0 is -1 and tx is 0.5; GetPixel then wraps column -1, and under Repeat the result
    // blends columns 3 and 0 equally.
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width_, height_); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    std::vector<Color> out;
    if (!CheckReadable()) return out;
    // A block must fit entirely; unlike GetPixel, nothing wraps here. An empty block inside the
    // texture passes and gives an empty list without an error.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_) {
        Debug::LogError("Texture2D.GetPixels: the block leaves texture '" + name() + "'", this);
        return out;
    }
    out.reserve(size_t(blockWidth) * size_t(blockHeight));
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i) out.push_back(pixels_[size_t(y + j) * size_t(width_) + size_t(x + i)]);
    return out;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    // Writing never wraps, whatever the wrap mode. Out-of-range coordinates are dropped silently,
    // while an unreadable texture logs an error.
    if (!CheckReadable() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * size_t(width_) + size_t(x)] = Stored(Color32(color));
}

void Texture2D::SetPixels(std::span<const Color> colors) { SetPixels(0, 0, width_, height_, colors); }

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors) {
    if (!CheckReadable()) return;
    // All checks come before the first write, so a rejected call leaves the pixels as they were.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x + blockWidth > width_ || y + blockHeight > height_ ||
        colors.size() != size_t(blockWidth) * size_t(blockHeight)) {
        Debug::LogError("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours do not fill a " +
                            std::to_string(blockWidth) + "x" + std::to_string(blockHeight) + " block of texture '" +
                            name() + "'",
                        this);
        return;
    }
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i)
            pixels_[size_t(y + j) * size_t(width_) + size_t(x + i)] =
                Stored(Color32(colors[size_t(j) * size_t(blockWidth) + size_t(i)]));
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    if (!CheckReadable()) return;
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for texture '" + name() +
                            "' of " + std::to_string(pixels_.size()) + " pixels",
                        this);
        return;
    }
    for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Stored(colors[i]);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (!readable_) {
        // Called for the error it logs; the result is already known.
        CheckReadable();
        return;
    }
    updateMipmaps_ = updateMipmaps;
    MarkPixelsChanged();
    // With a device the upload happens now, because the pixels may be released just below and
    // Upload reads them.
    if (gl::Ready()) nativeTextureID();
    // Without a device the pixels must stay for the upload a later device makes.
    if (makeNoLongerReadable) {
        readable_ = false;
        if (gl::Ready()) {
            pixels_.clear();
            // clear keeps the vector's capacity, so this asks for the memory itself to be given
            // back.
            pixels_.shrink_to_fit();
        }
    }
}

void Texture2D::Upload(bool created) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Once Apply has released the pixels the buffer is empty and GL would have nothing to read.
    if (pixels_.size() != size_t(width_) * size_t(height_)) return;
    if (created) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    } else {
        // LoadImage and Reinitialize can change the size while the GL name stays. glTexSubImage2D
        // cannot resize storage, so GL is asked what it holds: an equal size is overwritten in
        // place, another size is allocated anew.
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        if (w == width_ && h == height_)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    }
    // Names the last level in use, so GL does not treat the texture as incomplete for want of
    // smaller ones: a 4 by 4 texture with a chain has 3 levels and the last index is 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmapCount() - 1);
    if (mipChain_ && updateMipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
}

bool Texture2D::LoadImage(std::span<const uint8_t> data, bool markNonReadable) {
    std::string error;
    return LoadImage(data, error, markNonReadable);
}

bool Texture2D::LoadImage(std::span<const uint8_t> data, std::string& error, bool markNonReadable) {
    // The header is checked before anything is decoded: a few bytes can claim
    // an image of gigabytes, and formats other than PNG (which the game never
    // reads) are where the decoder is slowest on broken data.
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the first chunk's length and type (4 each) and the width
    // and height (4 each), so the reads up to word(20) stay inside the data.
    if (data.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), data.begin())) {
        error = "not a PNG image";
        return false;
    }
    // The first chunk is the header: width and height, big-endian.
    auto word = [&](size_t at) {
        // Each byte is widened to unsigned before its shift, as a high byte shifted by 24 would
        // not fit a signed int. Bytes 0, 0, 1, 0 give 256.
        return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
    };
    if (word(12) != 0x49484452u) {  // "IHDR"
        error = "a PNG image without its header";
        return false;
    }
    const uint32_t headerWidth = word(16), headerHeight = word(20);
    // The sides are compared while unsigned, so a huge value cannot turn negative and slip under
    // the limit. The data size is bounded because the decoder takes its length as an int.
    if (headerWidth == 0 || headerHeight == 0 || headerWidth > uint32_t(kMaxImageSide) ||
        headerHeight > uint32_t(kMaxImageSide) || data.size() > size_t(INT_MAX)) {
        error = std::to_string(headerWidth) + " x " + std::to_string(headerHeight) + " pixels; at most " +
                std::to_string(kMaxImageSide) + " on each side";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, so each decoded row is w * 4
    // bytes and can be copied straight into Color32 pixels.
    stbi_uc* image = stbi_load_from_memory(data.data(), int(data.size()), &w, &h, &channels, 4);
    if (!image) {
        const char* why = stbi_failure_reason();
        error = why ? why : "not an image";
        return false;
    }
    // No member has been touched before this point, which is what leaves the texture unchanged on
    // the failure returns above.
    width_ = w;
    height_ = h;
    pixels_.resize(size_t(w) * size_t(h));
    // Must come before Apply, which refuses an unreadable texture; this is how a texture whose
    // pixels were released can be loaded again.
    readable_ = true;
    // Image rows run from the top; texture rows from the bottom.
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[size_t(h - 1 - row) * size_t(w)], image + size_t(row) * size_t(w) * 4, size_t(w) * 4);
    stbi_image_free(image);
    if (format_ == TextureFormat::RGB24 || format_ == TextureFormat::Alpha8)
        for (Color32& p : pixels_) p = Stored(p);
    Apply(true, markNonReadable);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (!CheckReadable()) return out;
    std::vector<Color32> flipped(pixels_.size());
    // PNG rows run from the top, so the order is reversed: in a texture 3 rows high, output row 0
    // comes from stored row 2.
    for (int row = 0; row < height_; ++row)
        std::copy_n(&pixels_[size_t(height_ - 1 - row) * size_t(width_)], width_,
                    &flipped[size_t(row) * size_t(width_)]);
    // The writer takes a plain function pointer, so the lambda captures nothing and reaches the
    // output vector through context.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<uint8_t*>(data);
            static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(),
                                                                bytes, bytes + size);
        },
        &out, width_, height_, 4, flipped.data(), width_ * 4);
    return out;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps) {
    if (!CheckReadable() || !gl::Ready()) return;
    int x = int(std::lround(source.x)), y = int(std::lround(source.y));
    int w = int(std::lround(source.width)), h = int(std::lround(source.height));
    // Only what lies inside both the frame and the texture is copied.
    int x0 = std::max({x, 0, x - destX}), y0 = std::max({y, 0, y - destY});
    RenderTexture* target = RenderTexture::active();
    int targetWidth = target ? target->width() : RenderDevice::frameWidth();
    int targetHeight = target ? target->height() : RenderDevice::frameHeight();
    // x + width_ - destX is the source column just past the texture's right edge. With x 10, w 8,
    // destX -2, a texture 4 wide and a target wide enough, x0 is 12 and x1 is 16: four columns,
    // written to texture columns 0 to 3.
    int x1 = std::min({x + w, targetWidth, x + width_ - destX});
    int y1 = std::min({y + h, targetHeight, y + height_ - destY});
    if (x1 <= x0 || y1 <= y0) {
        Debug::LogError("Texture2D.ReadPixels: the rectangle lies outside the target or the texture", this);
        return;
    }
    std::vector<Color32> block;
    // The pixels go to a separate block first, so a failed read leaves the texture untouched.
    if (!detail::ReadTargetPixels(target, x0, y0, x1 - x0, y1 - y0, block)) return;
    for (int j = 0; j < y1 - y0; ++j)
        for (int i = 0; i < x1 - x0; ++i)
            pixels_[size_t(destY + y0 - y + j) * size_t(width_) + size_t(destX + x0 - x + i)] =
                Stored(block[size_t(j) * size_t(x1 - x0) + size_t(i)]);
    updateMipmaps_ = recalculateMipMaps;
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
    // Sizes below 1 are refused before anything changes, where the constructor would raise them to
    // 1.
    if (width < 1 || height < 1) return false;
    width_ = width;
    height_ = height;
    format_ = format;
    mipChain_ = mipChain;
    readable_ = true;
    pixels_.assign(size_t(width) * size_t(height), Color32());
    // Only marks the change; the GPU storage takes the new size when nativeTextureID next uploads.
    MarkPixelsChanged();
    return true;
}

}  // namespace engine
