#include "game/pathnet/RouteFinder.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/IRouteWalker.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplinePositionExtensions.h"

namespace game {

void RouteFinder::Awake() {
    // The walker is the attached object that plans with this finder; an
    // object without one may still be given a walker later.
    SplineAttachedObject* found = nullptr;
    for (SplineAttachedObject* candidate : GetComponents<SplineAttachedObject>()) {
        if (dynamic_cast<IRouteWalker*>(candidate)) {
            found = candidate;
            break;
        }
        if (!found) found = candidate;
    }
    walker = engine::Ref(found);
    route = std::make_shared<Route>();
    searchSettings =
        TargetSearchSettings(gameObject()->tag(), true, false, maxTapDistance * float(Screen::height()), 1.0f, 1.0f);
}

SplineAttachedObject* RouteFinder::GetWalker() const { return walker.get(); }

void RouteFinder::SetWalker(SplineAttachedObject* value) { walker = engine::Ref(value); }

void RouteFinder::SetRoute(const RouteSearchNode& node) { route = std::make_shared<Route>(BuildRoute(node)); }

std::shared_ptr<RouteWaypoint> RouteFinder::GetFirstWaypoint() const {
    return route && !route->empty() ? route->front() : nullptr;
}

std::shared_ptr<RouteWaypoint> RouteFinder::GetLastWaypoint() const {
    return route && !route->empty() ? route->back() : nullptr;
}

void RouteFinder::Block(const ISplinePosition* position) {
    if (position && !IsBlocked(position)) blocked.push_back(position);
}

void RouteFinder::Unblock(const ISplinePosition* position) { std::erase(blocked, position); }

bool RouteFinder::IsBlocked(const ISplinePosition* position) const {
    return std::find(blocked.begin(), blocked.end(), position) != blocked.end();
}

// --- planning ---------------------------------------------------------------------

bool RouteFinder::FindRouteToScreenPoint(Vector2 tap) {
    SplineAttachedObject* w = walker.get();
    if (!w || !w->Spline())
        throw NullReferenceError("a route search needs a walker on a spline: " + GameUtil::Describe(this));
    Intersector* intersector = w->Spline()->GetComponent<Intersector>();
    if (!intersector)
        throw NullReferenceError("the walker's spline has no intersector: " + GameUtil::Describe(w->Spline()));
    if (!keepSearching) {
        std::optional<SplinePosition> target = intersector->FindTarget(&searchSettings, tap);
        if (!target) {
            // A failed search never leaves the old route to be walked again.
            route->clear();
            return false;
        }
        return FindRouteTo(*target);
    }
    std::vector<SplinePosition> candidates;
    for (const auto& [key, candidate] : intersector->FindAllTargets(&searchSettings, tap))
        candidates.push_back(candidate);
    return TryTargets(candidates);
}

bool RouteFinder::FindRouteTo(const ISplinePosition& target) { return TryTargets({SplinePosition(target)}); }

bool RouteFinder::TryTargets(const std::vector<SplinePosition>& candidates) {
    SearchNodeList found;
    if (SearchFromCandidates(candidates, found, false)) {
        route = std::make_shared<Route>(BuildRoute(*found.front()));
        return true;
    }
    route->clear();
    if (candidates.empty()) return false;
    route->push_back(RouteWaypoint::FromSplinePosition(candidates.front()));
    return false;
}

std::shared_ptr<Intersection> RouteFinder::TemporaryNode(game::Spline* spline, float parameter) {
    if (!spline) throw NullReferenceError("a route search place needs a spline");
    return std::make_shared<Intersection>(0, spline->GetComponent<Intersector>(), parameter);
}

bool RouteFinder::SearchFromCandidates(const std::vector<SplinePosition>& candidates, SearchNodeList& found,
                                       bool collectAll) {
    searchNodes_.clear();
    SearchNodeList nodes;
    for (const SplinePosition& c : candidates) {
        nodes.push_back(std::make_shared<RouteSearchNode>(TemporaryNode(c.Spline(), c.Parameter())));
        searchNodes_.push_back(nodes.back());
    }
    found = Search(nodes, collectAll);
    return !found.empty();
}

bool RouteFinder::IsOffScreen(const ISplinePosition& position) const {
    return keepOnScreen && !GameUtil::IsInCameraViewport(Camera::main(), position.Position());
}

bool RouteFinder::IsBlockedBetween(const ISplinePosition& a, const ISplinePosition& b) const {
    return SplinePositionExtensions::IsBetweenAny(&blocked, a, b);
}

RouteSearchNode* RouteFinder::NodeFor(const std::shared_ptr<Intersection>& node, bool& added) {
    if (auto known = nodeIndex_.find(node.get()); known != nodeIndex_.end()) {
        added = false;
        return known->second;
    }
    added = true;
    searchNodes_.push_back(std::make_shared<RouteSearchNode>(node));
    return searchNodes_.back().get();
}

RouteFinder::SearchNodeList RouteFinder::Search(const SearchNodeList& candidates, bool collectAll) {
    SplineAttachedObject* w = walker.get();
    if (!w || !w->Spline())
        throw NullReferenceError("a route search needs a walker on a spline: " + GameUtil::Describe(this));
    auto start = std::make_shared<RouteSearchNode>(TemporaryNode(w->Spline(), w->Parameter()));
    searchNodes_.push_back(start);
    nodeIndex_.clear();
    lastGraph.clear();
    openCount_ = 0;
    queue_.clear();
    opened_ = 0;
    Explore(start.get());

    std::vector<RouteSearchNode*> targets;
    for (const std::shared_ptr<RouteSearchNode>& u : candidates) {
        if (IsOffScreen(*u)) continue;
        if (u->node->GetIntersector() == start->node->GetIntersector() &&
            !SplinePositionExtensions::IsBetweenAny(&start->neighbours, *start, *u) && !IsBlockedBetween(*start, *u)) {
            start->neighbours.push_back(u.get());
            Open(u.get());
            targets.push_back(u.get());
        } else if (LinkReverse(u.get())) {
            targets.push_back(u.get());
        }
    }
    if (targets.empty()) return {};

    SearchNodeList result;
    if (!collectAll)
        for (RouteSearchNode* t : targets) result.push_back(t->shared_from_this());
    start->cost = 0.0f;
    Offer(start.get());
    while (openCount_ > 0) {
        RouteSearchNode* h = PickCheapest();
        if (!h) {
            // Nothing open can be reached at a finite cost: the targets still
            // open are unreachable.
            std::erase_if(result,
                          [](const std::shared_ptr<RouteSearchNode>& n) { return !(n->cost < Mathf::Infinity); });
            return result;
        }
        if (auto it = std::find(targets.begin(), targets.end(), h); it != targets.end()) {
            targets.erase(it);
            if (collectAll) result.push_back(h->shared_from_this());
            if (targets.empty()) return result;
        }
        h->open = false;
        --openCount_;
        for (RouteSearchNode* next : h->neighbours) {
            if (!next->open) continue;
            const float c = h->cost + h->node->GetCost(next->node.get());
            if (c < next->cost) {
                next->cost = c;
                next->previous = h->shared_from_this();
                Offer(next);
            }
        }
    }
    return result;
}

void RouteFinder::Explore(RouteSearchNode* node) {
    Open(node);
    // Each network node is explored once per search, so exploring further
    // nodes never rebuilds the list being walked.
    const auto& neighbours = node->node->GetNeighbours(false, raycastVisibility);
    for (const std::shared_ptr<Intersection>& x : neighbours) {
        Intersector* owner = x->GetIntersector();
        if (!owner || !owner->AllowsComponent(this)) continue;
        bool added = false;
        RouteSearchNode* p = NodeFor(x, added);
        if (IsBlockedBetween(*node, *p)) continue;
        if (IsOffScreen(*p)) continue;
        node->neighbours.push_back(p);
        if (added) Explore(p);
    }
}

bool RouteFinder::LinkReverse(RouteSearchNode* node) {
    bool linked = false;
    const auto& neighbours = node->node->GetNeighbours(false, raycastVisibility);
    for (const std::shared_ptr<Intersection>& x : neighbours) {
        auto w = nodeIndex_.find(x.get());
        if (w != nodeIndex_.end() && !IsBlockedBetween(*node, *w->second)) {
            w->second->neighbours.push_back(node);
            linked = true;
        }
    }
    if (linked) Open(node);
    return linked;
}

void RouteFinder::Open(RouteSearchNode* node) {
    if (!nodeIndex_.emplace(node->node.get(), node).second) return;
    node->openOrder = opened_++;
    node->open = true;
    ++openCount_;
    lastGraph.push_back(node->shared_from_this());
}

namespace {
// The heap's order: std heaps keep the greatest on top, so the entry that
// must come out first compares greatest.
bool ComesLater(const auto& a, const auto& b) {
    return a.cost > b.cost || (a.cost == b.cost && a.openOrder > b.openOrder);
}
}  // namespace

void RouteFinder::Offer(RouteSearchNode* node) {
    queue_.push_back({node->cost, node->openOrder, node});
    std::push_heap(queue_.begin(), queue_.end(), ComesLater<QueueEntry, QueueEntry>);
}

RouteSearchNode* RouteFinder::PickCheapest() {
    while (!queue_.empty()) {
        std::pop_heap(queue_.begin(), queue_.end(), ComesLater<QueueEntry, QueueEntry>);
        const QueueEntry top = queue_.back();
        queue_.pop_back();
        RouteSearchNode* node = top.node;
        if (top.cost == node->cost && node->cost < Mathf::Infinity && node->open) return node;
    }
    return nullptr;
}

Route RouteFinder::BuildRoute(const RouteSearchNode& node) {
    Route out;
    for (const RouteSearchNode* n = &node; n; n = n->previous.get()) {
        std::shared_ptr<RouteWaypoint> w = RouteWaypoint::FromIntersection(n->node);
        if (!out.empty()) w->SetNext(out.front());
        out.push_front(std::move(w));
    }
    return out;
}

// --- smoothing -----------------------------------------------------------------------

void RouteFinder::SmoothRoute(Route& route, const IRouteWalker& walker) {
    if (route.size() < 2 || !walker.IsSmoothSwitchEnabled()) return;
    auto a = route.begin();
    for (auto it = std::next(route.begin()); it != route.end();) {
        RouteWaypoint& w = **it;
        auto b = std::next(it);
        if (b != route.end() && w.Spline() == (*a)->Spline() && w.Spline() == (*b)->Spline()) {
            (*a)->SetNext(*b);
            it = route.erase(it);
            continue;
        }
        if (w.SwitchesSpline() && !w.IsQuickSwitch(walker.GetSmoothSwitchThreshold(0))) {
            const float depth = w.GetSwitchDepth();
            const float h = walker.GetSwitchSpeed(depth) > 0.0f ? 0.5f * walker.GetSwitchJumpDistance(depth) : 0.0f;
            const int c = (*a)->GetDirectionToNext();
            const int e = w.GetDirectionToNext();
            RouteWaypoint& next = *w.Next();
            if (c == e) {
                w.set_Distance(w.Distance() - float(c) * h);
                next.set_Distance(next.Distance() + float(e) * h);
            } else {
                const int s = RouteWaypoint::Sign(depth);
                w.set_Distance(w.Distance() + float(c * s) * h);
                next.set_Distance(next.Distance() + float(e * s) * h);
            }
        } else if (!w.SwitchesSpline() && w.IsLast()) {
            Intersector* intersector = w.GetIntersector();
            if (!intersector) throw NullReferenceError("the last waypoint has no intersector: " + w.ToString());
            const Vector2 range = intersector->GetRangeDistances();
            const float overshoot = walker.SwitchOvershoot();
            const float from = range.x + overshoot, to = range.y - overshoot;
            if (from <= to)
                w.set_Distance(Mathf::Clamp(w.Distance(), from, to));
            else
                w.set_Distance((range.x + range.y) * 0.5f);
        }
        a = it;
        ++it;
    }
}

void RouteFinder::LogRoute() const { DebugLogger::Log(RouteWaypoint::RouteToString(*route), this); }

void RouteFinder::OnDrawGizmos() {
    Gizmos::set_color(Color(0.0f, 0.0f, 1.0f, 1.0f));
    for (const std::shared_ptr<RouteSearchNode>& n : lastGraph) {
        Gizmos::DrawSphere(n->Position(), 0.25f);
        for (const RouteSearchNode* to : n->neighbours) Gizmos::DrawLine(n->Position(), to->Position());
    }
}

ENGINE_REGISTER(RouteFinder) {
    type.Require<SplineAttachedObject>()
        .Field("maxTapDistance", &RouteFinder::maxTapDistance)
        .Tooltip("How far the found target is allowed to be from the tap point [In percent of screen height]")
        .Range(0.0f, 1.0f)
        .Field("raycastVisibility", &RouteFinder::raycastVisibility)
        .Tooltip("Raycast to intersections to check if the intersection is currently visible and only then use it")
        .Field("keepSearching", &RouteFinder::keepSearching)
        .Tooltip(
            "If the target on the closest spline it's reachable, continue searching further away targets, ordered by "
            "distance")
        .Field("keepOnScreen", &RouteFinder::keepOnScreen)
        .Tooltip("Make sure every waypoint is inside the current screen constraints")
        .Field("walker", &RouteFinder::walker)
        .RuntimeState()
        .Method("LogRoute", &RouteFinder::LogRoute);
}

}  // namespace game
