/*
 * Passes a spline's events on to their listeners and detects rebuilds by comparing revision
 * numbers. Start takes note of the current revision, and each Update compares it again and raises
 * spline changed when it differs. The two shaping calls bracket a drag with the controller's
 * walking lock, so each started call needs its finished call or the lock stays taken.
 */
#include "game/splines/SplineEvents.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "game/framework/GameUtil.h"
#include "game/splines/Spline.h"

namespace game {

namespace {

GameController& Controller(const SplineEvents* events) {
    GameController* controller = GameController::Instance();
    if (!controller)
        throw NullReferenceError("no GameController for the walking lock of " + GameUtil::Describe(events));
    return *controller;
}

}  // namespace

void SplineEvents::RaiseShapingStarted() {
    // Without a controller this throws before a listener has been told; in RaiseShapingFinished
    // the listeners have already run by then.
    Controller(this).LockWalking();
    shapingStarted.Invoke();
}

void SplineEvents::RaiseShapingFinished() {
    // The event catches and logs each listener's exception, so the lock is
    // released whatever the listeners do.
    shapingFinished.Invoke();
    Controller(this).UnlockWalking();
}

void SplineEvents::RaiseHardSnapped() {
    // This spline's own listeners come first, then those who hear of snaps through the controller.
    hardSnapped.Invoke();
    Controller(this).InvokeOnSplineSnappedAway();
}

void SplineEvents::Start() {
    spline = engine::Ref(GetComponent<game::Spline>());
    startFrame = Time::frameCount();
    if (spline) seenRevision_ = spline->Revision();
}

void SplineEvents::Update() { CheckSplineChanged(); }

void SplineEvents::CheckSplineChanged() {
    if (!spline) throw NullReferenceError("spline events need a Spline on their object: " + GameUtil::Describe(this));
    // A revision rather than the frame stamp: a rebuild after this check is
    // still told in the next frame, and two rebuilds in a frame make one event.
    const uint64_t revision = spline->Revision();
    if (revision == seenRevision_) return;
    // Stored before the event goes out, so a listener that calls CheckSplineChanged does not raise
    // it again for the same revision. If a listener rebuilds the spline, the new revision is told
    // at the next check.
    seenRevision_ = revision;
    // If Start noted revision 3 and the spline reaches 4 in that same frame, 4 is stored silently;
    // reaching 5 in a later frame raises the event.
    if (Time::frameCount() != startFrame) RaiseSplineChanged();
}

struct SplineEventsRegistration {
    // The events are private, so they are registered through this friend struct.
    static void Describe(TypeBuilder<SplineEvents>& type) {
        type.Field("shapingStarted", &SplineEvents::shapingStarted)
            .Serialized()
            .Field("splineChanged", &SplineEvents::splineChanged)
            .Serialized()
            .Field("touchReleased", &SplineEvents::touchReleased)
            .Serialized()
            .Field("extra", &SplineEvents::extra)
            .Serialized()
            .Field("shapingFinished", &SplineEvents::shapingFinished)
            .Serialized()
            .Field("hardSnapped", &SplineEvents::hardSnapped)
            .Serialized()
            .Field("intersectionsUpdated", &SplineEvents::intersectionsUpdated)
            .Serialized()
            .Method("RaiseShapingStarted", &SplineEvents::RaiseShapingStarted)
            .Method("RaiseSplineChanged", &SplineEvents::RaiseSplineChanged)
            .Method("RaiseTouchReleased", &SplineEvents::RaiseTouchReleased)
            .Method("RaiseExtra", &SplineEvents::RaiseExtra)
            .Method("RaiseShapingFinished", &SplineEvents::RaiseShapingFinished)
            .Method("RaiseHardSnapped", &SplineEvents::RaiseHardSnapped)
            .Method("RaiseIntersectionsUpdated", &SplineEvents::RaiseIntersectionsUpdated);
    }
};

ENGINE_REGISTER(SplineEvents) { SplineEventsRegistration::Describe(type); }

}  // namespace game
