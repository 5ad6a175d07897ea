/*
 * Builds waypoints and answers questions about the walk by reading a waypoint together with the
 * chain on its next link. The factories fill in the intersector and the source; next stays empty
 * until SetNext is called, and until then a waypoint counts as the last one. SwitchesSpline is the
 * test behind the depth, quickness and direction queries. Results are worked out on each call, so
 * they follow later changes to a parameter or link.
 */
#include "game/pathnet/RouteWaypoint.h"

#include "game/framework/Exceptions.h"
#include "game/pathnet/Intersection.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplinePositionExtensions.h"

namespace game {

RouteWaypoint::RouteWaypoint(game::Spline* spline, float parameter) : SplinePosition(spline, parameter) {}

std::shared_ptr<RouteWaypoint> RouteWaypoint::Copy(const RouteWaypoint& other) {
    // The constructor is private, so std::make_shared could not reach it; the factories use new
    // instead.
    std::shared_ptr<RouteWaypoint> copy(new RouteWaypoint(other.Spline(), other.Parameter()));
    copy->intersector = other.intersector;
    copy->source = other.source;
    return copy;
}

std::shared_ptr<RouteWaypoint> RouteWaypoint::FromSplineAndParameter(game::Spline* spline, float parameter) {
    if (!IsAlive(spline)) throw NullReferenceError("a waypoint needs a spline");
    std::shared_ptr<RouteWaypoint> w(new RouteWaypoint(spline, parameter));
    w->intersector = engine::Ref(spline->GetComponent<Intersector>());
    if (w->intersector) w->source = w->intersector->GetIntersectionAt(parameter);
    return w;
}

std::shared_ptr<RouteWaypoint> RouteWaypoint::FromSplinePosition(const ISplinePosition& position) {
    return FromSplineAndParameter(position.Spline(), position.Parameter());
}

std::shared_ptr<RouteWaypoint> RouteWaypoint::FromIntersection(const std::shared_ptr<Intersection>& node) {
    if (!node) throw NullReferenceError("a waypoint needs the node it is made from");
    std::shared_ptr<RouteWaypoint> w(new RouteWaypoint(node->Spline(), node->Parameter()));
    // A node without a spline is accepted here; the waypoint then has no intersector, and
    // GetIntersectorFlag throws on it.
    w->intersector = engine::Ref(w->Spline() ? w->Spline()->GetComponent<Intersector>() : nullptr);
    w->source = node;
    return w;
}

void RouteWaypoint::set_Spline(game::Spline*) {
    throw NotSupportedError("a path network node stays on the spline it was made on");
}

Intersector& RouteWaypoint::RequireIntersector() const {
    if (!intersector) throw NullReferenceError("the waypoint " + SplinePosition::ToString() + " has no intersector");
    return *intersector;
}

float RouteWaypoint::GetTargetParameter() const { return next ? next->Parameter() : Parameter(); }

bool RouteWaypoint::SwitchesSpline() const { return next && next->Spline() != Spline(); }

bool RouteWaypoint::GetIntersectorFlag() const { return RequireIntersector().ignoreTaps; }

float RouteWaypoint::GetSwitchDepth() const { return SwitchesSpline() ? next->Position().z - Position().z : 0.0f; }

int RouteWaypoint::GetSwitchDepthSign() const { return Sign(GetSwitchDepth()); }

bool RouteWaypoint::IsQuickSwitch(float threshold) const {
    if (!SwitchesSpline()) return false;
    // A switch needs an intersector on this waypoint and, unless the first flag already decides,
    // on the next one too.
    if (GetIntersectorFlag() || next->GetIntersectorFlag()) return true;
    // The depth may have either sign: with a threshold of 0.5, -0.3 is quick and -0.5 is not.
    return Mathf::Abs(GetSwitchDepth()) < threshold;
}

int RouteWaypoint::GetDirectionToNext() const {
    // Switches are passed over, since parameters of different splines cannot be compared: A 0.2, B
    // 0.5, B 0.3 gives -1 from the first waypoint. A same-spline step of zero length ends the
    // search with 0.
    for (const RouteWaypoint* w = this; w->next; w = w->next.get())
        if (!w->SwitchesSpline()) return Sign(w->next->Parameter() - w->Parameter());
    return 0;
}

int RouteWaypoint::GetStepDirection() const {
    // With the crossing at 0.5 and this waypoint shifted to 0.45 the result is 1; unshifted it is
    // 0.
    if (SwitchesSpline() && source) return Sign(source->Parameter() - Parameter());
    return GetDirectionToNext();
}

float RouteWaypoint::GetDistanceToNext() const { return next ? next->Distance() - Distance() : 0.0f; }

Vector3 RouteWaypoint::GetTargetPosition() const {
    if (!Spline()) throw NullReferenceError("the waypoint has no spline");
    return Spline()->GetPositionOnSpline(GetTargetParameter());
}

const RouteWaypoint* RouteWaypoint::GetLastInChain() const {
    const RouteWaypoint* w = this;
    while (w->next) w = w->next.get();
    return w;
}

std::string RouteWaypoint::ToString() const {
    std::string marker;
    // A direction of 0 falls through to the forwards marker.
    if (IsLast())
        marker = " [last]";
    else if (SwitchesSpline())
        marker = " [switch]";
    else if (GetDirectionToNext() < 0)
        marker = " [backwards]";
    else
        marker = " [forwards]";
    return SplinePositionExtensions::ToDebugString(*this) + marker;
}

std::string RouteWaypoint::RouteToString(const Route& route) {
    std::string text = "Route:";
    for (const auto& w : route) text += "\n  " + (w ? w->ToString() : std::string("<none>"));
    return text;
}

}  // namespace game
