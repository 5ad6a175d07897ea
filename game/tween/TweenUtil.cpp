/*
 * Turns an ease kind into its equation or its display name, and adds a scaled change to a start
 * value component by component. Both lookups index constant tables with the kind's number and
 * share one range check, so a kind outside the range is treated as linear by either. Nothing here
 * keeps changing state, so the calls need no particular order.
 */
#include "game/tween/TweenUtil.h"

#include <array>
#include <cstdint>

namespace game {

namespace {

// Plain function pointers need no creating, so the table of the kinds is a
// constant; the entry after the last kind serves every out-of-range kind.
constexpr std::array<EaseFunction, kEaseKindCount + 1> kEaseTable = {
    &LinearEasing::Ease,        &SineEasing::EaseIn,         &SineEasing::EaseOut,          &SineEasing::EaseInOut,
    &QuadraticEasing::EaseIn,   &QuadraticEasing::EaseOut,   &QuadraticEasing::EaseInOut,   &CubicEasing::EaseIn,
    &CubicEasing::EaseOut,      &CubicEasing::EaseInOut,     &QuarticEasing::EaseIn,        &QuarticEasing::EaseOut,
    &QuarticEasing::EaseInOut,  &QuinticEasing::EaseIn,      &QuinticEasing::EaseOut,       &QuinticEasing::EaseInOut,
    &ExponentialEasing::EaseIn, &ExponentialEasing::EaseOut, &ExponentialEasing::EaseInOut, &CircularEasing::EaseIn,
    &CircularEasing::EaseOut,   &CircularEasing::EaseInOut,  &ElasticEasing::EaseIn,        &ElasticEasing::EaseOut,
    &ElasticEasing::EaseInOut,  &ElasticEasing::Punch,       &BackEasing::EaseIn,           &BackEasing::EaseOut,
    &BackEasing::EaseInOut,     &BounceEasing::EaseIn,       &BounceEasing::EaseOut,        &BounceEasing::EaseInOut,
    &LinearEasing::Ease,
};

// Runs parallel to kEaseTable: entry n names the equation at entry n there, and both follow the
// numbers of EaseKind. A list one entry short would still compile and leave a null pointer in its
// last slot.
constexpr const char* kEaseNames[kEaseKindCount] = {
    "Linear",           "SineIn",       "SineOut",     "SineInOut",     "QuadraticIn",   "QuadraticOut",
    "QuadraticInOut",   "CubicIn",      "CubicOut",    "CubicInOut",    "QuarticIn",     "QuarticOut",
    "QuarticInOut",     "QuinticIn",    "QuinticOut",  "QuinticInOut",  "ExponentialIn", "ExponentialOut",
    "ExponentialInOut", "CircularIn",   "CircularOut", "CircularInOut", "ElasticIn",     "ElasticOut",
    "ElasticInOut",     "ElasticPunch", "BackIn",      "BackOut",       "BackInOut",     "BounceIn",
    "BounceOut",        "BounceInOut",
};

// Negative kinds wrap to large unsigned values, so one comparison rejects both ends.
bool InRange(EaseKind kind) { return uint32_t(kind) < uint32_t(kEaseKindCount); }

}  // namespace

// An out-of-range kind reads "Linear", in step with the equation it gets, so the name alone does
// not tell such a kind from the real linear one.
const char* EaseKindName(EaseKind kind) { return InRange(kind) ? kEaseNames[int(kind)] : kEaseNames[0]; }

EaseFunction TweenUtil::GetEaseFunction(EaseKind kind) {
    return InRange(kind) ? kEaseTable[size_t(kind)] : kEaseTable[kEaseKindCount];
}

// The second argument is a difference, not an end value: to go from 2 to 10 pass a change of 8. At
// t 0.5 that gives 6, and at t 1.1 it gives 10.8.
Color TweenUtil::AddScaled(const Color& start, const Color& change, float t) {
    return {start.r + change.r * t, start.g + change.g * t, start.b + change.b * t, start.a + change.a * t};
}
Vector2 TweenUtil::AddScaled(const Vector2& start, const Vector2& change, float t) {
    return {start.x + change.x * t, start.y + change.y * t};
}
Vector3 TweenUtil::AddScaled(const Vector3& start, const Vector3& change, float t) {
    return {start.x + change.x * t, start.y + change.y * t, start.z + change.z * t};
}
Vector4 TweenUtil::AddScaled(const Vector4& start, const Vector4& change, float t) {
    return {start.x + change.x * t, start.y + change.y * t, start.z + change.z * t, start.w + change.w * t};
}

}  // namespace game
