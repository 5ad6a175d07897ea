/*
 * Keeps a GL texture in step with the object's pixels and sampling settings by comparing version
 * counters. The setters only store a value and raise samplingVersion_; GL work waits until
 * nativeTextureID is called. That call makes the name if needed, then uploads pixels, then applies
 * sampling, and skips whatever is already current. A name counts only for the context generation
 * that made it, so a new context leads to a new name and a full upload.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/render/internal/GL.h"

namespace engine {

ENGINE_REGISTER(Texture) {
    type.Property("filterMode", &Texture::filterMode, &Texture::set_filterMode)
        .Property("wrapMode", &Texture::wrapMode, &Texture::set_wrapMode)
        .Property("wrapModeU", &Texture::wrapModeU, &Texture::set_wrapModeU)
        .Property("wrapModeV", &Texture::wrapModeV, &Texture::set_wrapModeV)
        .Property("anisoLevel", &Texture::anisoLevel, &Texture::set_anisoLevel)
        .Property("width", &Texture::width)
        .Property("height", &Texture::height);
}

namespace {

// Repeat, like a value outside the enum, leaves the switch and gets GL_REPEAT.
GLint GlWrap(TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        case TextureWrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        // GL 3.3 has no mirror-once; mirroring then clamping is the nearest.
        case TextureWrapMode::MirrorOnce:
            return GL_MIRRORED_REPEAT;
        case TextureWrapMode::Repeat:
            break;
    }
    return GL_REPEAT;
}

}  // namespace

Texture::~Texture() { ReleaseNative(); }

void Texture::ReleaseNative() {
    // A name from an earlier context generation may by now belong to another texture, so it is
    // forgotten without being deleted.
    if (glName_ && gl::Ready() && glGeneration_ == gl::Generation()) {
        GLuint name = glName_;
        glDeleteTextures(1, &name);
        gl::Invalidate();
    }
    glName_ = 0;
}

Vector2 Texture::texelSize() const {
    // A 4 by 2 texture gives (0.25, 0.5); a side of zero gives 0 instead of a division by zero.
    return {width() > 0 ? 1.0f / float(width()) : 0.0f, height() > 0 ? 1.0f / float(height()) : 0.0f};
}

void Texture::set_filterMode(FilterMode value) {
    filterMode_ = value;
    samplingVersion_++;
}

void Texture::set_wrapMode(TextureWrapMode value) {
    wrapModeU_ = wrapModeV_ = value;
    samplingVersion_++;
}

void Texture::set_wrapModeU(TextureWrapMode value) {
    wrapModeU_ = value;
    samplingVersion_++;
}

void Texture::set_wrapModeV(TextureWrapMode value) {
    wrapModeV_ = value;
    samplingVersion_++;
}

void Texture::set_anisoLevel(int value) {
    anisoLevel_ = std::clamp(value, 0, 16);
    samplingVersion_++;
}

uint32_t Texture::nativeTextureID() {
    if (!gl::Ready()) return 0;
    bool created = false;
    if (!glName_ || glGeneration_ != gl::Generation()) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glName_ = name;
        glGeneration_ = gl::Generation();
        // Both version counters start at 1, so 0 matches neither and forces an upload and a
        // sampling pass on the new name.
        uploadedPixels_ = 0;
        appliedSampling_ = 0;
        created = true;
    }
    if (uploadedPixels_ != pixelsVersion_ || appliedSampling_ != samplingVersion_) {
        // Bound on a unit drawing never uses, so textures already bound for
        // a draw stay bound.
        gl::BindTexture(gl::kUploadUnit, glName_);
        if (uploadedPixels_ != pixelsVersion_) {
            Upload(created);
            uploadedPixels_ = pixelsVersion_;
            gl::Stats().textureUploads++;
            // The upload may have changed the number of mip levels, on which the minifying filter
            // depends, so sampling is applied again.
            appliedSampling_ = 0;
        }
        if (appliedSampling_ != samplingVersion_) {
            ApplySampling();
            appliedSampling_ = samplingVersion_;
        }
    }
    return glName_;
}

void Texture::ApplySampling() {
    bool mips = mipmapCount() > 1;
    GLint mag = filterMode_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    if (mips) {
        // Point takes the nearest texel of the nearest level, Bilinear blends texels within the
        // nearest level, and Trilinear also blends between two levels.
        min = filterMode_ == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
              : filterMode_ == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                                    : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlWrap(wrapModeU_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlWrap(wrapModeV_));
}

}  // namespace engine
