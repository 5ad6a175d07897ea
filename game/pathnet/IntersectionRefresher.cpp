/*
 * Rebuilds an intersector at intervals between a start and a stop event. The events only set
 * running, apart from a last rebuild on stopping; Update does the timed work through RebuildNow,
 * which also restarts the interval.
 */
#include "game/pathnet/IntersectionRefresher.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/pathnet/Intersector.h"

namespace game {

void IntersectionRefresher::Start() {
    intersector = Ref(GetComponent<Intersector>());
    startEvent.SetListener(Action<>(this, &IntersectionRefresher::StartRefreshing));
    stopEvent.SetListener(Action<>(this, &IntersectionRefresher::StopRefreshing));
}

// Does not rebuild at once: the next Update does so if the interval has already run out.
void IntersectionRefresher::StartRefreshing() { running = true; }

void IntersectionRefresher::StopRefreshing() {
    // Picks up changes made since the last timed rebuild, which would otherwise stay out of the
    // network once updates stop.
    RebuildNow();
    running = false;
}

void IntersectionRefresher::RebuildNow() {
    if (intersector) intersector->Rebuild();
    // Stamped by manual calls too, so they postpone the next timed rebuild.
    lastRebuildTime = Time::time();
}

void IntersectionRefresher::Update() {
    // With updateFrequency 0.5 and a rebuild at 10.0, nothing happens at 10.5, but a frame at 10.6
    // rebuilds.
    if (running && updateFrequency < Time::time() - lastRebuildTime) RebuildNow();
}

ENGINE_REGISTER(IntersectionRefresher) {
    type.Require<Intersector>()
        .Field("updateFrequency", &IntersectionRefresher::updateFrequency)
        .Tooltip("Update every updateFrequency seconds")
        .Field("startEvent", &IntersectionRefresher::startEvent)
        .Field("stopEvent", &IntersectionRefresher::stopEvent)
        .Field("intersector", &IntersectionRefresher::intersector)
        .RuntimeState()
        .Field("running", &IntersectionRefresher::running)
        .RuntimeState()
        .Field("lastRebuildTime", &IntersectionRefresher::lastRebuildTime)
        .RuntimeState()
        .Method("StartRefreshing", &IntersectionRefresher::StartRefreshing)
        .Method("StopRefreshing", &IntersectionRefresher::StopRefreshing)
        .Method("RebuildNow", &IntersectionRefresher::RebuildNow);
}

}  // namespace game
