/*
 * Swaps spring and limit values on a list of hinges and puts them back. Awake finds the spline's
 * events and saves each hinge's own values, OnEnable and OnDisable add and remove the listeners,
 * and Adjust and Restore both write through Apply. Awake must run before Restore, which writes
 * whatever was saved.
 */
#include "game/world/HingeAdjuster.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

// Spring and limits are read, changed and written back whole, so their other settings stay. Values
// 30 and -10 become min -10 and max 30.
void HingeAdjuster::Apply(HingeJoint& hinge, float spring, float a, float b) {
    JointSpring s = hinge.spring();
    s.spring = spring;
    hinge.set_spring(s);
    JointLimits limits = hinge.limits();
    limits.min = std::min(a, b);
    limits.max = std::max(a, b);
    hinge.set_limits(limits);
}

void HingeAdjuster::Awake() {
    auto* attached = GetComponent<SplineAttachedObject>();
    Spline* spline = attached ? attached->Spline() : nullptr;
    // Stays null without a spline or its events; OnEnable then adds no listeners.
    splineEvents = Ref(spline ? spline->GetComponent<SplineEvents>() : nullptr);
    for (HingeSetting& s : hingeSettings) {
        if (!s.hinge) continue;
        s.savedSpring = s.hinge->spring().spring;
        s.savedMin = s.hinge->limits().min;
        s.savedMax = s.hinge->limits().max;
    }
}

void HingeAdjuster::OnEnable() {
    if (!splineEvents) return;
    splineEvents->AddShapingStartedListener(Action<>(this, &HingeAdjuster::Adjust));
    splineEvents->AddTouchReleasedListener(Action<>(this, &HingeAdjuster::Restore));
}

void HingeAdjuster::OnDisable() {
    // Once the listeners are gone a touch release no longer reaches Restore, so changed hinges get
    // their values back here first.
    if (adjusted) Restore();
    if (!splineEvents) return;
    splineEvents->RemoveShapingStartedListener(Action<>(this, &HingeAdjuster::Adjust));
    splineEvents->RemoveTouchReleasedListener(Action<>(this, &HingeAdjuster::Restore));
}

void HingeAdjuster::Adjust() {
    adjusted = true;
    for (HingeSetting& s : hingeSettings)
        if (s.hinge) Apply(*s.hinge, s.spring, s.minLimit, s.maxLimit);
}

void HingeAdjuster::Restore() {
    for (HingeSetting& s : hingeSettings)
        if (s.hinge) Apply(*s.hinge, s.savedSpring, s.savedMin, s.savedMax);
    adjusted = false;
}

ENGINE_REGISTER(HingeAdjuster) {
    type.Require<SplineAttachedObject>()
        .Field("hingeSettings", &HingeAdjuster::hingeSettings)
        .Field("splineEvents", &HingeAdjuster::splineEvents)
        .RuntimeState()
        .Field("adjusted", &HingeAdjuster::adjusted)
        .RuntimeState();
}

}  // namespace game

ENGINE_REGISTER_RECORD(game::HingeSetting, HingeSetting) {
    type.Field("hinge", &game::HingeSetting::hinge)
        .Field("spring", &game::HingeSetting::spring)
        .Field("minLimit", &game::HingeSetting::minLimit)
        .Field("maxLimit", &game::HingeSetting::maxLimit);
}
