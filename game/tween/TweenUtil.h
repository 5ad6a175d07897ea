// The ease-function table and the unclamped "start + change x progress"
// operations that channels turn eased progress into values with.
#pragma once

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "game/tween/EaseKind.h"
#include "game/tween/Easing.h"

namespace game {

using namespace engine;

struct TweenUtil {
    TweenUtil() = delete;

    // The equation of the kind; every kind outside 0..31 (negative ones too)
    // gives the linear equation. The same kind always gives the same function.
    static EaseFunction GetEaseFunction(EaseKind kind);

    // start + change x t per component (colours include alpha); t is not
    // clamped, so overshooting eases carry the value past the end.
    static Color AddScaled(const Color& start, const Color& change, float t);
    static Vector2 AddScaled(const Vector2& start, const Vector2& change, float t);
    static Vector3 AddScaled(const Vector3& start, const Vector3& change, float t);
    static Vector4 AddScaled(const Vector4& start, const Vector4& change, float t);
};

}  // namespace game
