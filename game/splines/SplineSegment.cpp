/*
 * Converts between a spline's parameter and a segment's own 0 to 1 range. Start and Length look up
 * the start node's record on each call, and the other conversions build on those two, so nothing
 * is cached here. The end node plays no part in the extent.
 */
#include "game/splines/SplineSegment.h"

#include "game/framework/Exceptions.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace game {

namespace {

SplineNodeParameters& RecordOf(const Ref<SplineNode>& node, const Ref<Spline>& spline) {
    if (!node) throw NullReferenceError("the start node of a spline segment is gone");
    return node->parameterTable().GetOrCreate(spline.get());
}

}  // namespace

// Only the spline is checked here; a missing start node shows up when the extent is first read.
SplineSegment::SplineSegment(Spline* spline, SplineNode* startNode, SplineNode* endNode)
    : spline_(spline), startNode_(startNode), endNode_(endNode) {
    if (!spline) throw ArgumentNullError("spline", "a spline segment needs its spline");
}

Spline* SplineSegment::ParentSpline() const { return spline_.get(); }

SplineNode* SplineSegment::StartNode() const { return startNode_.get(); }

SplineNode* SplineSegment::EndNode() const { return endNode_.get(); }

float SplineSegment::Start() const { return RecordOf(startNode_, spline_).position(); }

float SplineSegment::Length() const { return RecordOf(startNode_, spline_).length(); }

// A segment holding 0.25 of a spline 40 long measures 10.
float SplineSegment::WorldLength() const {
    if (!spline_) throw NullReferenceError("the spline of a spline segment is gone");
    return Length() * spline_->Length();
}

// Not clamped: with start 0.25 and length 0.5, t = 0.5 gives 0.5 and t = 1.5 gives 1.
float SplineSegment::ToSplineParameter(float t) const { return Start() + Length() * t; }

// With start 0.25 and length 0.5, p = 0.375 gives (0.375 - 0.25) / 0.5 = 0.25.
float SplineSegment::ToSegmentParameter(float p) const {
    const float start = Start(), length = Length();
    if (p < start) return 0.0f;
    // Both outside cases are settled before the division, so a segment of no length still answers
    // 1 for a parameter beyond it.
    if (p > start + length) return 1.0f;
    // A segment of no length holds one point; every parameter on it is its start.
    if (length == 0.0f) return 0.0f;
    return (p - start) / length;
}

float SplineSegment::ClampParameter(float p) const {
    const float start = Start(), end = start + Length();
    if (p < start) return start;
    if (p > end) return end;
    return p;
}

bool SplineSegment::Contains(float p) const {
    const float start = Start(), end = start + Length();
    // The tolerant test comes first, since rounding in start + length can leave the shared end
    // just short of the next segment's start.
    if (Mathf::Approximately(p, start) || Mathf::Approximately(p, end)) return true;
    return start <= p && p <= end;
}

}  // namespace game
