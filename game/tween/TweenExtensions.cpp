/*
 * Turns one-line requests on a transform or material into running tweens. Each public method wraps
 * its arguments in a lambda that adds one channel to a TweenSettings; the local To or From helper
 * runs that lambda on a fresh settings object and hands the result to TweenManager. The manager
 * marks the direction on the settings, builds the tween and tries to list it. No state is kept
 * here, so calls do not affect each other except through the manager's list and defaults.
 */
#include "game/tween/TweenExtensions.h"

#include "engine/core/TypeMarks.h"
#include "game/tween/Tween.h"
#include "game/tween/TweenManager.h"
#include "game/tween/TweenSettings.h"

namespace game {

namespace {

// Calls add before the manager call because the tween is built from the settings there. The
// manager takes the settings by non-const reference and marks them with SetTo(), hence a named
// local for each call. The tween is returned even when AddTween() declines to list it, for example
// under the RefuseNew duplicate policy, so a non-null result does not prove that it will be
// advanced.
template <class Add>
std::shared_ptr<Tween> To(Object* receiver, float duration, Add add) {
    TweenSettings settings;
    add(settings);
    return TweenManager::To(receiver, duration, settings);
}

// Same steps as To, but the manager calls SetFrom(). For such a tween AddTween() also runs
// Update(0) at once when a runner exists and the tween is not paused, so the target need not wait
// for the next tick to show the start value.
template <class Add>
std::shared_ptr<Tween> From(Object* receiver, float duration, Add add) {
    TweenSettings settings;
    add(settings);
    return TweenManager::From(receiver, duration, settings);
}

}  // namespace

// The lambda may capture by reference because To calls it before returning; angles need not
// outlive this call.
std::shared_ptr<Tween> TweenExtensions::RotateTo(Transform* t, bool relative, float duration, const Vector3& angles) {
    return To(t, duration, [&](TweenSettings& s) { s.AddEulerRotation(relative, angles); });
}
std::shared_ptr<Tween> TweenExtensions::LocalRotateTo(Transform* t, bool relative, float duration,
                                                      const Vector3& angles) {
    return To(t, duration, [&](TweenSettings& s) { s.AddLocalEulerRotation(relative, angles); });
}
std::shared_ptr<Tween> TweenExtensions::EulerAnglesTo(Transform* t, bool relative, float duration,
                                                      const Vector3& angles) {
    return To(t, duration, [&](TweenSettings& s) { s.AddEulerAngles(relative, angles); });
}
std::shared_ptr<Tween> TweenExtensions::LocalEulerAnglesTo(Transform* t, bool relative, float duration,
                                                           const Vector3& angles) {
    return To(t, duration, [&](TweenSettings& s) { s.AddLocalEulerAngles(relative, angles); });
}
std::shared_ptr<Tween> TweenExtensions::MoveTo(Transform* t, bool relative, float duration, const Vector3& position) {
    return To(t, duration, [&](TweenSettings& s) { s.AddPosition(relative, position); });
}
std::shared_ptr<Tween> TweenExtensions::LocalMoveTo(Transform* t, bool relative, float duration,
                                                    const Vector3& position) {
    return To(t, duration, [&](TweenSettings& s) { s.AddLocalPosition(relative, position); });
}
std::shared_ptr<Tween> TweenExtensions::ScaleTo(Transform* t, bool relative, float duration, const Vector3& scale) {
    return To(t, duration, [&](TweenSettings& s) { s.AddScale(relative, scale); });
}
// Expands the single factor to all three axes: 2 becomes (2, 2, 2). The relative flag is passed on
// unchanged.
std::shared_ptr<Tween> TweenExtensions::ScaleTo(Transform* t, bool relative, float duration, float scale) {
    return To(t, duration, [&](TweenSettings& s) { s.AddScale(relative, Vector3(scale, scale, scale)); });
}
// Takes no relative flag; local is handed to the shake channel together with the parts and the
// frame interval.
std::shared_ptr<Tween> TweenExtensions::Shake(Transform* t, ShakeParts parts, int frameInterval, bool local,
                                              float duration, const Vector3& strength) {
    return To(t, duration, [&](TweenSettings& s) { s.AddShake(parts, frameInterval, local, strength); });
}

std::shared_ptr<Tween> TweenExtensions::RotateFrom(Transform* t, bool relative, float duration, const Vector3& angles) {
    return From(t, duration, [&](TweenSettings& s) { s.AddEulerRotation(relative, angles); });
}
std::shared_ptr<Tween> TweenExtensions::LocalRotateFrom(Transform* t, bool relative, float duration,
                                                        const Vector3& angles) {
    return From(t, duration, [&](TweenSettings& s) { s.AddLocalEulerRotation(relative, angles); });
}
std::shared_ptr<Tween> TweenExtensions::EulerAnglesFrom(Transform* t, bool relative, float duration,
                                                        const Vector3& angles) {
    return From(t, duration, [&](TweenSettings& s) { s.AddEulerAngles(relative, angles); });
}
std::shared_ptr<Tween> TweenExtensions::LocalEulerAnglesFrom(Transform* t, bool relative, float duration,
                                                             const Vector3& angles) {
    return From(t, duration, [&](TweenSettings& s) { s.AddLocalEulerAngles(relative, angles); });
}
// With relative false, an object at x = 5 given x = 0 starts at 0 and travels back to 5.
std::shared_ptr<Tween> TweenExtensions::MoveFrom(Transform* t, bool relative, float duration, const Vector3& position) {
    return From(t, duration, [&](TweenSettings& s) { s.AddPosition(relative, position); });
}
std::shared_ptr<Tween> TweenExtensions::LocalMoveFrom(Transform* t, bool relative, float duration,
                                                      const Vector3& position) {
    return From(t, duration, [&](TweenSettings& s) { s.AddLocalPosition(relative, position); });
}
std::shared_ptr<Tween> TweenExtensions::ScaleFrom(Transform* t, bool relative, float duration, const Vector3& scale) {
    return From(t, duration, [&](TweenSettings& s) { s.AddScale(relative, scale); });
}

// The fixed false is the relative argument, so color is an absolute value.
std::shared_ptr<Tween> TweenExtensions::ColorTo(Material* material, const std::string& propertyName, float duration,
                                                const Color& color) {
    return To(material, duration, [&](TweenSettings& s) { s.AddMaterialColor(propertyName, false, color); });
}
std::shared_ptr<Tween> TweenExtensions::ColorFrom(Material* material, const std::string& propertyName, float duration,
                                                  const Color& color) {
    return From(material, duration, [&](TweenSettings& s) { s.AddMaterialColor(propertyName, false, color); });
}

ENGINE_TYPE_MARKS(TweenExtensions) { marks.extensionClass = true; }

}  // namespace game
