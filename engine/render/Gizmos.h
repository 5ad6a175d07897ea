// Visual debugging drawn over the scene: lines and wire or solid shapes,
// in the colour and matrix set last. Behaviours draw them in OnDrawGizmos,
// which runs once a frame before the cameras draw; shapes from anywhere else
// in the frame are drawn too. Every camera draws them over its scene, in
// development builds and only while enabled; otherwise every call is a no-op.
#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Vector3.h"

namespace engine {

class Gizmos {
public:
    // Off until turned on; always off outside development builds.
    static bool enabled();
    static void set_enabled(bool value);

    // Both go back to white and identity before each OnDrawGizmos.
    static Color color();
    static void set_color(const Color& value);
    static Matrix4x4 matrix();
    static void set_matrix(const Matrix4x4& value);

    static void DrawLine(const Vector3& from, const Vector3& to);
    static void DrawRay(const Vector3& from, const Vector3& direction);
    static void DrawWireCube(const Vector3& center, const Vector3& size);
    static void DrawCube(const Vector3& center, const Vector3& size);
    static void DrawWireSphere(const Vector3& center, float radius);
    static void DrawSphere(const Vector3& center, float radius);
};

}  // namespace engine
