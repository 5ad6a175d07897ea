/*
 * Implements what tween channels share: binding to an owning tween, deciding whether two channels
 * overlap, easing over the owner's duration, and finding the object to animate. Bind stores a
 * plain, non-owning pointer to the tween; direction, target and duration are read through it
 * afterwards, so easing needs a bound channel and a living owner. The colour base finds its
 * material while binding, whereas the rotation base derives its start and end later, from the
 * current rotation handed to CaptureFrom. Derived bases call TweenChannel's binding in addition to
 * their own work.
 */
#include "game/tween/TweenChannel.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/tween/ColorChannels.h"
#include "game/tween/MemberAccess.h"
#include "game/tween/TransformChannels.h"
#include "game/tween/Tween.h"

namespace game {

const char* ChannelKindName(ChannelKind kind) {
    switch (kind) {
        case ChannelKind::Position:
            return "PositionChannel";
        case ChannelKind::EulerAngles:
            return "EulerAnglesChannel";
        case ChannelKind::Rotation:
            return "RotationChannel";
        case ChannelKind::QuaternionRotation:
            return "QuaternionRotationChannel";
        case ChannelKind::Scale:
            return "ScaleChannel";
        case ChannelKind::PathPosition:
            return "PathPositionChannel";
        case ChannelKind::PathScale:
            return "PathScaleChannel";
        case ChannelKind::Shake:
            return "ShakeChannel";
        case ChannelKind::Color:
            return "ColorChannel";
        case ChannelKind::MaterialColor:
            return "MaterialColorChannel";
        case ChannelKind::Float:
            return "FloatChannel";
        case ChannelKind::Int:
            return "IntChannel";
        case ChannelKind::Vector2:
            return "Vector2Channel";
        case ChannelKind::Vector3:
            return "Vector3Channel";
        case ChannelKind::Vector4:
            return "Vector4Channel";
        case ChannelKind::PathVector3:
            return "PathVector3Channel";
        case ChannelKind::Vector3X:
            return "Vector3XChannel";
        case ChannelKind::Vector3Y:
            return "Vector3YChannel";
        case ChannelKind::Vector3Z:
            return "Vector3ZChannel";
    }
    // Reached only by a value outside the enum, since each enumerator has its own case; a new
    // enumerator without a case would show up in messages under this general name.
    return "TweenChannel";
}

int RoundTweenedInt(float value) {
    // NaN has to be caught first: it fails both range comparisons below and would reach the cast
    // to int, which is undefined for it.
    if (std::isnan(value)) return 0;
    float rounded = std::nearbyint(value);
    // As a float the largest int becomes 2147483648, one more than an int can hold, so equality
    // must clamp too. The next smaller float, 2147483520, converts without trouble.
    if (rounded >= float(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (rounded <= float(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(rounded);
}

void ThrowMissingTarget(const char* what) {
    throw MissingTargetError(std::string("the ") + what + " a tween channel animates has been destroyed");
}

void TweenChannel::Bind(Tween& owner) {
    isInitialized_ = true;
    owner_ = &owner;
    // An ease set earlier, by kind or by function, wins over the owner's. Clones start with a null
    // ease function, so they pick up the kind of whichever tween binds them.
    if (!easeFunction_) easeFunction_ = TweenUtil::GetEaseFunction(owner.easeKind());
}

// The base takes every target, null included; derived bases narrow this with dynamic_cast, which
// turns a null target into a refusal.
bool TweenChannel::AcceptsTarget(Object*) { return true; }

void TweenChannel::SetEaseKind(EaseKind kind) { easeFunction_ = TweenUtil::GetEaseFunction(kind); }

namespace {
bool IsVector3Component(ChannelKind kind) {
    return kind == ChannelKind::Vector3X || kind == ChannelKind::Vector3Y || kind == ChannelKind::Vector3Z;
}
}  // namespace

bool TweenChannel::Equals(const TweenChannel& other) const {
    const auto* named = dynamic_cast<const NamedChannel*>(this);
    const auto* otherNamed = dynamic_cast<const NamedChannel*>(&other);
    // Named channels are compared by name before kind, so a float channel and a vector channel on
    // the same name count as overlapping. If just one of the two is named, the comparison falls
    // through to the kinds below.
    if (named && otherNamed) {
        if (named->PropertyName() != otherNamed->PropertyName()) return false;
        // Component channels write only their own component, so x and y of
        // one vector can run side by side; a whole-vector channel still
        // overlaps each of them.
        return !IsVector3Component(kind()) || !IsVector3Component(other.kind()) || kind() == other.kind();
    }

    const ChannelKind a = kind();
    const ChannelKind b = other.kind();
    // Only the position and rotation cases use this; the scale, shake and colour cases ignore the
    // space.
    const bool sameSpace = isLocal() == other.isLocal();
    switch (a) {
        case ChannelKind::Position:
        case ChannelKind::PathPosition:
            return (b == ChannelKind::Position || b == ChannelKind::PathPosition) && sameSpace;
        case ChannelKind::EulerAngles:
        case ChannelKind::Rotation:
            return (b == ChannelKind::EulerAngles || b == ChannelKind::Rotation) && sameSpace;
        case ChannelKind::QuaternionRotation:
            return b == a && sameSpace;
        case ChannelKind::Scale:
        case ChannelKind::PathScale:
            return b == ChannelKind::Scale || b == ChannelKind::PathScale;
        case ChannelKind::Shake:
            // The kind test must stay on the left: it short-circuits, so the cast of the other
            // channel happens only once its kind is known to match. The material colour case
            // relies on the same order.
            return b == a &&
                   static_cast<const ShakeChannel&>(*this).parts() == static_cast<const ShakeChannel&>(other).parts();
        case ChannelKind::MaterialColor:
            return b == a && static_cast<const MaterialColorChannel&>(*this).propertyName() ==
                                 static_cast<const MaterialColorChannel&>(other).propertyName();
        default:
            return a == b;
    }
}

std::string TweenChannel::ToString() const {
    std::string text = ChannelKindName(kind());
    if (const auto* named = dynamic_cast<const NamedChannel*>(this)) text += " '" + named->PropertyName() + "'";
    // Channels without a space report isLocal() as false and therefore print as world, for example
    // "FloatChannel 'alpha' (world)".
    text += isLocal() ? " (local" : " (world";
    text += isRelative_ ? ", relative)" : ")";
    return text;
}

float TweenChannel::EaseDirect(float elapsed, float start, float change) const {
    float d = owner_->duration();
    // A negative or NaN duration fails this test as well and is handled like a zero one, so the
    // ease function never receives a divisor that is not positive.
    if (d > 0.0f) return easeFunction_(elapsed, start, change, d);
    // A zero-length iteration is shown at its end or its start, whichever the
    // tween stands at; a unit duration keeps the ease function defined.
    return easeFunction_(owner_->showsEndOfEmptyIteration() ? 1.0f : 0.0f, start, change, 1.0f);
}

bool TweenChannel::isFromTween() const { return owner_ && owner_->isFrom(); }

// An unbound channel answers null here, just as one whose target is gone; TargetTransform reports
// both as a missing target.
Object* TweenChannel::ownerTarget() const { return owner_ ? owner_->target() : nullptr; }

Transform* TweenChannel::TargetTransform() const {
    Object* target = ownerTarget();
    if (!target) ThrowMissingTarget("transform");
    auto* transform = dynamic_cast<Transform*>(target);
    // A live target of the wrong type is a different error from a destroyed one: it throws
    // invalid_argument naming the channel kind and the type found, so callers can tell the two
    // apart.
    if (!transform)
        throw std::invalid_argument(std::string(ChannelKindName(kind())) + " needs a Transform target, not a " +
                                    target->GetType().name());
    return transform;
}

// --- colours -----------------------------------------------------------------

bool ColorChannelBase::AcceptsTarget(Object* target) {
    return dynamic_cast<Material*>(target) || dynamic_cast<GameObject*>(target) || dynamic_cast<Transform*>(target) ||
           dynamic_cast<Renderer*>(target);
}

void ColorChannelBase::Bind(Tween& owner) {
    // The target is either the material itself or leads to a renderer, tried in the order
    // material, game object, transform, renderer. Only the last three paths set the local
    // renderer.
    Object* target = owner.target();
    Renderer* renderer = nullptr;
    if (auto* material = dynamic_cast<Material*>(target))
        material_ = engine::Ref(material);
    else if (auto* go = dynamic_cast<GameObject*>(target))
        renderer = go->GetComponent<Renderer>();
    else if (auto* transform = dynamic_cast<Transform*>(target))
        renderer = transform->GetComponent<Renderer>();
    else
        renderer = dynamic_cast<Renderer*>(target);
    // A target without a renderer skips this and raises no error, leaving material_ unchanged.
    if (renderer) material_ = engine::Ref(renderer->material());
    TweenChannel::Bind(owner);
}

// --- vectors -----------------------------------------------------------------

bool Vector3ChannelBase::AcceptsTarget(Object* target) { return dynamic_cast<Transform*>(target) != nullptr; }

void Vector3ChannelBase::SetEndValue(const Vector3& value) {
    endValue_ = value;
    // CaptureStart is virtual, so a subclass's own capture runs. Before binding only the value is
    // stored, because without an owner isFromTween() would answer false whatever the tween's
    // direction turns out to be.
    if (owner_) CaptureStart();
}

// --- rotations ---------------------------------------------------------------

bool QuaternionChannelBase::AcceptsTarget(Object* target) { return dynamic_cast<Transform*>(target) != nullptr; }

void QuaternionChannelBase::CaptureStart() {
    // Rotations keep no separate change value, so a relative to-tween folds its offset into the
    // end: a start of 30 degrees about y and a given 90 about y end at 120. This multiplies
    // endActual_ in place, so it must run once per fresh endActual_; a second run would add the
    // start again.
    if (isRelative_ && !isFromTween()) endActual_ = startValue_ * endActual_;
}

void QuaternionChannelBase::CaptureFrom(const Quaternion& current) {
    // Both branches rewrite endActual_ from scratch, which makes repeated captures possible
    // without accumulating the relative offset.
    if (isFromTween()) {
        startValue_ = endValue_;
        endActual_ = current;
    } else {
        startValue_ = current;
        endActual_ = endValue_;
    }
    // The qualified name bypasses virtual dispatch; a subclass whose CaptureStart calls
    // CaptureFrom would otherwise recurse without end.
    QuaternionChannelBase::CaptureStart();
}

}  // namespace game
