/*
 * Puts one spline position into the blocked set of chosen finders and takes it out again. Awake
 * must have picked the position and the finders first; OnEnable and OnDisable then work as a pair
 * through the remembered pointer.
 */
#include "game/pathnet/RouteBlocker.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/pathnet/Intersector.h"
#include "game/pathnet/RouteFinder.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

void RouteBlocker::Awake() {
    position = Ref(GetComponent<SplineAttachedObject>());
    for (RouteFinder* finder : FindObjectsOfType<RouteFinder>())
        if (finderTag.empty() || finder->gameObject()->CompareTag(finderTag)) finders.emplace_back(finder);
}

void RouteBlocker::OnEnable() {
    // Without an attached object this stays null, and neither enabling nor disabling touches a
    // finder.
    blocked_ = position.get();
    if (!blocked_) return;
    for (const Ref<RouteFinder>& finder : finders)
        if (finder) finder->Block(blocked_);
}

void RouteBlocker::OnDisable() {
    if (!blocked_) return;
    // Finders destroyed since (a scene tear-down) read as null and are skipped.
    for (const Ref<RouteFinder>& finder : finders)
        if (finder) finder->Unblock(blocked_);
    // A second disable without an enable between then finds nothing to unblock.
    blocked_ = nullptr;
}

ENGINE_REGISTER(RouteBlocker) {
    type.Require<SplineAttachedObject>()
        .Field("tag", &RouteBlocker::finderTag)
        .Tooltip("Only block RouteFinders with this tag, all if not set")
        .Field("position", &RouteBlocker::position)
        .RuntimeState()
        .Field("finders", &RouteBlocker::finders)
        .RuntimeState();
}

}  // namespace game
