// Keeps its object on the spline point that is closest, on screen, to a
// tracked anchor: among the tap targets of the splines that a source object
// (a walker, in practice) has been on since, it snaps to the nearest one
// every frame, and tells when that takes it onto another spline.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/framework/Common.h"
#include "game/splines/SplineAttachedObject.h"

namespace game {

class Intersector;

class SplineAttachedScreenAnchor : public SplineAttachedObject {
    ENGINE_OBJECT(SplineAttachedScreenAnchor, SplineAttachedObject)
public:
    SplineAttachedScreenAnchor() { candidates.reserve(3); }

    Ref<SplineAttachedObject> source;
    Ref<Transform> anchor;
    Event<> onSplineChanged;
    // The anchor's position in this object's local space at set-up.
    Vector3 localAnchorOffset{};
    // The frame of the last set-up or update: each runs once a frame at most.
    int lastFrame = -1;
    // The splines seen so far, with their intersectors.
    std::vector<std::pair<Ref<game::Spline>, Ref<Intersector>>> candidates;

    // Takes the source's spline and the anchor's place.
    void SetUp();
    // Snaps to the tap target nearest to the anchor on screen; without one,
    // a warning, and the object stays.
    void UpdateAnchor();

    void SetSpline(game::Spline* value, bool force) override;

    void Start() override;
    void Update() override;

private:
    bool FirstCallThisFrame();
    void AddCandidate(game::Spline* spline);
};

}  // namespace game
