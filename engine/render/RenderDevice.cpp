#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/internal/Context.h"
#include "engine/render/internal/GL.h"
#include "engine/render/internal/GpuMesh.h"

namespace engine {

namespace {

struct FrameTarget {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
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
    GLuint textures[32];
    int activeUnit = -1;
    gl::RasterState raster;
    bool rasterKnown = false;

    BoundState() { std::fill(std::begin(textures), std::end(textures), kUnknown); }
};

struct Device {
    std::unique_ptr<gl::Context> context;
    uint32_t generation = 0;
    RenderStats stats;
    FrameTarget frame;
    BoundState bound;
};

// Never freed: GPU objects held by statics may be released at exit, after
// any ordinary static would be gone.
Device& D() {
    static Device* device = new Device;
    return *device;
}

void ReleaseFrame() {
    FrameTarget& f = D().frame;
    if (f.framebuffer) glDeleteFramebuffers(1, &f.framebuffer);
    if (f.color) glDeleteTextures(1, &f.color);
    if (f.depth) glDeleteRenderbuffers(1, &f.depth);
    f = FrameTarget{};
}

bool Started(std::unique_ptr<gl::Context> context, std::string& error) {
    if (!context) return false;
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return false;
    }
    Device& d = D();
    d.context = std::move(context);
    ++d.generation;
    d.bound = BoundState{};
    d.frame = FrameTarget{};
    // Set once for the context, so draws into render textures before any
    // frame see them too. Front faces wind clockwise on screen, as the
    // engine's meshes do.
    glFrontFace(GL_CW);
    // What a mesh without a stream reads: white colour, a normal facing the
    // viewer of a quad in the xy plane.
    glVertexAttrib4f(detail::kAttribColor, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib4f(detail::kAttribNormal, 0.0f, 0.0f, -1.0f, 0.0f);
    glVertexAttrib4f(detail::kAttribTangent, 1.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

}  // namespace

namespace gl {

bool Ready() { return D().context != nullptr; }

uint32_t Generation() { return D().generation; }

RenderStats& Stats() { return D().stats; }

GLuint FrameBuffer() { return D().frame.framebuffer; }

GLuint FrameColorTexture() { return D().frame.color; }

void BeginFrame(int width, int height) {
    if (!Ready()) return;
    FrameTarget& f = D().frame;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (!f.framebuffer || f.width != width || f.height != height) {
        ReleaseFrame();
        Invalidate();
        f.width = width;
        f.height = height;
        glGenTextures(1, &f.color);
        glBindTexture(GL_TEXTURE_2D, f.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &f.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, f.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &f.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, f.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, f.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("the frame target is incomplete: nothing will be drawn");
        Invalidate();
    }
    BindFrameBuffer(f.framebuffer);
}

void UseProgram(GLuint program) {
    BoundState& b = D().bound;
    if (b.program == program) return;
    glUseProgram(program);
    b.program = program;
}

void BindVertexArray(GLuint vao) {
    BoundState& b = D().bound;
    if (b.vao == vao) return;
    glBindVertexArray(vao);
    b.vao = vao;
}

void BindTexture(int unit, GLuint texture) {
    BoundState& b = D().bound;
    if (b.textures[unit] == texture) return;
    if (b.activeUnit != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        b.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    b.textures[unit] = texture;
}

void BindFrameBuffer(GLuint framebuffer) {
    BoundState& b = D().bound;
    if (b.framebuffer == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    b.framebuffer = framebuffer;
}

void Invalidate() { D().bound = BoundState{}; }

void ApplyRasterState(const RasterState& s) {
    BoundState& b = D().bound;
    bool all = !b.rasterKnown;
    const RasterState& r = b.raster;
    if (all || s.blend != r.blend) (s.blend ? glEnable : glDisable)(GL_BLEND);
    if (s.blend && (all || s.srcColor != r.srcColor || s.dstColor != r.dstColor || s.srcAlpha != r.srcAlpha ||
                    s.dstAlpha != r.dstAlpha || !r.blend))
        glBlendFuncSeparate(s.srcColor, s.dstColor, s.srcAlpha, s.dstAlpha);
    if (all || s.depthTest != r.depthTest) (s.depthTest ? glEnable : glDisable)(GL_DEPTH_TEST);
    if (all || s.depthFunc != r.depthFunc) glDepthFunc(s.depthFunc);
    if (all || s.depthWrite != r.depthWrite) glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (all || s.cullFace != r.cullFace) {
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
    b.raster = s;
    b.rasterKnown = true;
}

void Present() {
    Device& d = D();
    if (!d.context || !d.frame.framebuffer) return;
    d.context->Present(d.frame.framebuffer, d.frame.width, d.frame.height);
    ++d.stats.framesPresented;
}

void CheckErrors(const char* where) {
    if (!Ready()) return;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", unsigned(e));
        Debug::LogError(std::string("OpenGL error ") + code + " in " + where);
    }
}

bool ReadFramebuffer(GLuint framebuffer, int framebufferWidth, int framebufferHeight, int x, int y, int width,
                     int height, std::vector<Color32>& out) {
    if (!Ready() || !framebuffer || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > framebufferWidth ||
        y + height > framebufferHeight)
        return false;
    out.resize(size_t(width) * size_t(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    Invalidate();
    return true;
}

}  // namespace gl

bool RenderDevice::StartHeadless(std::string& error) {
    if (mode() == RenderMode::Headless) return true;
    if (active()) {
        error = "a window is open";
        return false;
    }
    return Started(gl::CreateHeadlessContext(error), error);
}

bool RenderDevice::OpenWindow(std::string_view title, std::string& error) {
    if (mode() == RenderMode::Window) return true;
    if (active()) {
        error = "a headless context is running";
        return false;
    }
    return Started(gl::CreateWindowContext(title, Screen::width(), Screen::height(), error), error);
}

void RenderDevice::Shutdown() {
    Device& d = D();
    if (!d.context) return;
    ReleaseFrame();
    d.context.reset();
    d.bound = BoundState{};
}

RenderMode RenderDevice::mode() { return D().context ? D().context->mode() : RenderMode::None; }

std::string RenderDevice::description() {
    if (!gl::Ready()) return "no renderer";
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_RENDERER) + ", OpenGL " + text(GL_VERSION);
}

bool RenderDevice::PumpEvents() { return !D().context || D().context->PumpEvents(); }

bool RenderDevice::ReadPixels(int x, int y, int width, int height, std::vector<Color32>& out) {
    const FrameTarget& f = D().frame;
    return gl::ReadFramebuffer(f.framebuffer, f.width, f.height, x, y, width, height, out);
}

Color32 RenderDevice::ReadPixel(int x, int y) {
    std::vector<Color32> one;
    return ReadPixels(x, y, 1, 1, one) ? one[0] : Color32();
}

int RenderDevice::frameWidth() { return D().frame.width; }

int RenderDevice::frameHeight() { return D().frame.height; }

const RenderStats& RenderDevice::stats() { return D().stats; }

}  // namespace engine
