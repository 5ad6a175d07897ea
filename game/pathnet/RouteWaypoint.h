// One waypoint of a route: a place on a path spline that remembers the
// spline's intersector, the network node it was made from, and the next
// waypoint. The walker asks each waypoint whether the route switches spline
// there, whether the switch is quick, how deep it is and which way the walk
// goes on. A route is a list of waypoints whose next links follow the list.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "game/framework/Common.h"
#include "game/splines/SplinePosition.h"

namespace game {

class Intersection;
class Intersector;
class RouteWaypoint;

using Route = std::list<std::shared_ptr<RouteWaypoint>>;

class RouteWaypoint : public SplinePosition {
public:
    // The spline, parameter, intersector and source of another waypoint;
    // not its next link.
    static std::shared_ptr<RouteWaypoint> Copy(const RouteWaypoint& other);
    // The intersector is the spline's, the source the node stored at exactly
    // the parameter (or none). NullReferenceError without a spline.
    static std::shared_ptr<RouteWaypoint> FromSplineAndParameter(game::Spline* spline, float parameter);
    static std::shared_ptr<RouteWaypoint> FromSplinePosition(const ISplinePosition& position);
    // From a network node, which becomes the source.
    static std::shared_ptr<RouteWaypoint> FromIntersection(const std::shared_ptr<Intersection>& node);

    // A waypoint never changes spline: NotSupportedError. The parameter may change.
    void set_Spline(game::Spline* value) override;

    Intersector* GetIntersector() const { return intersector.get(); }
    void SetIntersector(Intersector* value) { intersector = Ref(value); }
    const std::shared_ptr<Intersection>& GetSource() const { return source; }
    void SetSource(std::shared_ptr<Intersection> value) { source = std::move(value); }
    const std::shared_ptr<RouteWaypoint>& Next() const { return next; }
    void SetNext(std::shared_ptr<RouteWaypoint> value) { next = std::move(value); }

    bool IsLast() const { return !next; }
    // The next waypoint's parameter, or this one's for the last.
    float GetTargetParameter() const;
    // The next waypoint lies on another spline.
    bool SwitchesSpline() const;
    // The intersector's ignoreTaps; NullReferenceError without an intersector.
    bool GetIntersectorFlag() const;
    // At a switch the next waypoint's world z minus this one's, now; else 0.
    float GetSwitchDepth() const;
    int GetSwitchDepthSign() const;
    // A switch touching a path that ignores taps, or shallower than the
    // threshold; never for a waypoint that does not switch.
    bool IsQuickSwitch(float threshold) const;
    // The sign of the first same-spline step at or after this waypoint; 0
    // when the route ends first.
    int GetDirectionToNext() const;
    // At a switch with a source node, the direction along this spline from
    // the (possibly shifted) switch point to the crossing; else
    // GetDirectionToNext.
    int GetStepDirection() const;
    float GetDistanceToNext() const;
    Vector3 GetTargetPosition() const;
    const RouteWaypoint* GetLastInChain() const;

    std::string ToString() const;
    static std::string RouteToString(const Route& route);

    // Three-valued: -1, 0 or 1.
    static int Sign(float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); }

private:
    RouteWaypoint(game::Spline* spline, float parameter);

    Intersector& RequireIntersector() const;

    Ref<Intersector> intersector;
    std::shared_ptr<Intersection> source;
    std::shared_ptr<RouteWaypoint> next;
};

}  // namespace game
