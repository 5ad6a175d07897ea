// A spline's event hub. Shaping code raises its events; walkers, attached
// objects, sound, camera and scene components listen. Raising shaping started
// and finished takes and releases the game's walking lock, so a drag of a
// hill holds every walker for its whole duration. The spline-changed event
// is raised by the hub itself, once per frame check after any rebuild.
#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "game/framework/Common.h"

namespace game {

class Spline;

class SplineEvents : public MonoBehaviour {
    ENGINE_OBJECT(SplineEvents, MonoBehaviour)
public:
    SplineEvents() = default;

    // The Spline on the same object, found at start.
    Ref<game::Spline> spline;
    int startFrame = 0;

    // Removing compares target and method, as the engine event does.
    void AddShapingStartedListener(const Action<>& listener) { shapingStarted.AddListener(listener); }
    void RemoveShapingStartedListener(const Action<>& listener) { shapingStarted.RemoveListener(listener); }
    void AddSplineChangedListener(const Action<>& listener) { splineChanged.AddListener(listener); }
    void RemoveSplineChangedListener(const Action<>& listener) { splineChanged.RemoveListener(listener); }
    void AddTouchReleasedListener(const Action<>& listener) { touchReleased.AddListener(listener); }
    void RemoveTouchReleasedListener(const Action<>& listener) { touchReleased.RemoveListener(listener); }
    void AddExtraListener(const Action<>& listener) { extra.AddListener(listener); }
    void RemoveExtraListener(const Action<>& listener) { extra.RemoveListener(listener); }
    void AddShapingFinishedListener(const Action<>& listener) { shapingFinished.AddListener(listener); }
    void RemoveShapingFinishedListener(const Action<>& listener) { shapingFinished.RemoveListener(listener); }
    void AddHardSnappedListener(const Action<>& listener) { hardSnapped.AddListener(listener); }
    void RemoveHardSnappedListener(const Action<>& listener) { hardSnapped.RemoveListener(listener); }
    void AddIntersectionsUpdatedListener(const Action<>& listener) { intersectionsUpdated.AddListener(listener); }
    void RemoveIntersectionsUpdatedListener(const Action<>& listener) { intersectionsUpdated.RemoveListener(listener); }

    // Take the walking lock, then tell the listeners: they already see
    // walking disabled. Needs a GameController (NullReferenceError otherwise).
    void RaiseShapingStarted();
    void RaiseSplineChanged() { splineChanged.Invoke(); }
    void RaiseTouchReleased() { touchReleased.Invoke(); }
    void RaiseExtra() { extra.Invoke(); }
    // Tell the listeners while walking is still disabled, then release the
    // lock. A listener that throws is logged and does not keep the lock held.
    void RaiseShapingFinished();
    void RaiseHardSnapped();
    void RaiseIntersectionsUpdated() { intersectionsUpdated.Invoke(); }

    // Raises spline changed when the spline rebuilt since the last check; in
    // the hub's start frame it only takes note of the spline's state.
    void CheckSplineChanged();

    void Start() override;
    void Update() override;

private:
    friend struct SplineEventsRegistration;

    Event<> shapingStarted;
    Event<> splineChanged;
    Event<> touchReleased;
    Event<> extra;
    Event<> shapingFinished;
    Event<> hardSnapped;
    Event<> intersectionsUpdated;

    uint64_t seenRevision_ = 0;
};

}  // namespace game
