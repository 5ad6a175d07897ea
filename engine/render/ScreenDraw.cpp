/*
 * Draws screen-space meshes into the frame through the shared draw path. Begin binds the screen as
 * the target, DrawMesh sets its own viewport and scissor before passing a DrawCall on, and End
 * switches the scissor test off again. Without a ready device Begin gives false, and DrawMesh and
 * End do nothing.
 */
#include "engine/render/ScreenDraw.h"

#include <algorithm>

#include "engine/render/internal/Draw.h"
#include "engine/render/internal/GL.h"
#include "engine/render/internal/Pipeline.h"
#include "engine/render/internal/Target.h"

namespace engine {

void ScreenDraw::EnsureFrame() { detail::EnsureRenderHooks(); }

bool ScreenDraw::Begin() {
    if (!gl::Ready()) return false;
    // Through the target state, so that the active render texture reads as
    // the screen while the overlay draws there.
    detail::BindTarget(nullptr);
    return true;
}

void ScreenDraw::DrawMesh(Mesh& mesh, int submesh, const Material& material, const Matrix4x4& localToWorld,
                          const MaterialPropertyBlock& values, const MaterialPropertyBlock& builtins,
                          const Rect& viewport, const Rect* scissor) {
    if (!gl::Ready()) return;
    glViewport(GLint(viewport.x), GLint(viewport.y), GLsizei(viewport.width), GLsizei(viewport.height));
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
        // OpenGL refuses a negative size and would keep the previous box. A width of -5 becomes 0
        // here, which clips everything away.
        glScissor(GLint(scissor->x), GLint(scissor->y), GLsizei(std::max(scissor->width, 0.0f)),
                  GLsizei(std::max(scissor->height, 0.0f)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    detail::DrawCall call;
    call.mesh = &mesh;
    call.submesh = submesh;
    call.material = &material;
    call.localToWorld = localToWorld;
    call.block = &values;
    call.builtin = &builtins;
    detail::Draw(call);
}

void ScreenDraw::End() {
    // The scissor test also limits glClear, so left on it would cut a later clear down to the last
    // box.
    if (gl::Ready()) glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
