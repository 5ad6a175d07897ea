/*
 * Tweens one component of a named Vector3 member, working from start, end and change values taken
 * at capture, while the other two components stay as the member holds them.
 */
#include "game/tween/PropertyChannels.h"

#include "game/tween/Tween.h"

namespace game {

bool Vector3XChannel::AcceptsTarget(Object* target) {
    writer_ = TweenedMember::Writable(target, propertyName_);
    return static_cast<bool>(writer_);
}

void Vector3XChannel::CaptureStart() {
    reader_ = TweenedMember::Readable(ownerTarget(), propertyName_);
    float current = reader_.Get<Vector3>()[component()];
    bool from = isFromTween();
    // With current 2 and value 5, a from-tween runs 5 to 2, change -3; a relative one starts at 2
    // with change 5.
    componentStart_ = from ? componentEnd_ : current;
    componentEndActual_ = from ? current : componentEnd_;
    componentChange_ = (isRelative_ && !from) ? componentEnd_ : componentEndActual_ - componentStart_;
}

void Vector3XChannel::Apply(float elapsed) {
    Vector3 value = reader_.Get<Vector3>();
    value[component()] = EaseDirect(elapsed, componentStart_, componentChange_);
    writer_.Set(value);
}

}  // namespace game
