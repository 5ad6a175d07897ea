#include "game/splines/SplineNode.h"

#include "engine/core/MathSerializers.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeMarks.h"
#include "game/framework/Exceptions.h"
#include "game/splines/Spline.h"

namespace game {

uint64_t NextSplineRevision() {
    static uint64_t counter = 0;
    return ++counter;
}

SplineNodeParameters::SplineNodeParameters(Spline* spline, double position, double length)
    : position_(position), length_(length), spline_(spline) {}

Spline* SplineNodeParameters::spline() const { return spline_.get(); }

SplineNodeParameters& SplineParameterTable::GetOrCreate(Spline* spline) {
    if (!spline) throw ArgumentNullError("spline", "a node's parameter record needs a spline");
    // Keyed by instance id, which is never reused, so a record of a destroyed
    // spline can never be mistaken for one of a new spline.
    const int id = spline->GetInstanceID();
    for (Entry& e : entries_)
        if (e.splineId == id) return e.parameters;
    entries_.push_back(Entry{id, SplineNodeParameters(spline, 0.0, 0.0)});
    return entries_.back().parameters;
}

void SplineNode::MarkChanged() {
    lastChangedFrame = Time::frameCount();
    revision_ = NextSplineRevision();
}

void SplineNode::CheckTransformChanged() {
    Transform* t = transform();
    if (!t->hasChanged) return;
    MarkChanged();
    t->hasChanged = false;
}

void SplineNode::Update() { CheckTransformChanged(); }

// Nodes poll their transforms before splines decide whether to rebuild, so a
// move made before this frame's update is rebuilt in this frame.
ENGINE_REGISTER(SplineNode) {
    type.MenuPath("SuperSplines/Spline Node")
        .ExecutionOrder(Spline::kExecutionOrder - 1)
        .Field("customValue", &SplineNode::customValue)
        .Field("tension", &SplineNode::tension)
        .Field("direction", &SplineNode::direction)
        .Field("spline", &SplineNode::spline)
        .RuntimeState()
        .Hidden()
        .Field("lastChangedFrame", &SplineNode::lastChangedFrame)
        .RuntimeState()
        .Method("MarkChanged", &SplineNode::MarkChanged);
}

ENGINE_TYPE_MARKS(SplineParameterTable) { marks.indexerName = "Item"; }

}  // namespace game
