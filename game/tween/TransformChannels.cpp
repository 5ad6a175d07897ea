/*
 * Captures a transform's starting values and writes tweened position, rotation or scale back to it
 * on each update. CaptureStart must run before Apply, because it stores the transform reference
 * and the start values that Apply builds on. The local flag picks the same space for reading and
 * writing, so the two never mix. The shake differs from the rest: it adds fresh random offsets to
 * its captured values instead of moving towards an end.
 */
#include "game/tween/TransformChannels.h"

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "game/tween/Tween.h"

namespace game {

template <>
void PositionChannel::CaptureStart() {
    Transform* t = TargetTransform();
    transform_ = engine::Ref(t);
    Vector3 current = isLocal_ ? t->localPosition() : t->position();
    CaptureFrom(current);
    if (isFromTween() && isRelative_) {
        // The shifted start replaces the one from CaptureFrom, and the base step then runs with it
        // in place. At x 10 with an offset of 3, the start is 13.
        startValue_ = current + endValue_;
        Vector3ChannelBase::CaptureStart();
    }
}

template <>
void PositionChannel::Apply(float elapsed) {
    Transform& t = Live(transform_, "transform");
    Vector3 value = ValueAt(elapsed);
    if (isLocal_)
        t.set_localPosition(value);
    else
        t.set_position(value);
}

template <>
void EulerAnglesChannel::CaptureStart() {
    Transform* t = TargetTransform();
    transform_ = engine::Ref(t);
    CaptureFrom(isLocal_ ? t->localEulerAngles() : t->eulerAngles());
}

template <>
void EulerAnglesChannel::Apply(float elapsed) {
    Transform& t = Live(transform_, "transform");
    Vector3 angles = ValueAt(elapsed);
    if (isLocal_)
        t.set_localEulerAngles(angles);
    else
        t.set_eulerAngles(angles);
}

template <>
void RotationChannel::CaptureStart() {
    Transform* t = TargetTransform();
    transform_ = engine::Ref(t);
    CaptureFrom((isLocal_ ? t->localRotation() : t->rotation()).eulerAngles());
    // Replaces the plain difference with the shortest signed angle per axis: from 350 to 10 the
    // change is 20, not -340. A relative turn keeps its change, since the given value is itself
    // the amount to turn.
    if (!(isRelative_ && !isFromTween())) {
        change_ = {Mathf::DeltaAngle(startValue_.x, endActual_.x), Mathf::DeltaAngle(startValue_.y, endActual_.y),
                   Mathf::DeltaAngle(startValue_.z, endActual_.z)};
    }
}

template <>
void RotationChannel::Apply(float elapsed) {
    Transform& t = Live(transform_, "transform");
    Quaternion rotation = Quaternion::Euler(ValueAt(elapsed));
    if (isLocal_)
        t.set_localRotation(rotation);
    else
        t.set_rotation(rotation);
}

template <>
void QuaternionRotationChannel::CaptureStart() {
    Transform* t = TargetTransform();
    transform_ = engine::Ref(t);
    CaptureFrom(isLocal_ ? t->localRotation() : t->rotation());
}

template <>
void QuaternionRotationChannel::Apply(float elapsed) {
    Transform& t = Live(transform_, "transform");
    // Interpolates between the two rotations by the eased fraction, so no per-component change is
    // used.
    Quaternion rotation = Quaternion::Slerp(startValue_, endActual_, Eased(elapsed));
    if (isLocal_)
        t.set_localRotation(rotation);
    else
        t.set_rotation(rotation);
}

void ScaleChannel::CaptureStart() {
    Transform* t = TargetTransform();
    transform_ = engine::Ref(t);
    CaptureFrom(t->localScale());
}

void ScaleChannel::Apply(float elapsed) { Live(transform_, "transform").set_localScale(ValueAt(elapsed)); }

// The cast also yields null for a null target, which is therefore refused.
bool ShakeChannel::AcceptsTarget(Object* target) { return dynamic_cast<Transform*>(target) != nullptr; }

void ShakeChannel::CaptureStart() {
    Transform* t = TargetTransform();
    target_ = engine::Ref(t);
    tickCount_ = 0;
    // Only the parts being shaken are read; Apply tests the same flags, so the other start values
    // stay unused.
    if (HasPart(parts_, ShakeParts::Position)) startPosition_ = isLocal_ ? t->localPosition() : t->position();
    if (HasPart(parts_, ShakeParts::Scale)) startScale_ = t->localScale();
    if (HasPart(parts_, ShakeParts::Rotation)) startEulerAngles_ = isLocal_ ? t->localEulerAngles() : t->eulerAngles();
}

namespace {

// Draws each axis independently. Strength 2 at scale 0.25 gives an offset between -0.5 and 0.5.
Vector3 RandomOffset(const Vector3& strength, float scale) {
    float x = Random::Range(-strength.x, strength.x) * scale;
    float y = Random::Range(-strength.y, strength.y) * scale;
    float z = Random::Range(-strength.z, strength.z) * scale;
    return {x, y, z};
}

}  // namespace

void ShakeChannel::Apply(float elapsed) {
    Transform& t = Live(target_, "transform");
    // The finishing update always runs, so the start values come back.
    bool finishing = owner_->status() == TweenStatus::Finished;
    if (frameInterval_ > 1) {
        // With an interval of 3, updates 1 and 2 return here and update 3 writes. The count
        // restarts at capture.
        ++tickCount_;
        if (tickCount_ % frameInterval_ != 0 && !finishing) return;
    }
    // An eased value of 0.75 leaves a quarter of the strength. Offsets are added to the captured
    // values, not the current ones, so they don't accumulate.
    float fade = 1.0f - Eased(elapsed);
    if (HasPart(parts_, ShakeParts::Position)) {
        Vector3 p = startPosition_ + RandomOffset(strength_, fade);
        if (isLocal_)
            t.set_localPosition(p);
        else
            t.set_position(p);
    }
    if (HasPart(parts_, ShakeParts::Rotation)) {
        Vector3 e = startEulerAngles_ + RandomOffset(strength_, fade);
        if (isLocal_)
            t.set_localEulerAngles(e);
        else
            t.set_eulerAngles(e);
    }
    // Scale is local whatever the local flag says.
    if (HasPart(parts_, ShakeParts::Scale)) t.set_localScale(startScale_ + RandomOffset(strength_, fade));
}

}  // namespace game
