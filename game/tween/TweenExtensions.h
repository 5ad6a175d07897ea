// One-call tweens on a transform or a material: each builds default settings
// (one iteration, no delay, the manager's default ease, loop and update
// modes), adds one channel and starts the tween. The new tween is returned for
// further configuration. "From" operations jump to the given value and return
// to the current one.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Material.h"
#include "game/tween/TransformChannels.h"

namespace game {

using namespace engine;

class Tween;

struct TweenExtensions {
    TweenExtensions() = delete;

    static std::shared_ptr<Tween> RotateTo(Transform* transform, bool relative, float duration, const Vector3& angles);
    static std::shared_ptr<Tween> LocalRotateTo(Transform* transform, bool relative, float duration,
                                                const Vector3& angles);
    static std::shared_ptr<Tween> EulerAnglesTo(Transform* transform, bool relative, float duration,
                                                const Vector3& angles);
    static std::shared_ptr<Tween> LocalEulerAnglesTo(Transform* transform, bool relative, float duration,
                                                     const Vector3& angles);
    static std::shared_ptr<Tween> MoveTo(Transform* transform, bool relative, float duration, const Vector3& position);
    static std::shared_ptr<Tween> LocalMoveTo(Transform* transform, bool relative, float duration,
                                              const Vector3& position);
    static std::shared_ptr<Tween> ScaleTo(Transform* transform, bool relative, float duration, const Vector3& scale);
    static std::shared_ptr<Tween> ScaleTo(Transform* transform, bool relative, float duration, float scale);
    static std::shared_ptr<Tween> Shake(Transform* transform, ShakeParts parts, int frameInterval, bool local,
                                        float duration, const Vector3& strength);

    static std::shared_ptr<Tween> RotateFrom(Transform* transform, bool relative, float duration,
                                             const Vector3& angles);
    static std::shared_ptr<Tween> LocalRotateFrom(Transform* transform, bool relative, float duration,
                                                  const Vector3& angles);
    static std::shared_ptr<Tween> EulerAnglesFrom(Transform* transform, bool relative, float duration,
                                                  const Vector3& angles);
    static std::shared_ptr<Tween> LocalEulerAnglesFrom(Transform* transform, bool relative, float duration,
                                                       const Vector3& angles);
    static std::shared_ptr<Tween> MoveFrom(Transform* transform, bool relative, float duration,
                                           const Vector3& position);
    static std::shared_ptr<Tween> LocalMoveFrom(Transform* transform, bool relative, float duration,
                                                const Vector3& position);
    static std::shared_ptr<Tween> ScaleFrom(Transform* transform, bool relative, float duration, const Vector3& scale);

    // The colour property is named as the shader names it; never relative.
    static std::shared_ptr<Tween> ColorTo(Material* material, const std::string& propertyName, float duration,
                                          const Color& color);
    static std::shared_ptr<Tween> ColorFrom(Material* material, const std::string& propertyName, float duration,
                                            const Color& color);
};

}  // namespace game
