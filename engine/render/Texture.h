// Base of everything a shader samples: its size and how it is sampled (wrap
// and filter modes). Texture2D holds pixels; render textures are drawn into.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Serializer.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/math/Vector2.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture : public Object {
    ENGINE_OBJECT(Texture, Object)
public:
    Texture() = default;
    ~Texture() override;

    virtual int width() const { return width_; }
    virtual int height() const { return height_; }
    // One over the size in pixels.
    Vector2 texelSize() const;

    FilterMode filterMode() const { return filterMode_; }
    void set_filterMode(FilterMode value);
    // Reads the horizontal mode; setting sets both.
    TextureWrapMode wrapMode() const { return wrapModeU_; }
    void set_wrapMode(TextureWrapMode value);
    TextureWrapMode wrapModeU() const { return wrapModeU_; }
    void set_wrapModeU(TextureWrapMode value);
    TextureWrapMode wrapModeV() const { return wrapModeV_; }
    void set_wrapModeV(TextureWrapMode value);
    int anisoLevel() const { return anisoLevel_; }
    void set_anisoLevel(int value);
    virtual int mipmapCount() const { return 1; }

    // The GL texture name with its pixels and sampling up to date (0 without
    // a device); for engine/render.
    uint32_t nativeTextureID();

protected:
    // Makes (or refreshes) the GPU copy of the pixels; the texture is bound
    // to GL_TEXTURE_2D. `created`: its storage is new.
    virtual void Upload(bool created) = 0;
    // The pixels changed: the next use uploads them.
    void MarkPixelsChanged() { pixelsVersion_++; }
    // Frees the GPU copy now; the next use makes a new one.
    void ReleaseNative();

    int width_ = 0;
    int height_ = 0;

private:
    void ApplySampling();

    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapModeU_ = TextureWrapMode::Repeat;
    TextureWrapMode wrapModeV_ = TextureWrapMode::Repeat;
    int anisoLevel_ = 1;

    // GPU copy: its name, the context it belongs to and what it was made from.
    uint32_t glName_ = 0;
    uint32_t glGeneration_ = 0;
    uint64_t pixelsVersion_ = 1;
    uint64_t uploadedPixels_ = 0;
    uint64_t samplingVersion_ = 1;
    uint64_t appliedSampling_ = 0;
};

}  // namespace engine

ENGINE_ENUM(engine::FilterMode, {"Point", int64_t(engine::FilterMode::Point)},
            {"Bilinear", int64_t(engine::FilterMode::Bilinear)}, {"Trilinear", int64_t(engine::FilterMode::Trilinear)})
ENGINE_ENUM(engine::TextureWrapMode, {"Repeat", int64_t(engine::TextureWrapMode::Repeat)},
            {"Clamp", int64_t(engine::TextureWrapMode::Clamp)}, {"Mirror", int64_t(engine::TextureWrapMode::Mirror)},
            {"MirrorOnce", int64_t(engine::TextureWrapMode::MirrorOnce)})
