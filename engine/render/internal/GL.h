// Private to engine/render: the OpenGL entry points and the small amount of
// state the renderer shares between its files (the current context's
// generation, the frame target and a cache of bound state). Nothing outside
// engine/render includes this.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine::gl {

// True while a context is current; every GL call is guarded by it, which is
// what makes --no-render a no-op.
bool Ready();
// Changes each time a context is made, so that objects holding names from an
// earlier context know to make new ones instead of deleting stale names.
uint32_t Generation();

RenderStats& Stats();

// The frame every camera draws into: a colour texture and a depth-stencil
// buffer the size of the screen, multisampled as QualitySettings asks (and
// resolved into the texture before it is shown or read). The window shows it
// on present.
GLuint FrameBuffer();
GLuint FrameColorTexture();
// Makes the frame target the screen's size (recreating it when that changed)
// and binds it.
void BeginFrame(int width, int height);
// Shows the frame (in the window) once everything of it is drawn.
void Present();

// The state cache: redundant binds are skipped. Anything that binds behind
// the cache's back must call Invalidate.
void UseProgram(GLuint program);
void BindVertexArray(GLuint vao);
void BindTexture(int unit, GLuint texture);
// Uploads bind here; draws use the units below it.
constexpr int kUploadUnit = 15;
void BindFrameBuffer(GLuint framebuffer);
void Invalidate();
// Copies a multisampled framebuffer's colour into a single-sampled one of the
// same size, keeping the bound framebuffer and the scissor test.
void ResolveMultisampled(GLuint from, GLuint to, int width, int height);
// Reads RGBA pixels of a framebuffer of the given size, rows from the bottom;
// false outside it or without a device.
bool ReadFramebuffer(GLuint framebuffer, int framebufferWidth, int framebufferHeight, int x, int y, int width,
                     int height, std::vector<Color32>& out);

// Render state as shaders declare it.
struct RasterState {
    bool blend = false;
    GLenum srcColor = GL_ONE, dstColor = GL_ZERO, srcAlpha = GL_ONE, dstAlpha = GL_ZERO;
    bool depthTest = true;
    GLenum depthFunc = GL_LEQUAL;
    bool depthWrite = true;
    GLenum cullFace = GL_BACK;  // GL_NONE: no culling
    bool colorWrite = true;

    friend bool operator==(const RasterState&, const RasterState&) = default;
};
void ApplyRasterState(const RasterState& state);

// Logs GL errors raised since the last check, naming `where`.
void CheckErrors(const char* where);

}  // namespace engine::gl
