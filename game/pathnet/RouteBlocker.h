// Closes the path at its object's place to route finders: while enabled, the
// spline-attached object beside it is in the blocked set of every finder it
// chose when it woke, so no route steps across it.
#pragma once

#include <string>
#include <vector>

#include "game/framework/Common.h"

namespace game {

class ISplinePosition;
class RouteFinder;
class SplineAttachedObject;

class RouteBlocker : public MonoBehaviour {
    ENGINE_OBJECT(RouteBlocker, MonoBehaviour)
public:
    // Serialised as "tag": only finders on objects with this tag are
    // blocked; every finder when empty.
    std::string finderTag;
    // The spline-attached object on the same object, found in Awake.
    Ref<SplineAttachedObject> position;
    // Chosen in Awake; a finder made later is not blocked.
    std::vector<Ref<RouteFinder>> finders;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The position as handed to the finders: they hold it by identity, so
    // the unblock must name the same one even when `position` has gone.
    const ISplinePosition* blocked_ = nullptr;
};

}  // namespace game
