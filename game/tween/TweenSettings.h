// The fluent builder of a tween: everything but the target and the duration.
// Fill it and hand it to TweenManager::To or From (or the Tween constructor).
// One settings object may serve several tweens: the first tween binds its
// channels, later tweens get copies.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "game/tween/EaseKind.h"
#include "game/tween/TweenBase.h"

namespace game {

using namespace engine;

class TweenChannel;
class TweenPath;
enum class PathLookMode : int32_t;
enum class ShakeParts : int32_t;

class TweenSettings {
public:
    // Ease kind, loop mode and update mode come from the manager's defaults.
    TweenSettings();

    std::vector<std::shared_ptr<TweenChannel>> channels;
    int id = 0;
    float delay = 0;
    // Negative: endless.
    int iterations = 1;
    // A whole number here; the tween's own time scale is a float.
    int timeScale = 1;
    LoopMode loopMode;
    EaseKind easeKind;
    bool startPaused = false;
    TweenUpdateMode updateMode;
    bool isFrom = false;
    TweenCallback onInitialised;
    TweenCallback onStarted;
    TweenCallback onLoopStarted;
    TweenCallback onUpdated;
    TweenCallback onLoopEnded;
    TweenCallback onFinished;

    TweenSettings& SetId(int value);
    TweenSettings& SetDelay(float seconds);
    TweenSettings& SetIterations(int count);
    TweenSettings& SetIterations(int count, LoopMode mode);
    TweenSettings& SetTimeScale(int scale);
    TweenSettings& SetEaseKind(EaseKind kind);
    TweenSettings& SetPaused();
    TweenSettings& SetUpdateMode(TweenUpdateMode mode);
    TweenSettings& SetFrom();
    TweenSettings& SetTo();
    TweenSettings& SetOnInitialised(TweenCallback callback);
    TweenSettings& SetOnStarted(TweenCallback callback);
    TweenSettings& SetOnLoopStarted(TweenCallback callback);
    TweenSettings& SetOnUpdate(TweenCallback callback);
    TweenSettings& SetOnLoopEnded(TweenCallback callback);
    TweenSettings& SetOnFinished(TweenCallback callback);
    TweenSettings& ClearCallbacks();
    TweenSettings& AddChannel(std::shared_ptr<TweenChannel> channel);
    TweenSettings& ClearChannels();

    // One adder per channel kind. "relative": the value is an offset from the
    // start rather than an absolute end.
    TweenSettings& AddPosition(bool relative, const Vector3& endPosition);
    TweenSettings& AddLocalPosition(bool relative, const Vector3& endPosition);
    TweenSettings& AddEulerRotation(bool relative, const Vector3& endAngles);
    TweenSettings& AddLocalEulerRotation(bool relative, const Vector3& endAngles);
    TweenSettings& AddEulerAngles(bool relative, const Vector3& endAngles);
    TweenSettings& AddLocalEulerAngles(bool relative, const Vector3& endAngles);
    TweenSettings& AddRotation(bool relative, const Quaternion& endRotation);
    TweenSettings& AddLocalRotation(bool relative, const Quaternion& endRotation);
    TweenSettings& AddScale(bool relative, const Vector3& endScale);
    TweenSettings& AddUniformScale(bool relative, float endScale);
    TweenSettings& AddShake(ShakeParts parts, int frameInterval, bool local, const Vector3& strength);
    TweenSettings& AddPathPosition(std::shared_ptr<TweenPath> path, bool relative, PathLookMode lookMode,
                                   Transform* lookTarget);
    TweenSettings& AddPathScale(std::shared_ptr<TweenPath> path, bool relative);
    TweenSettings& AddPathVector3(const std::string& propertyName, std::shared_ptr<TweenPath> path, bool relative);
    TweenSettings& AddColor(const std::string& propertyName, bool relative, const Color& endColor);
    TweenSettings& AddMaterialColor(const std::string& propertyName, bool relative, const Color& endColor);
    TweenSettings& AddFloat(const std::string& propertyName, bool relative, float end);
    TweenSettings& AddInt(const std::string& propertyName, int end, bool relative);
    TweenSettings& AddVector2(const std::string& propertyName, bool relative, const Vector2& end);
    TweenSettings& AddVector3(const std::string& propertyName, bool relative, const Vector3& end);
    TweenSettings& AddVector4(const std::string& propertyName, bool relative, const Vector4& end);
    TweenSettings& AddVector3X(const std::string& propertyName, bool relative, float end);
    TweenSettings& AddVector3Y(const std::string& propertyName, bool relative, float end);
    TweenSettings& AddVector3Z(const std::string& propertyName, bool relative, float end);
};

}  // namespace game
