/*
 * Collects a tween's timing, modes, callbacks and channels through chained calls. Each setter
 * stores its argument without a range check and returns the same object, so calls can be strung
 * together and a later call for the same value wins. The Add methods accumulate instead: each
 * builds one concrete channel and hands it to AddChannel, which appends it to the list.
 */
#include "game/tween/TweenSettings.h"

#include "game/tween/ColorChannels.h"
#include "game/tween/PathChannels.h"
#include "game/tween/PropertyChannels.h"
#include "game/tween/TransformChannels.h"
#include "game/tween/TweenManager.h"

namespace game {

// The defaults are read once, at construction, so changing one in TweenManager later leaves
// existing settings as they were.
TweenSettings::TweenSettings()
    : loopMode(TweenManager::defaultLoopMode()),
      easeKind(TweenManager::defaultEaseKind()),
      updateMode(TweenManager::defaultUpdateMode()) {}

TweenSettings& TweenSettings::SetId(int value) {
    id = value;
    return *this;
}
TweenSettings& TweenSettings::SetDelay(float seconds) {
    delay = seconds;
    return *this;
}
// This overload leaves loopMode alone, so the default or an earlier choice stays in force.
TweenSettings& TweenSettings::SetIterations(int count) {
    iterations = count;
    return *this;
}
TweenSettings& TweenSettings::SetIterations(int count, LoopMode mode) {
    iterations = count;
    loopMode = mode;
    return *this;
}
// The scale is a whole number; a float argument is truncated on the way in, so 1.5f arrives as 1.
TweenSettings& TweenSettings::SetTimeScale(int scale) {
    timeScale = scale;
    return *this;
}
TweenSettings& TweenSettings::SetEaseKind(EaseKind kind) {
    easeKind = kind;
    return *this;
}
TweenSettings& TweenSettings::SetPaused() {
    startPaused = true;
    return *this;
}
TweenSettings& TweenSettings::SetUpdateMode(TweenUpdateMode mode) {
    updateMode = mode;
    return *this;
}
// Passing the settings to TweenManager::To or From changes this flag again, so a value set here
// need not outlast such a call.
TweenSettings& TweenSettings::SetFrom() {
    isFrom = true;
    return *this;
}
TweenSettings& TweenSettings::SetTo() {
    isFrom = false;
    return *this;
}
// A callback slot holds one callback; setting it again replaces the earlier one. The same holds
// for the other callback setters.
TweenSettings& TweenSettings::SetOnInitialised(TweenCallback callback) {
    onInitialised = std::move(callback);
    return *this;
}
TweenSettings& TweenSettings::SetOnStarted(TweenCallback callback) {
    onStarted = std::move(callback);
    return *this;
}
TweenSettings& TweenSettings::SetOnLoopStarted(TweenCallback callback) {
    onLoopStarted = std::move(callback);
    return *this;
}
TweenSettings& TweenSettings::SetOnUpdate(TweenCallback callback) {
    onUpdated = std::move(callback);
    return *this;
}
TweenSettings& TweenSettings::SetOnLoopEnded(TweenCallback callback) {
    onLoopEnded = std::move(callback);
    return *this;
}
TweenSettings& TweenSettings::SetOnFinished(TweenCallback callback) {
    onFinished = std::move(callback);
    return *this;
}
// Assignment runs from right to left, so one empty TweenCallback is passed along through all six
// slots.
TweenSettings& TweenSettings::ClearCallbacks() {
    onInitialised = onStarted = onLoopStarted = onUpdated = onLoopEnded = onFinished = TweenCallback();
    return *this;
}
// Channels keep the order in which they are added. Duplicates are not looked for, so adding the
// same channel twice lists it twice.
TweenSettings& TweenSettings::AddChannel(std::shared_ptr<TweenChannel> channel) {
    channels.push_back(std::move(channel));
    return *this;
}
TweenSettings& TweenSettings::ClearChannels() {
    channels.clear();
    return *this;
}

// The last constructor argument selects local space; the world and local variants share one
// channel class and differ only in this flag. The rotation methods below follow the same pattern.
TweenSettings& TweenSettings::AddPosition(bool relative, const Vector3& endPosition) {
    return AddChannel(std::make_shared<PositionChannel>(relative, endPosition, false));
}
TweenSettings& TweenSettings::AddLocalPosition(bool relative, const Vector3& endPosition) {
    return AddChannel(std::make_shared<PositionChannel>(relative, endPosition, true));
}
// This takes Euler angles too, but builds a RotationChannel, a different class from the
// EulerAnglesChannel that AddEulerAngles builds.
TweenSettings& TweenSettings::AddEulerRotation(bool relative, const Vector3& endAngles) {
    return AddChannel(std::make_shared<RotationChannel>(relative, endAngles, false));
}
TweenSettings& TweenSettings::AddLocalEulerRotation(bool relative, const Vector3& endAngles) {
    return AddChannel(std::make_shared<RotationChannel>(relative, endAngles, true));
}
TweenSettings& TweenSettings::AddEulerAngles(bool relative, const Vector3& endAngles) {
    return AddChannel(std::make_shared<EulerAnglesChannel>(relative, endAngles, false));
}
TweenSettings& TweenSettings::AddLocalEulerAngles(bool relative, const Vector3& endAngles) {
    return AddChannel(std::make_shared<EulerAnglesChannel>(relative, endAngles, true));
}
TweenSettings& TweenSettings::AddRotation(bool relative, const Quaternion& endRotation) {
    return AddChannel(std::make_shared<QuaternionRotationChannel>(relative, endRotation, false));
}
TweenSettings& TweenSettings::AddLocalRotation(bool relative, const Quaternion& endRotation) {
    return AddChannel(std::make_shared<QuaternionRotationChannel>(relative, endRotation, true));
}
TweenSettings& TweenSettings::AddScale(bool relative, const Vector3& endScale) {
    return AddChannel(std::make_shared<ScaleChannel>(relative, endScale));
}
// One number fills all three axes: 2 is passed on as (2, 2, 2).
TweenSettings& TweenSettings::AddUniformScale(bool relative, float endScale) {
    return AddChannel(std::make_shared<ScaleChannel>(relative, Vector3(endScale, endScale, endScale)));
}
TweenSettings& TweenSettings::AddShake(ShakeParts parts, int frameInterval, bool local, const Vector3& strength) {
    return AddChannel(std::make_shared<ShakeChannel>(parts, frameInterval, local, strength));
}
// The path is passed on by shared pointer, so giving one TweenPath to two Add calls hands both the
// same nodes and flags. lookTarget is a plain pointer, which conveys no ownership of the
// Transform.
TweenSettings& TweenSettings::AddPathPosition(std::shared_ptr<TweenPath> path, bool relative, PathLookMode lookMode,
                                              Transform* lookTarget) {
    return AddChannel(std::make_shared<PathPositionChannel>(std::move(path), relative, lookMode, lookTarget));
}
TweenSettings& TweenSettings::AddPathScale(std::shared_ptr<TweenPath> path, bool relative) {
    return AddChannel(std::make_shared<PathScaleChannel>(std::move(path), relative));
}
TweenSettings& TweenSettings::AddPathVector3(const std::string& propertyName, std::shared_ptr<TweenPath> path,
                                             bool relative) {
    return AddChannel(std::make_shared<PathVector3Channel>(propertyName, std::move(path), relative));
}
TweenSettings& TweenSettings::AddColor(const std::string& propertyName, bool relative, const Color& endColor) {
    return AddChannel(std::make_shared<ColorChannel>(propertyName, relative, endColor));
}
TweenSettings& TweenSettings::AddMaterialColor(const std::string& propertyName, bool relative, const Color& endColor) {
    return AddChannel(std::make_shared<MaterialColorChannel>(propertyName, relative, endColor));
}
TweenSettings& TweenSettings::AddFloat(const std::string& propertyName, bool relative, float end) {
    return AddChannel(std::make_shared<FloatChannel>(propertyName, relative, end));
}
// The end value comes before relative here, unlike in the neighbouring methods. Swapped arguments
// still compile, because int and bool convert to each other: AddInt(name, true, 5) means an end
// value of 1 with relative true.
TweenSettings& TweenSettings::AddInt(const std::string& propertyName, int end, bool relative) {
    return AddChannel(std::make_shared<IntChannel>(propertyName, relative, end));
}
TweenSettings& TweenSettings::AddVector2(const std::string& propertyName, bool relative, const Vector2& end) {
    return AddChannel(std::make_shared<Vector2Channel>(propertyName, relative, end));
}
TweenSettings& TweenSettings::AddVector3(const std::string& propertyName, bool relative, const Vector3& end) {
    return AddChannel(std::make_shared<Vector3Channel>(propertyName, relative, end));
}
TweenSettings& TweenSettings::AddVector4(const std::string& propertyName, bool relative, const Vector4& end) {
    return AddChannel(std::make_shared<Vector4Channel>(propertyName, relative, end));
}
// Each single-axis variant has its own channel class and takes one float, so animating two axes of
// a property this way takes two channels.
TweenSettings& TweenSettings::AddVector3X(const std::string& propertyName, bool relative, float end) {
    return AddChannel(std::make_shared<Vector3XChannel>(propertyName, relative, end));
}
TweenSettings& TweenSettings::AddVector3Y(const std::string& propertyName, bool relative, float end) {
    return AddChannel(std::make_shared<Vector3YChannel>(propertyName, relative, end));
}
TweenSettings& TweenSettings::AddVector3Z(const std::string& propertyName, bool relative, float end) {
    return AddChannel(std::make_shared<Vector3ZChannel>(propertyName, relative, end));
}

}  // namespace game
