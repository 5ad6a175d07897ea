// A view of one spline segment, from its start node to its end node, with
// conversions between spline and segment parameters. Its extent is read live
// from the start node's record for the spline, so a segment made before a
// rebuild reports the new extent after it.
#pragma once

#include "game/framework/Common.h"

namespace game {

class Spline;
class SplineNode;

class SplineSegment {
public:
    // Throws ArgumentNullError for a null spline.
    SplineSegment(Spline* spline, SplineNode* startNode, SplineNode* endNode);

    Spline* ParentSpline() const;
    SplineNode* StartNode() const;
    SplineNode* EndNode() const;

    // Normalised: the share of the spline's length.
    float Length() const;
    float WorldLength() const;
    float ToSplineParameter(float t) const;
    // 0 before the segment, 1 after it; 0 on a segment of no length.
    float ToSegmentParameter(float p) const;
    float ClampParameter(float p) const;
    // Both ends count within float rounding, so the segments either side of
    // a node both contain the node's parameter.
    bool Contains(float p) const;

private:
    // The start node's position and length on the spline. Throws
    // NullReferenceError once the start node is gone.
    float Start() const;

    Ref<Spline> spline_;
    Ref<SplineNode> startNode_;
    Ref<SplineNode> endNode_;
};

}  // namespace game
