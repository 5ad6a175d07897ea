// The low-level drawing state: clearing the active target and the matrices
// immediate draws (Graphics::DrawMeshNow, Graphics::Blit) use. The matrices
// are the shader globals "_MatrixV" (the model-view, as the engine calls
// it), "_MatrixP" and "_MatrixVP"; a camera sets them when it draws.
#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"

namespace engine {

class GL {
public:
    // Clears the active target's viewport.
    static void Clear(bool clearDepth, bool clearColor, const Color& backgroundColor, float depth = 1.0f);

    // Saves and restores the three matrices.
    static void PushMatrix();
    static void PopMatrix();
    // (0, 0) at the lower left of the target, (1, 1) at its upper right; z
    // from -1 to 100 as the engine's orthographic load does; identity
    // model-view.
    static void LoadOrtho();
    // Identity model-view.
    static void LoadIdentity();
    static void LoadProjectionMatrix(const Matrix4x4& projection);
    static void MultMatrix(const Matrix4x4& matrix);
    static Matrix4x4 modelview();
    static void set_modelview(const Matrix4x4& value);
    static Matrix4x4 projection();
};

}  // namespace engine
