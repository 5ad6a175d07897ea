/*
 * Directs draws to a render texture or the screen and issues those made outside a camera's own
 * pass. The current world's TargetState remembers the bound target, the stack of drawing cameras
 * and the material pass. Binds go through detail::BindTarget; Blit binds, then draws a quad under
 * temporary matrices, while DrawMeshNow draws into whatever is bound, with the pass left by
 * SetCurrentPass.
 */
#include "engine/render/Graphics.h"

#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/internal/Draw.h"
#include "engine/render/internal/GL.h"
#include "engine/render/internal/Target.h"

namespace engine {

namespace {

struct CameraEntry {
    Ref<RenderTexture> texture;
    Rect viewport;
};

// Where the world's draws go, and what the drawing camera and pass are.
struct TargetState {
    Ref<RenderTexture> target;
    // The last entry is the camera drawing now; those below it wait for the nested one to finish.
    std::vector<CameraEntry> cameras;
    Ref<Material> passMaterial;
    int pass = -1;
};

TargetState& T() { return World::current().Module<TargetState>(); }

// What a blit draws, one of each a world: the material a blit without one
// copies with, and the unit square in the xy plane, drawn under
// GL::LoadOrtho to cover the viewport and wound clockwise as seen, as front
// faces are. The square's GPU copy goes with the world, while its device is
// still attached.
struct BlitResources {
    Ref<Material> copy;
    std::unique_ptr<Mesh> quad;
};

Material* CopyMaterial() {
    return EnsureWorldMaterial(World::current().Module<BlitResources>().copy, Shader::Find("Hidden/BlitCopy"),
                               "Hidden/BlitCopy");
}

Mesh* BlitQuad() {
    std::unique_ptr<Mesh>& quad = World::current().Module<BlitResources>().quad;
    if (!quad) {
        quad = std::make_unique<Mesh>("Blit Quad");
        // Each uv below equals its corner's x and y, so uv (0, 0) lands at the target's lower
        // left.
        quad->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        quad->set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        // Corners (0, 0), (0, 1), (1, 0), then (0, 1), (1, 1), (1, 0), both clockwise.
        quad->set_triangles({0, 2, 1, 2, 3, 1});
    }
    return quad.get();
}

int MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

}  // namespace

namespace detail {

int TargetWidth(const RenderTexture* target) { return target ? target->width() : Screen::width(); }

int TargetHeight(const RenderTexture* target) { return target ? target->height() : Screen::height(); }

void BindTarget(RenderTexture* target) {
    BindTarget(target, Rect(0, 0, float(TargetWidth(target)), float(TargetHeight(target))));
}

void BindTarget(RenderTexture* target, const Rect& viewport) {
    TargetState& t = T();
    // Recorded before the device check, so ActiveTarget() gives the same answer with no device
    // ready.
    t.target = Ref(target);
    if (!gl::Ready()) return;
    // The screen needs a frame to draw into, so one is begun if there is none yet.
    if (!target && !gl::FrameBuffer()) gl::BeginFrame(Screen::width(), Screen::height());
    gl::BindFrameBuffer(target ? target->framebuffer() : gl::FrameBuffer());
    // The casts drop the fraction: 100.9 becomes 100.
    GLint x = GLint(viewport.x), y = GLint(viewport.y), w = GLint(viewport.width), h = GLint(viewport.height);
    glViewport(x, y, w, h);
    // Clears keep to the viewport, as the engine's do.
    glScissor(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor box, which is why the test is on and the
    // two rectangles match.
    glEnable(GL_SCISSOR_TEST);
}

RenderTexture* ActiveTarget() {
    // Render textures may go after their world (a test's own, on its stack).
    if (!World::exists()) return nullptr;
    const TargetState* t = World::current().FindModule<TargetState>();
    return t ? t->target.get() : nullptr;
}

bool ReadTargetPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<Color32>& out) {
    if (!target) return RenderDevice::ReadPixels(x, y, width, height, out);
    return gl::ReadFramebuffer(target->resolvedFramebuffer(), target->width(), target->height(), x, y, width, height,
                               out);
}

// Entries are pushed and popped without a check of whose they are, so scopes must end in the
// reverse order of their creation, as local objects do.
CameraTargetScope::CameraTargetScope(RenderTexture* target, const Rect& viewport) {
    T().cameras.push_back({Ref<RenderTexture>(target), viewport});
}

CameraTargetScope::~CameraTargetScope() { T().cameras.pop_back(); }

// On false the two outputs are left as the caller had them.
bool CurrentCameraTarget(RenderTexture*& target, Rect& viewport) {
    const TargetState& t = T();
    if (t.cameras.empty()) return false;
    target = t.cameras.back().texture.get();
    viewport = t.cameras.back().viewport;
    return true;
}

void SetCurrentPass(const Material* material, int pass) {
    // The Ref takes a non-const pointer; CurrentPass hands the material back as const.
    T().passMaterial = Ref(const_cast<Material*>(material));
    T().pass = pass;
}

bool CurrentPass(const Material*& material, int& pass) {
    const TargetState& t = T();
    if (!t.passMaterial) return false;
    material = t.passMaterial.get();
    pass = t.pass;
    return true;
}

}  // namespace detail

void Graphics::SetRenderTarget(RenderTexture* target) { detail::BindTarget(target); }

void Graphics::SetRenderTarget(const RenderBuffer& colorBuffer, const RenderBuffer& depthBuffer) {
    if (depthBuffer.texture.get() != colorBuffer.texture.get())
        Debug::LogError("Graphics.SetRenderTarget: the colour and depth buffers must belong to one render texture");
    detail::BindTarget(colorBuffer.texture.get());
}

RenderBuffer Graphics::activeColorBuffer() { return {Ref<RenderTexture>(detail::ActiveTarget()), false}; }

RenderBuffer Graphics::activeDepthBuffer() { return {Ref<RenderTexture>(detail::ActiveTarget()), true}; }

void Graphics::Blit(Texture* source, RenderTexture* destination) { Blit(source, destination, nullptr, -1); }

void Graphics::Blit(Texture* source, Material* material, int pass) { Blit(source, nullptr, material, pass); }

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, int pass) {
    Material* m = material ? material : CopyMaterial();
    // The texture stays set on the material after the blit.
    if (source) m->SetTexture(MainTexId(), source);
    RenderTexture* cameraTarget = nullptr;
    Rect cameraViewport;
    // The drawing camera's own target keeps the camera's rectangle.
    if (detail::CurrentCameraTarget(cameraTarget, cameraViewport) && (!destination || destination == cameraTarget))
        detail::BindTarget(cameraTarget, cameraViewport);
    else
        detail::BindTarget(destination);
    // Comes after the bind, so the destination becomes active even with no device ready.
    if (!gl::Ready()) return;
    // The quad needs its own matrices; without the push and pop, draws after the blit would lose
    // the camera's.
    GL::PushMatrix();
    GL::LoadOrtho();
    detail::DrawCall call;
    call.mesh = BlitQuad();
    call.material = m;
    call.pass = pass;
    detail::Draw(call);
    GL::PopMatrix();
    // Asks for the active target rather than the destination, as a null destination may have meant
    // the camera's texture. The screen has no texture to mark.
    if (RenderTexture* drawn = detail::ActiveTarget()) drawn->MarkDrawn();
}

void Graphics::DrawMeshNow(Mesh* mesh, const Matrix4x4& matrix, int subMeshIndex) {
    const Material* material = nullptr;
    int pass = 0;
    // With no pass set there is no material to draw with, so the call does nothing.
    if (!mesh || !detail::CurrentPass(material, pass)) return;
    detail::DrawCall call;
    call.mesh = mesh;
    call.submesh = subMeshIndex;
    call.material = material;
    call.localToWorld = matrix;
    call.pass = pass;
    detail::Draw(call);
}

void Graphics::DrawMeshNow(Mesh* mesh, const Vector3& position, const Quaternion& rotation, int subMeshIndex) {
    DrawMeshNow(mesh, Matrix4x4::TRS(position, rotation, Vector3::one()), subMeshIndex);
}

}  // namespace engine
