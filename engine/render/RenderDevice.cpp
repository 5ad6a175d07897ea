/*
 * Runs the OpenGL side of a world: its context, the offscreen frame that cameras draw into, and a
 * cache of what is bound so that repeated binds cost nothing. The gl functions reach their device
 * through Current(), which also makes its context current. BeginFrame sizes and binds the frame,
 * cameras draw, and Present or a read-back resolves the samples first where needed. Code that
 * binds GL objects directly has to call Invalidate afterwards, or the cached binders will skip
 * calls that are needed.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/internal/Context.h"
#include "engine/render/internal/GL.h"
#include "engine/render/internal/GpuMesh.h"

namespace engine {

namespace {

// With samples above 1, cameras draw into the multisampled buffers, which are
// resolved into `framebuffer` (the colour texture) before it is shown or
// read; `framebuffer` is drawn into directly otherwise.
struct FrameTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    // Attached to the framebuffer that cameras draw into, so to `multisampled` when there is one.
    GLuint depth = 0;
    GLuint multisampled = 0;
    GLuint multisampledColor = 0;
    int samples = 0;
    int width = 0;
    int height = 0;
};

// What GL has bound, as far as the cache knows; kUnknown after something
// bound behind its back.
constexpr GLuint kUnknown = ~GLuint(0);

struct BoundState {
    GLuint program = kUnknown;
    GLuint vao = kUnknown;
    GLuint framebuffer = kUnknown;
    // Indexed by texture unit, so BindTexture takes units 0 to 31.
    GLuint textures[32];
    int activeUnit = -1;
    gl::RasterState raster;
    // While false, `raster` holds mere defaults and ApplyRasterState sends every setting.
    bool rasterKnown = false;

    // Zero would not do as a start value: it is a real binding, meaning no texture.
    BoundState() { std::fill(std::begin(textures), std::end(textures), kUnknown); }
};

}  // namespace

namespace gl {

// Shared between the RenderDevice and the worlds attached to it. A null context marks a device
// that has been shut down while a world still holds it.
struct Device {
    std::unique_ptr<Context> context;
    uint32_t generation = 0;
    RenderStats stats;
    FrameTarget frame;
    BoundState bound;
};

}  // namespace gl

namespace {

using gl::Device;

// The device a world draws with.
struct WorldDevice {
    std::shared_ptr<Device> device;
};

// The current world's device while it has a context, made current on this
// thread: another device may have drawn since, for another world.
Device* Current() {
    if (!World::exists()) return nullptr;
    const WorldDevice* slot = World::current().FindModule<WorldDevice>();
    if (!slot || !slot->device || !slot->device->context) return nullptr;
    Device* d = slot->device.get();
    if (!d->context->IsCurrent()) {
        d->context->MakeCurrent();
        // The record may not match the context after the switch, so the next bind of each kind
        // goes through to GL.
        d->bound = BoundState{};
    }
    return d;
}

// Needs the device's context current. Clearing the record at the end makes a second call harmless
// and tells BeginFrame to build anew.
void ReleaseFrame(Device& d) {
    FrameTarget& f = d.frame;
    if (f.framebuffer) glDeleteFramebuffers(1, &f.framebuffer);
    if (f.color) glDeleteTextures(1, &f.color);
    if (f.depth) glDeleteRenderbuffers(1, &f.depth);
    if (f.multisampled) glDeleteFramebuffers(1, &f.multisampled);
    if (f.multisampledColor) glDeleteRenderbuffers(1, &f.multisampledColor);
    f = FrameTarget{};
}

// The samples the driver can give, at most the asked-for count; 0 or 1 is
// single-sampled.
int SupportedSamples(int asked) {
    if (asked <= 1) return 0;
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asked for 8 where the driver has at most 4, this gives 4; where it has 1, it gives 0.
    return std::min(asked, int(most)) > 1 ? std::min(asked, int(most)) : 0;
}

// Expects an emptied FrameTarget: `multisampled` has to stay 0 when single-sampled, as that is how
// the rest of the code tells the two cases apart. It binds past the cache, which the caller has to
// invalidate.
void MakeFrame(FrameTarget& f, int width, int height, int samples) {
    f.width = width;
    f.height = height;
    f.samples = samples;
    glGenTextures(1, &f.color);
    glBindTexture(GL_TEXTURE_2D, f.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter wants mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &f.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, f.depth);
    // Zero samples gives ordinary storage. The count has to match that of the colour buffer beside
    // it, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &f.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, f.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.color, 0);
    if (samples > 1) {
        glGenRenderbuffers(1, &f.multisampledColor);
        glBindRenderbuffer(GL_RENDERBUFFER, f.multisampledColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glGenFramebuffers(1, &f.multisampled);
        glBindFramebuffer(GL_FRAMEBUFFER, f.multisampled);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, f.multisampledColor);
    }
    // Goes to whichever framebuffer was bound last: the multisampled one if made, else the one
    // with the colour texture. The check below covers that same framebuffer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, f.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogError("the frame target is incomplete: nothing will be drawn");
}

}  // namespace

namespace gl {

// Copies colour from a multisampled framebuffer into a single-sampled one, merging the samples of
// each pixel. Both rectangles are the same size because GL does not scale while resolving.
void ResolveMultisampled(GLuint from, GLuint to, int width, int height) {
    // A read-back may come while a camera draws: what it drew into stays bound.
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // A blit obeys the scissor test, so a rectangle left by a camera would cut the copy short.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Sets the read binding as well as the draw binding, so both end up on what was being drawn
    // into.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(drawing));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    Invalidate();
}

}  // namespace gl

namespace {

// What is drawn shows in the colour texture; nothing to do single-sampled.
void ResolveFrame(const FrameTarget& f) {
    if (f.multisampled) gl::ResolveMultisampled(f.multisampled, f.framebuffer, f.width, f.height);
}

// Takes a context that is already current, checks its version and sets the state that lasts as
// long as it does. A null context passes straight through, leaving `error` as it was.
std::shared_ptr<Device> Started(std::unique_ptr<gl::Context> context, std::string& error) {
    if (!context) return nullptr;
    // The version is ten times the major number plus the minor: 3.2 reads as 32, fails here and is
    // printed back as 32 / 10 and 32 % 10.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // Numbers every context the process makes, as World numbers worlds: GPU
    // names made under one generation are never used under another.
    static uint32_t nextGeneration = 1;
    auto d = std::make_shared<Device>();
    d->context = std::move(context);
    d->generation = nextGeneration++;
    // Set once for the context, so draws into render textures before any
    // frame see them too. Front faces wind clockwise on screen, as the
    // engine's meshes do.
    glFrontFace(GL_CW);
    // What a mesh without a stream reads: white colour, a normal facing the
    // viewer of a quad in the xy plane.
    glVertexAttrib4f(detail::kAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(detail::kAttribNormal, 0.0f, 0.0f, -1.0f, 0.0f);
    // These values belong to the context and not to a vertex array, so they hold whichever one is
    // bound.
    glVertexAttrib4f(detail::kAttribTangent, 1.0f, 0.0f, 0.0f, 1.0f);
    return d;
}

}  // namespace

namespace gl {

// Makes the context current as a side effect, so GL calls may follow a true answer.
bool Ready() { return Current() != nullptr; }

// Real generations count from 1, which leaves 0 to mean no device.
uint32_t Generation() {
    Device* d = Current();
    return d ? d->generation : 0;
}

// Only called while Ready.
RenderStats& Stats() { return Current()->stats; }

GLuint FrameBuffer() {
    Device* d = Current();
    if (!d) return 0;
    return d->frame.multisampled ? d->frame.multisampled : d->frame.framebuffer;
}

// With multisampling this shows the last resolve, not what has been drawn since.
GLuint FrameColorTexture() {
    Device* d = Current();
    return d ? d->frame.color : 0;
}

void BeginFrame(int width, int height) {
    Device* d = Current();
    if (!d) return;
    FrameTarget& f = d->frame;
    // A zero-sized attachment would make the framebuffer incomplete.
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int samples = SupportedSamples(QualitySettings::antiAliasing());
    // Compares the supported count, not the asked one: with 8 asked and 4 given, `samples` is 4
    // every frame and the target is kept. A changed quality setting takes effect here, at the next
    // frame.
    if (!f.framebuffer || f.width != width || f.height != height || f.samples != samples) {
        ReleaseFrame(*d);
        Invalidate();
        MakeFrame(f, width, height, samples);
        // MakeFrame bound objects directly, and GL may hand out the names just deleted again, so a
        // cached name proves nothing.
        Invalidate();
    }
    BindFrameBuffer(FrameBuffer());
}

void UseProgram(GLuint program) {
    Device* d = Current();
    if (!d || d->bound.program == program) return;
    glUseProgram(program);
    d->bound.program = program;
}

void BindVertexArray(GLuint vao) {
    Device* d = Current();
    if (!d || d->bound.vao == vao) return;
    glBindVertexArray(vao);
    d->bound.vao = vao;
}

void BindTexture(int unit, GLuint texture) {
    Device* d = Current();
    if (!d) return;
    BoundState& b = d->bound;
    // The unit is made active even when the texture is bound there already:
    // an upload binds in order to write to the texture through the active
    // unit, and would otherwise write into whatever the last draw bound.
    if (b.activeUnit != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        b.activeUnit = unit;
    }
    if (b.textures[unit] == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    b.textures[unit] = texture;
}

// Binds for reading and drawing together, and the cache keeps one name for both; code that binds
// just one of them has to invalidate.
void BindFrameBuffer(GLuint framebuffer) {
    Device* d = Current();
    if (!d || d->bound.framebuffer == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    d->bound.framebuffer = framebuffer;
}

// Changes nothing in GL; it forgets the record, raster state included, so that the next calls are
// sent in full.
void Invalidate() {
    if (Device* d = Current()) d->bound = BoundState{};
}

void ApplyRasterState(const RasterState& s) {
    Device* d = Current();
    if (!d) return;
    BoundState& b = d->bound;
    bool all = !b.rasterKnown;
    const RasterState& r = b.raster;
    if (all || s.blend != r.blend) (s.blend ? glEnable : glDisable)(GL_BLEND);
    // Factors are recorded but not sent while blending is off. Testing `!r.blend` sends them once
    // it comes on, even if they equal the recorded ones.
    if (s.blend && (all || s.srcColor != r.srcColor || s.dstColor != r.dstColor || s.srcAlpha != r.srcAlpha ||
                    s.dstAlpha != r.dstAlpha || !r.blend))
        glBlendFuncSeparate(s.srcColor, s.dstColor, s.srcAlpha, s.dstAlpha);
    if (all || s.depthTest != r.depthTest) (s.depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
    if (all || s.depthFunc != r.depthFunc) glDepthFunc(s.depthFunc);
    // The depth and colour masks limit glClear as well as draws, so a clear depends on the state
    // left here.
    if (all || s.depthWrite != r.depthWrite) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || s.cullFace != r.cullFace) {
        // GL_NONE is no valid argument of glCullFace; it stands for culling switched off.
        if (s.cullFace == GL_NONE) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(s.cullFace);
        }
    }
    if (all || s.colorWrite != r.colorWrite) {
        GLboolean c = s.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(c, c, c, c);
    }
    // Has to come last: `r` refers to this same record, and the comparisons above need the old
    // values.
    b.raster = s;
    b.rasterKnown = true;
}

void Present() {
    Device* d = Current();
    if (!d || !d->frame.framebuffer) return;
    // Headless, nothing shows the frame: it is resolved when it is read.
    if (d->context->mode() == RenderMode::Window) ResolveFrame(d->frame);
    d->context->Present(d->frame.framebuffer, d->frame.width, d->frame.height);
    ++d->stats.framesPresented;
}

// glGetError hands back and clears one error at a time, hence the loop. GL_INVALID_OPERATION is
// logged as 0x0502.
void CheckErrors(const char* where) {
    if (!Ready()) return;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", unsigned(e));
        Debug::LogError(std::string("OpenGL error ") + code + " in " + where);
    }
}

// The rectangle must lie wholly inside the framebuffer: at width 100, x 90 with width 10 is read,
// with width 11 refused, leaving `out` untouched. The framebuffer must be single-sampled, as
// glReadPixels rejects a multisampled one.
bool ReadFramebuffer(GLuint framebuffer, int framebufferWidth, int framebufferHeight, int x, int y, int width,
                     int height, std::vector<Color32>& out) {
    if (!Ready() || !framebuffer || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > framebufferWidth ||
        y + height > framebufferHeight)
        return false;
    out.resize(size_t(width) * size_t(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // The read binding now differs from the draw binding, which the cache cannot express.
    Invalidate();
    return true;
}

}  // namespace gl

RenderDevice::RenderDevice(std::shared_ptr<gl::Device> device) : device_(std::move(device)) {}

std::unique_ptr<RenderDevice> RenderDevice::StartHeadless(std::string& error) {
    auto device = Started(gl::CreateHeadlessContext(error), error);
    return device ? std::unique_ptr<RenderDevice>(new RenderDevice(std::move(device))) : nullptr;
}

std::unique_ptr<RenderDevice> RenderDevice::StartInWindow(RenderWindow& window, std::string& error) {
    auto device = Started(gl::CreateWindowContext(window), error);
    return device ? std::unique_ptr<RenderDevice>(new RenderDevice(std::move(device))) : nullptr;
}

RenderDevice::~RenderDevice() {
    Device& d = *device_;
    // Deletes act on the current context, and the same names may belong to other objects in
    // another device's context.
    if (!d.context->IsCurrent()) d.context->MakeCurrent();
    ReleaseFrame(d);
    // Worlds still attached keep the Device itself, but Current() gives them null from here on.
    d.context.reset();
    d.bound = BoundState{};
}

RenderMode RenderDevice::mode() const { return device_->context->mode(); }

// Works on this device directly, so no world needs to be attached.
std::string RenderDevice::description() const {
    if (!device_->context->IsCurrent()) device_->context->MakeCurrent();
    device_->bound = BoundState{};
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

// The frame uses both a texture and renderbuffers, so the smaller limit counts, and the viewport
// has to cover it. Limits of 16384, 8192 and a 16384 viewport give 8192 a side.
std::pair<int, int> RenderDevice::maxFrameSize() const {
    if (!device_->context->IsCurrent()) device_->context->MakeCurrent();
    GLint renderbuffer = 0, texture = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const int side = std::min(renderbuffer, texture);
    return {std::min(side, int(viewport[0])), std::min(side, int(viewport[1]))};
}

void RenderDevice::Attach(World& world) {
    world.Module<WorldDevice>().device = device_;
    Application::SetScreenshotHandler(world, &ScreenCapture::CaptureScreenshot);
}

void RenderDevice::Detach(World& world) {
    // FindModule does not add a slot to a world that had none.
    if (WorldDevice* slot = world.FindModule<WorldDevice>()) slot->device.reset();
    Application::SetScreenshotHandler(world, nullptr);
}

bool RenderDevice::active() { return Current() != nullptr; }

// False before the first BeginFrame, when there is no framebuffer yet. Rows count from the bottom,
// as in GL.
bool RenderDevice::ReadPixels(int x, int y, int width, int height, std::vector<Color32>& out) {
    const Device* d = Current();
    if (!d) return false;
    const FrameTarget& f = d->frame;
    ResolveFrame(f);
    return gl::ReadFramebuffer(f.framebuffer, f.width, f.height, x, y, width, height, out);
}

// A pixel outside the frame, or no device, gives a default Color32.
Color32 RenderDevice::ReadPixel(int x, int y) {
    std::vector<Color32> one;
    return ReadPixels(x, y, 1, 1, one) ? one[0] : Color32();
}

int RenderDevice::frameWidth() {
    const Device* d = Current();
    return d ? d->frame.width : 0;
}

int RenderDevice::frameHeight() {
    const Device* d = Current();
    return d ? d->frame.height : 0;
}

RenderStats RenderDevice::stats() {
    const Device* d = Current();
    return d ? d->stats : RenderStats{};
}

}  // namespace engine
