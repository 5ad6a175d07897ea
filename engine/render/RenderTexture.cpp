/*
 * Keeps the GL objects behind a texture that cameras and effects draw into, and a per-world pool
 * of temporary ones. Size, format, depth and samples are settled first; Create then freezes them
 * until Release. The framebuffer is built when first asked for, and rebuilt if the GL generation
 * has moved on since. With multisampling, drawing lands in a renderbuffer and reaches the texture
 * only through a resolve, which MarkDrawn runs once drawing is done. GetTemporary and
 * ReleaseTemporary pass pooled textures between callers without clearing them.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/internal/GL.h"
#include "engine/render/internal/Target.h"

namespace engine {

// The properties go through the setters, so a write to a created texture is refused here as well.
ENGINE_REGISTER(RenderTexture) {
    type.Property("width", &RenderTexture::width, &RenderTexture::set_width)
        .Property("height", &RenderTexture::height, &RenderTexture::set_height)
        .Property("depth", &RenderTexture::depth, &RenderTexture::set_depth)
        .Tooltip("Depth buffer bits: 0, 16 or 24")
        .Property("format", &RenderTexture::format, &RenderTexture::set_format)
        .Property("antiAliasing", &RenderTexture::antiAliasing, &RenderTexture::set_antiAliasing)
        .Property("useMipMap", &RenderTexture::useMipMap, &RenderTexture::set_useMipMap)
        .Property("autoGenerateMips", &RenderTexture::autoGenerateMips, &RenderTexture::set_autoGenerateMips)
        .Method("Create", &RenderTexture::Create)
        .Method("Release", &RenderTexture::Release)
        .Method("DiscardContents", &RenderTexture::DiscardContents);
}

namespace {

// The largest side the renderer asks of any GL 3.3 driver.
constexpr int kMaxSize = 8192;
// A pooled texture nobody asked for in this many frames is destroyed.
constexpr int kPoolFrames = 15;

struct Pooled {
    Ref<RenderTexture> texture;
    // A texture in use is neither handed out again nor aged out, however long its borrower keeps
    // it.
    bool inUse = false;
    // Read only while inUse is false; the idle time is counted from it.
    int releasedFrame = 0;
};

// Per world, so a test's textures never reach the next one.
struct Pool {
    std::vector<Pooled> entries;
    // Numbers the names of new temporaries; it only goes up, even when pooled textures are
    // destroyed.
    int made = 0;
};

Pool& ThePool() { return World::current().Module<Pool>(); }

// Rounds down to a supported depth: 20 bits give 16, and 10 give none. 24 also brings a stencil
// buffer, see framebuffer().
int RoundDepth(int bits) { return bits >= 24 ? 24 : bits >= 16 ? 16 : 0; }

// Rounds down to 8, 4, 2 or 1 samples, so 5 becomes 4, and 0 or less becomes 1.
int RoundSamples(int samples) {
    for (int s : {8, 4, 2})
        if (samples >= s) return s;
    return 1;
}

struct GlFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

// The internal format sizes both the texture and the multisampled renderbuffer, which must agree
// for the resolve. The other two describe pixel data; Upload passes none, but GL still wants a
// valid combination.
GlFormat GlFormatOf(RenderTextureFormat f) {
    switch (f) {
        case RenderTextureFormat::ARGBHalf:
            return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
        case RenderTextureFormat::R8:
            return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case RenderTextureFormat::ARGB32:
        case RenderTextureFormat::Default:
            break;
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

}  // namespace

// The size is taken unchecked; Create is what refuses a bad one.
RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : depth_(RoundDepth(depth)), format_(format), readWrite_(readWrite) {
    width_ = width;
    height_ = height;
    // Screen-space effects sample their sources at the edges.
    set_wrapMode(TextureWrapMode::Clamp);
}

// Unbinds first, or the active target would be left pointing at a destroyed texture.
RenderTexture::~RenderTexture() {
    if (detail::ActiveTarget() == this) detail::BindTarget(nullptr);
    ReleaseFramebuffer();
}

RenderTexture* RenderTexture::New(int width, int height, int depth, RenderTextureFormat format,
                                  RenderTextureReadWrite readWrite) {
    return World::current().Create<RenderTexture>(width, height, depth, format, readWrite);
}

// Guards every setter: storage already made would no longer match the fields. A refused change is
// logged and dropped, even if the value is the same as before.
bool RenderTexture::CheckNotCreated(const char* what) const {
    if (!created_) return true;
    Debug::LogError(std::string("RenderTexture '") + name() + "': cannot change " + what +
                        " of a created render texture; Release it first",
                    this);
    return false;
}

void RenderTexture::set_width(int value) {
    if (CheckNotCreated("the width")) width_ = value;
}

void RenderTexture::set_height(int value) {
    if (CheckNotCreated("the height")) height_ = value;
}

void RenderTexture::set_depth(int value) {
    if (CheckNotCreated("the depth")) depth_ = RoundDepth(value);
}

void RenderTexture::set_format(RenderTextureFormat value) {
    if (CheckNotCreated("the format")) format_ = value;
}

void RenderTexture::set_antiAliasing(int value) {
    if (CheckNotCreated("the anti-aliasing")) antiAliasing_ = RoundSamples(value);
}

void RenderTexture::set_useMipMap(bool value) {
    if (CheckNotCreated("mip maps")) useMipMap_ = value;
}

// Counts the levels down to 1x1 from the longer side: 256x64 gives 9, and 100x100 gives 7.
int RenderTexture::mipmapCount() const {
    if (!useMipMap_) return 1;
    return int(std::bit_width(unsigned(std::max({width_, height_, 1}))));
}

// Succeeds without a device too, so callers see the same result headless or not; the GL storage
// then waits until a device is there. Sides from 1 to 8192 are accepted.
bool RenderTexture::Create() {
    if (created_) return true;
    if (width_ < 1 || height_ < 1 || width_ > kMaxSize || height_ > kMaxSize) {
        Debug::LogError("RenderTexture '" + name() + "': cannot create a " + std::to_string(width_) + "x" +
                            std::to_string(height_) + " render texture",
                        this);
        return false;
    }
    created_ = true;
    MarkPixelsChanged();
    if (gl::Ready()) nativeTextureID();
    return true;
}

// Afterwards the setters work again, and the next Create or framebuffer() makes new storage from
// the current fields.
void RenderTexture::Release() {
    if (detail::ActiveTarget() == this) detail::BindTarget(nullptr);
    ReleaseFramebuffer();
    ReleaseNative();
    created_ = false;
}

void RenderTexture::ReleaseFramebuffer() {
    // Names from an earlier generation are only forgotten: in the present context the same numbers
    // could belong to other objects.
    if (gl::Ready() && generation_ == gl::Generation()) {
        GLuint fb = framebuffer_, rb = depthBuffer_, resolve = resolveFramebuffer_, color = multisampledColor_;
        if (fb) glDeleteFramebuffers(1, &fb);
        if (rb) glDeleteRenderbuffers(1, &rb);
        if (resolve) glDeleteFramebuffers(1, &resolve);
        if (color) glDeleteRenderbuffers(1, &color);
        // GL itself falls back to framebuffer 0 when a bound one is deleted, a change of binding
        // that no gl:: call made.
        gl::Invalidate();
    }
    framebuffer_ = 0;
    depthBuffer_ = 0;
    resolveFramebuffer_ = 0;
    multisampledColor_ = 0;
}

// Works on the texture bound to GL_TEXTURE_2D. The storage starts with undefined contents.
void RenderTexture::Upload(bool) {
    GlFormat f = GlFormatOf(format_);
    glTexImage2D(GL_TEXTURE_2D, 0, f.internal, width_, height_, 0, f.format, f.type, nullptr);
    // Without this limit a texture with only level 0 would count as incomplete under a mipmapping
    // filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmapCount() - 1);
    if (useMipMap_) glGenerateMipmap(GL_TEXTURE_2D);
}

// Returns 0 without a device or when creation fails. A newly built framebuffer is left bound, but
// a cached one is not, so callers must bind the result themselves.
uint32_t RenderTexture::framebuffer() {
    if (!gl::Ready() || (!created_ && !Create())) return 0;
    GLuint color = nativeTextureID();
    if (framebuffer_ && generation_ == gl::Generation()) return framebuffer_;
    framebuffer_ = 0;
    depthBuffer_ = 0;
    resolveFramebuffer_ = 0;
    multisampledColor_ = 0;
    generation_ = gl::Generation();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Limited to what the driver offers: 8 wanted with a limit of 4 gives 4. A single sample
    // becomes 0, which makes the depth storage below an ordinary, non-multisampled one.
    const int samples = std::min(antiAliasing_, int(most)) > 1 ? std::min(antiAliasing_, int(most)) : 0;
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    if (samples > 1) {
        // The first framebuffer holds the texture and only receives resolves; the second, made
        // below, holds the multisampled colour and is the one drawn into.
        resolveFramebuffer_ = fb;
        gl::BindFrameBuffer(fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        multisampledColor_ = rb;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GlFormatOf(format_).internal, width_, height_);
        glGenFramebuffers(1, &fb);
        gl::BindFrameBuffer(fb);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    } else {
        gl::BindFrameBuffer(fb);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    }
    framebuffer_ = fb;
    if (depth_ > 0) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        depthBuffer_ = rb;
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        bool stencil = depth_ == 24;
        // Must have the same sample count as the colour attachment, or the framebuffer is
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, stencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
                                         width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, rb);
    }
    // The name is kept and returned even so, which means the error is logged once per build and
    // not on every use.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("RenderTexture '" + name() + "': the framebuffer is incomplete; nothing will be drawn into it",
                        this);
    return framebuffer_;
}

uint32_t RenderTexture::resolvedFramebuffer() {
    // Comes first because it may build, or replace, the resolve framebuffer tested next.
    const uint32_t drawn = framebuffer();
    if (!resolveFramebuffer_) return drawn;
    gl::ResolveMultisampled(drawn, resolveFramebuffer_, width_, height_);
    return resolveFramebuffer_;
}

void RenderTexture::MarkDrawn() {
    if (!gl::Ready()) return;
    // The resolve goes before the mip maps, which are computed from the level 0 it writes. A
    // framebuffer not yet built has nothing to resolve.
    if (resolveFramebuffer_ && generation_ == gl::Generation()) resolvedFramebuffer();
    if (!useMipMap_ || !autoGenerateMips_) return;
    gl::BindTexture(gl::kUploadUnit, nativeTextureID());
    glGenerateMipmap(GL_TEXTURE_2D);
}

RenderTexture* RenderTexture::active() { return detail::ActiveTarget(); }

void RenderTexture::set_active(RenderTexture* value) { detail::BindTarget(value); }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format,
                                           RenderTextureReadWrite readWrite, int antiAliasing) {
    Pool& pool = ThePool();
    const int now = Time::frameCount();
    depth = RoundDepth(depth);
    antiAliasing = RoundSamples(antiAliasing);
    RenderTexture* found = nullptr;
    // One pass both finds a match and drops stale entries. The match is tested before the age, so
    // a fitting texture is reused however long it lay idle. One released in frame 100 stays
    // through frame 115 and goes at the first request from frame 116 on.
    std::erase_if(pool.entries, [&](Pooled& e) {
        if (!e.texture) return true;
        if (e.inUse) return false;
        RenderTexture* t = e.texture.get();
        if (!found && t->width() == width && t->height() == height && t->depth() == depth && t->format() == format &&
            t->readWrite() == readWrite && t->antiAliasing() == antiAliasing) {
            found = t;
            e.inUse = true;
            return false;
        }
        if (now - e.releasedFrame > kPoolFrames) {
            Object::Destroy(t);
            return true;
        }
        return false;
    });
    if (found) return found;
    RenderTexture* t = New(width, height, depth, format, readWrite);
    t->set_name("TempBuffer " + std::to_string(++pool.made) + " " + std::to_string(width) + "x" +
                std::to_string(height));
    // Has to precede Create, after which the setter would refuse.
    t->set_antiAliasing(antiAliasing);
    t->Create();
    pool.entries.push_back({Ref<RenderTexture>(t), true, now});
    return t;
}

// Null is ignored. The texture stays alive with its contents, but the next matching GetTemporary
// may hand it to someone else, so the caller must stop using it.
void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return;
    if (Pool* pool = World::exists() ? World::current().FindModule<Pool>() : nullptr)
        for (Pooled& e : pool->entries) {
            if (e.texture.get() != texture) continue;
            e.inUse = false;
            e.releasedFrame = Time::frameCount();
            return;
        }
    Debug::LogError("RenderTexture.ReleaseTemporary: '" + texture->name() + "' is not a temporary render texture",
                    texture);
}

}  // namespace engine
