// A texture cameras, blits and image effects draw into: a colour buffer of
// some format with an optional depth buffer. Its GPU storage is made by
// Create (or on first use) and freed by Release; the size, depth and format
// are fixed while it is created.
//
// Engine rules kept here:
// - Depth bits are 0, 16 or 24 (24 carries a stencil buffer); other values
//   round down to one of these.
// - `antiAliasing` (1, 2, 4 or 8) is matched by the temporary pool; above 1,
//   draws go to multisampled buffers (as many samples as the driver gives),
//   resolved into the texture when drawing into it is marked done and
//   before its pixels are read.
// - Mip maps are off unless `useMipMap` is set; with `autoGenerateMips` too
//   the chain is rebuilt each time something has been drawn into it.
// - `active` is the target draws go to; null is the screen's frame.
// - GetTemporary hands out a pooled texture of the asked-for description,
//   reusing one released earlier; ReleaseTemporary gives it back. Pooled
//   textures left unused for a few frames are destroyed.
// - Without a device a render texture still "creates" (so that code behaves
//   the same with --no-render); nothing is ever drawn into it.
#pragma once

#include <cstdint>

#include "engine/core/Serializer.h"
#include "engine/render/Texture.h"

namespace engine {

enum class RenderTextureFormat { ARGB32 = 0, ARGBHalf = 2, Default = 7, R8 = 16 };

// Kept for scenes and callers; the renderer draws in linear colour either way.
enum class RenderTextureReadWrite { Default = 0, Linear = 1, sRGB = 2 };

class RenderTexture : public Texture {
    ENGINE_OBJECT(RenderTexture, Texture)
public:
    RenderTexture() : RenderTexture(256, 256, 0) {}
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    ~RenderTexture() override;

    // Made in the current world, which owns it (not created yet).
    static RenderTexture* New(int width, int height, int depth,
                              RenderTextureFormat format = RenderTextureFormat::Default,
                              RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);

    // Size, depth, format and anti-aliasing change only while the texture
    // is not created; a change to a created one is an error, logged, and
    // ignored.
    void set_width(int value);
    void set_height(int value);
    int depth() const { return depth_; }
    void set_depth(int value);
    RenderTextureFormat format() const { return format_; }
    void set_format(RenderTextureFormat value);
    RenderTextureReadWrite readWrite() const { return readWrite_; }
    int antiAliasing() const { return antiAliasing_; }
    void set_antiAliasing(int value);
    bool useMipMap() const { return useMipMap_; }
    void set_useMipMap(bool value);
    bool autoGenerateMips() const { return autoGenerateMips_; }
    void set_autoGenerateMips(bool value) { autoGenerateMips_ = value; }
    int mipmapCount() const override;

    // Makes the GPU storage; false, with the reason logged, for a size the
    // device cannot hold. True at once when already created.
    bool Create();
    // Frees the GPU storage; the next use creates it again.
    void Release();
    bool IsCreated() const { return created_; }
    // The contents need not be kept. GL 3.3 has no way to say so, so they
    // simply stay until overwritten.
    void DiscardContents() {}

    static RenderTexture* active();
    static void set_active(RenderTexture* value);

    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default,
                                       RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default,
                                       int antiAliasing = 1);
    // A texture that is not a pooled one is left alone (an error is logged).
    static void ReleaseTemporary(RenderTexture* texture);

    // For engine/render: the framebuffer drawing into it (created when
    // needed); 0 without a device.
    uint32_t framebuffer();
    // The framebuffer holding the texture, with what was drawn resolved into
    // it; the same as framebuffer() when single-sampled.
    uint32_t resolvedFramebuffer();
    // Something was drawn into it: the samples are resolved and mips follow
    // when they are generated.
    void MarkDrawn();

protected:
    void Upload(bool created) override;

private:
    bool CheckNotCreated(const char* what) const;
    void ReleaseFramebuffer();

    int depth_ = 0;
    RenderTextureFormat format_ = RenderTextureFormat::Default;
    RenderTextureReadWrite readWrite_ = RenderTextureReadWrite::Default;
    int antiAliasing_ = 1;
    bool useMipMap_ = false;
    bool autoGenerateMips_ = true;
    bool created_ = false;

    uint32_t framebuffer_ = 0;
    uint32_t depthBuffer_ = 0;
    // Multisampled: the framebuffer of the texture and the sampled colour.
    uint32_t resolveFramebuffer_ = 0;
    uint32_t multisampledColor_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine

ENGINE_ENUM(engine::RenderTextureFormat, {"ARGB32", int64_t(engine::RenderTextureFormat::ARGB32)},
            {"ARGBHalf", int64_t(engine::RenderTextureFormat::ARGBHalf)},
            {"Default", int64_t(engine::RenderTextureFormat::Default)},
            {"R8", int64_t(engine::RenderTextureFormat::R8)})
ENGINE_ENUM(engine::RenderTextureReadWrite, {"Default", int64_t(engine::RenderTextureReadWrite::Default)},
            {"Linear", int64_t(engine::RenderTextureReadWrite::Linear)},
            {"sRGB", int64_t(engine::RenderTextureReadWrite::sRGB)})
