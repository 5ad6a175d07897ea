/*
 * Keeps the view and projection matrices in the shader globals and holds no copy of its own, so
 * each getter reads them back from there. Changes go through SetMatrices, which rewrites the
 * combined matrix too, so the three agree. A stack held by the current world lets callers put the
 * pair back after a temporary change.
 */
#include "engine/render/GL.h"

#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/internal/Draw.h"
#include "engine/render/internal/GL.h"
#include "engine/render/internal/Target.h"

namespace engine {

namespace {

int ViewId() {
    static const int id = Shader::PropertyToID("_MatrixV");
    return id;
}

int ProjectionId() {
    static const int id = Shader::PropertyToID("_MatrixP");
    return id;
}

// The product order sends a point through the view first, then the projection.
void SetMatrices(const Matrix4x4& view, const Matrix4x4& projection) {
    static const int vp = Shader::PropertyToID("_MatrixVP");
    MaterialPropertyBlock& g = Shader::globals();
    g.SetMatrix(ViewId(), view);
    g.SetMatrix(ProjectionId(), projection);
    g.SetMatrix(vp, projection * view);
}

// The matrices pushed are the world's, as the globals they come from are.
struct MatrixStack {
    std::vector<std::pair<Matrix4x4, Matrix4x4>> saved;
};

std::vector<std::pair<Matrix4x4, Matrix4x4>>& Stack() { return World::current().Module<MatrixStack>().saved; }

}  // namespace

void GL::Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth) {
    if (!gl::Ready()) return;
    detail::Clear(clearColor, clearDepth, backgroundColor, depth);
}

void GL::PushMatrix() { Stack().emplace_back(modelview(), projection()); }

void GL::PopMatrix() {
    auto& stack = Stack();
    if (stack.empty()) return;
    // Restore before popping: the arguments refer into the entry that pop_back destroys.
    SetMatrices(stack.back().first, stack.back().second);
    stack.pop_back();
}

void GL::LoadOrtho() { SetMatrices(Matrix4x4::identity(), Matrix4x4::Ortho(0, 1, 0, 1, -1, 100)); }

void GL::LoadIdentity() { SetMatrices(Matrix4x4::identity(), projection()); }

void GL::LoadProjectionMatrix(const Matrix4x4& value) { SetMatrices(modelview(), value); }

// The new matrix goes on the right, so a vertex p ends up at modelview * (matrix * p): it meets
// the new matrix first.
void GL::MultMatrix(const Matrix4x4& matrix) { SetMatrices(modelview() * matrix, projection()); }

Matrix4x4 GL::modelview() { return Shader::globals().GetMatrix(ViewId()); }

void GL::set_modelview(const Matrix4x4& value) { SetMatrices(value, projection()); }

Matrix4x4 GL::projection() { return Shader::globals().GetMatrix(ProjectionId()); }

}  // namespace engine
