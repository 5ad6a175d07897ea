// The game's static helpers that work on splines: the bounds of a spline's
// nodes, the screen rectangle and end positions of a segment, and the camera
// line-of-sight test that tells whether a place on a path is hidden by other
// scenery. They sit beside the splines, not in GameUtil, so that the
// framework below never reaches up into the spline layer. Required objects
// that are null throw NullReferenceError.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math/Bounds.h"
#include "engine/core/math/Rect.h"
#include "engine/render/Camera.h"
#include "game/framework/Common.h"

namespace game {

class ISplinePosition;
class Spline;
class SplineNode;
class SplineSegment;

class SplineGameUtil {
public:
    SplineGameUtil() = delete;

    // A box round the world positions of the live nodes, in node order.
    // ArgumentOutOfRangeError for a spline without nodes.
    static Bounds GetSplineNodeBounds(const Spline* spline);
    // The screen rectangle (main camera) round the two nodes and the spline
    // points at their parameters; the nodes may come in either order.
    static Rect GetSegmentScreenRect(Spline* spline, SplineNode* startNode, SplineNode* endNode);
    static Rect GetSegmentScreenRect(const SplineSegment* segment);
    static Vector3 GetSegmentStartPosition(const SplineSegment* segment);
    static Vector3 GetSegmentEndPosition(const SplineSegment* segment);

    // The layers whose colliders can hide a place on a path: the path
    // colliders themselves and the occluders.
    static const std::vector<std::string>& SightLayers();
    static bool HasLineOfSight(const Camera* camera, const ISplinePosition* target);
    // Whether everything the ray from the camera to the point meets on the
    // sight layers belongs to the target's spline group; false for a point
    // not in front of the camera, without casting. Triggers never hide.
    static bool HasLineOfSightTo(const Camera* camera, const ISplinePosition* target, Vector3 point);
};

}  // namespace game
