/*
 * Answers geometric questions about splines: the box around the nodes, a segment's rectangle on
 * screen, the points at a segment's ends, and whether a camera can see a place on a spline.
 * Arguments are turned into references by the Required helpers, which throw on missing ones, so
 * the code after them does not test again. The segment functions share NodeParameter to get from a
 * node to its point on the curve. The sight test casts a ray against a layer mask that is cached
 * per world.
 */
#include "game/splines/SplineGameUtil.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"
#include "game/splines/SplinePosition.h"
#include "game/splines/SplineRegistry.h"
#include "game/splines/SplineSegment.h"

namespace game {

namespace {

template <class T>
T& Required(T* value, const char* what) {
    if (!IsAlive(value)) throw NullReferenceError(std::string(what) + " is required");
    return *value;
}

const SplineSegment& RequiredSegment(const SplineSegment* segment) {
    if (!segment) throw NullReferenceError("a segment is required");
    return *segment;
}

const ISplinePosition& RequiredTarget(const ISplinePosition* target) {
    if (!target) throw NullReferenceError("a line-of-sight target is required");
    return *target;
}

// The position is looked up by spline, so one node can have a different parameter on each spline
// it belongs to.
float NodeParameter(SplineNode& node, Spline* spline) { return node.parameterTable().GetOrCreate(spline).position(); }

}  // namespace

Bounds SplineGameUtil::GetSplineNodeBounds(const Spline* spline) {
    const Spline& s = Required(spline, "a spline");
    if (s.liveNodes.empty()) throw ArgumentOutOfRangeError("spline", "the spline has no nodes");
    // Starts as a box of no size at the first node, so the world origin is not drawn in: nodes at
    // x = 2 and x = 6 give 2 to 6, not 0 to 6. Only the nodes are enclosed; a curve may bulge
    // beyond them.
    Bounds bounds(s.liveNodes.front()->Position(), Vector3());
    for (size_t i = 1; i < s.liveNodes.size(); ++i) bounds.Encapsulate(s.liveNodes[i]->Position());
    return bounds;
}

Rect SplineGameUtil::GetSegmentScreenRect(Spline* spline, SplineNode* startNode, SplineNode* endNode) {
    Spline& s = Required(spline, "a spline");
    SplineNode& start = Required(startNode, "a segment start node");
    SplineNode& end = Required(endNode, "a segment end node");
    const Camera& camera = Required(Camera::main(), "the main camera");
    // Both the nodes and their points on the curve are taken, since a curve need not pass through
    // its nodes. The stretch between the ends is not sampled.
    const Vector3 world[4] = {start.Position(), end.Position(), s.GetPositionOnSpline(NodeParameter(start, spline)),
                              s.GetPositionOnSpline(NodeParameter(end, spline))};
    // Infinite starting limits let the first point set all four sides. Screen x values of 100,
    // 300, 120 and 280 end as 100 to 300.
    Vector2 min(Mathf::Infinity, Mathf::Infinity), max(-Mathf::Infinity, -Mathf::Infinity);
    for (const Vector3& p : world) {
        Vector3 screen = camera.WorldToScreenPoint(p);
        min = {std::min(min.x, screen.x), std::min(min.y, screen.y)};
        max = {std::max(max.x, screen.x), std::max(max.y, screen.y)};
    }
    return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
}

Rect SplineGameUtil::GetSegmentScreenRect(const SplineSegment* segment) {
    const SplineSegment& s = RequiredSegment(segment);
    // Missing splines and nodes are refused by the other overload.
    return GetSegmentScreenRect(s.ParentSpline(), s.StartNode(), s.EndNode());
}

Vector3 SplineGameUtil::GetSegmentStartPosition(const SplineSegment* segment) {
    const SplineSegment& s = RequiredSegment(segment);
    Spline& spline = Required(s.ParentSpline(), "the segment's spline");
    // This is the point on the curve at the node's parameter, which may differ from the node's own
    // position.
    return spline.GetPositionOnSpline(NodeParameter(Required(s.StartNode(), "a segment start node"), &spline));
}

Vector3 SplineGameUtil::GetSegmentEndPosition(const SplineSegment* segment) {
    const SplineSegment& s = RequiredSegment(segment);
    Spline& spline = Required(s.ParentSpline(), "the segment's spline");
    return spline.GetPositionOnSpline(NodeParameter(Required(s.EndNode(), "a segment end node"), &spline));
}

const std::vector<std::string>& SplineGameUtil::SightLayers() {
    // Built on first use and kept, so the returned reference stays valid for callers.
    static const std::vector<std::string> layers{"Path", "Occluder"};
    return layers;
}

namespace {
// Every sight ray needs the mask of the sight layers; names are rarely set
// after a level starts, so the mask is made again only when they were.
struct SightMaskState {
    bool valid = false;
    uint64_t revision = 0;
    int32_t mask = 0;
};

int32_t SightMask() {
    // The cache lives in the world, so without one the mask is worked out on each call.
    if (!World::exists()) return GameUtil::LayerMaskOf(SplineGameUtil::SightLayers());
    SightMaskState& state = World::current().Module<SightMaskState>();
    const uint64_t revision = LayerMask::NamesRevision();
    // The valid flag is needed because a names revision of 0 would match the fresh state and pass
    // its mask of 0 off as a real one.
    if (!state.valid || state.revision != revision) {
        state.mask = GameUtil::LayerMaskOf(SplineGameUtil::SightLayers());
        state.revision = revision;
        state.valid = true;
    }
    return state.mask;
}
}  // namespace

bool SplineGameUtil::HasLineOfSight(const Camera* camera, const ISplinePosition* target) {
    // The target is checked here as well, because its position is read before the other function
    // can check it.
    return HasLineOfSightTo(camera, target, RequiredTarget(target).Position());
}

bool SplineGameUtil::HasLineOfSightTo(const Camera* camera, const ISplinePosition* target, Vector3 point) {
    const Camera& c = Required(camera, "a camera");
    const ISplinePosition& t = RequiredTarget(target);
    const Vector3 origin = c.transform()->position();
    const Vector3 v = point - origin;
    // Compares along the world's z axis, not the camera's view direction: from z = -10, a point at
    // z = 0 passes and one at z = -10 does not. It also keeps the distance above zero for the
    // division below.
    if (v.z <= 0.0f) return false;
    const float distance = v.magnitude();
    const int32_t mask = SightMask();
    for (const RaycastHit& hit :
         Physics::RaycastAll(origin, v / distance, distance, mask, QueryTriggerInteraction::Ignore)) {
        const Collider* collider = hit.collider();
        const SplineRegistry* registry = collider ? collider->GetComponent<SplineRegistry>() : nullptr;
        // Hits on a registry that holds the target's spline are looked through, so a hill does not
        // hide what stands on it. One other hit blocks the view, whatever the order of the hits,
        // and a collider without a registry counts as such.
        if (!registry || !t.IsInRegistry(*registry)) return false;
    }
    return true;
}

}  // namespace game
