// A walker's route planner over the path network. For a tap it asks the
// intersector of the walker's spline for candidate targets, explores every
// network node reachable from the walker, links the candidates in, runs a
// cheapest-path search and turns the result into a chain of waypoints. A
// failed search leaves at most the unreachable target as a lone waypoint, so
// the walker never walks the previous route again. Positions in the blocked
// set close the path at their place to every route.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/framework/Common.h"
#include "game/pathnet/Intersection.h"
#include "game/pathnet/Intersector.h"
#include "game/pathnet/RouteWaypoint.h"
#include "game/pathnet/TargetSearchSettings.h"
#include "game/splines/SplinePosition.h"

namespace game {

class IRouteWalker;
class SplineAttachedObject;

// A network node as one search sees it.
class RouteSearchNode : public ISplinePosition, public std::enable_shared_from_this<RouteSearchNode> {
public:
    explicit RouteSearchNode(std::shared_ptr<Intersection> node) : node(std::move(node)) { neighbours.reserve(3); }

    std::shared_ptr<Intersection> node;
    // The outgoing edges of this search; valid while the finder keeps this
    // search's graph (until its next search).
    std::vector<RouteSearchNode*> neighbours;
    float cost = Mathf::Infinity;
    std::shared_ptr<RouteSearchNode> previous;
    // When the node was opened in its search: of equal costs, the node opened
    // first is taken first.
    size_t openOrder = 0;
    // Opened in its search and not yet taken as the cheapest.
    bool open = false;

    game::Spline* Spline() const override { return node->Spline(); }
    float Parameter() const override { return node->Parameter(); }
    Vector3 Position() const override { return node->Position(); }
    Quaternion Orientation() const override { return node->Orientation(); }
    bool IsInRegistry(const SplineRegistry& registry) const override { return node->IsInRegistry(registry); }
};

class RouteFinder : public MonoBehaviour {
    ENGINE_OBJECT(RouteFinder, MonoBehaviour)
public:
    using SearchNodeList = std::vector<std::shared_ptr<RouteSearchNode>>;

    RouteFinder() = default;

    // How far a target may lie from the tap, as a share of the screen height.
    float maxTapDistance = 0.25f;
    // Cross only at crossings the camera sees.
    bool raycastVisibility = true;
    // When the nearest target cannot be reached, try the farther ones.
    bool keepSearching = true;
    // Every waypoint must lie inside the main camera's view.
    bool keepOnScreen = false;
    // The walker whose place searches start from; found in Awake and
    // settable, as a herd shares one finder among its members.
    Ref<SplineAttachedObject> walker;

    void Awake() override;
    void OnDrawGizmos() override;

    SplineAttachedObject* GetWalker() const;
    void SetWalker(SplineAttachedObject* value);
    const std::shared_ptr<Route>& GetRoute() const { return route; }
    void SetRoute(std::shared_ptr<Route> value) { route = std::move(value); }
    // The route of a search node's predecessor chain.
    void SetRoute(const RouteSearchNode& node);
    std::shared_ptr<RouteWaypoint> GetFirstWaypoint() const;
    std::shared_ptr<RouteWaypoint> GetLastWaypoint() const;
    float GetMaxTapDistance() const { return searchSettings.MaxDistance(); }
    void SetMaxTapDistance(float pixels) { searchSettings.set_MaxDistance(pixels); }
    const TargetSearchSettings& SearchSettings() const { return searchSettings; }

    // Positions are held by identity and must be unblocked before they go.
    void Block(const ISplinePosition* position);
    void Unblock(const ISplinePosition* position);
    bool IsBlocked(const ISplinePosition* position) const;

    bool FindRouteToScreenPoint(Vector2 tap);
    bool FindRouteTo(const ISplinePosition& target);
    // A route to the first reachable candidate, in the candidates' order.
    bool TryTargets(const std::vector<SplinePosition>& candidates);
    // The search alone: the linked candidates in candidate order, or with
    // collectAll those reached, cheapest first.
    bool SearchFromCandidates(const std::vector<SplinePosition>& candidates, SearchNodeList& found, bool collectAll);
    static Route BuildRoute(const RouteSearchNode& node);
    // Drops waypoints inside a same-spline run, moves the ends of every
    // switch that is not quick apart by half the walker's jump distance,
    // and keeps the last waypoint off the ends of its range.
    static void SmoothRoute(Route& route, const IRouteWalker& walker);
    void LogRoute() const;
    // Every node of the last search.
    const SearchNodeList& LastGraph() const { return lastGraph; }

private:
    SearchNodeList Search(const SearchNodeList& candidates, bool collectAll);
    void Explore(RouteSearchNode* node);
    bool LinkReverse(RouteSearchNode* node);
    // Opens a node (adds it to nodeIndex_ and lastGraph) in this search.
    void Open(RouteSearchNode* node);
    // Offers a node whose cost fell to the cheapest-first queue.
    void Offer(RouteSearchNode* node);
    // The open node of least finite cost, earliest opened among equals; null
    // when none is finite.
    RouteSearchNode* PickCheapest();
    RouteSearchNode* NodeFor(const std::shared_ptr<Intersection>& node, bool& added);
    bool IsOffScreen(const ISplinePosition& position) const;
    bool IsBlockedBetween(const ISplinePosition& a, const ISplinePosition& b) const;
    static std::shared_ptr<Intersection> TemporaryNode(game::Spline* spline, float parameter);

    std::shared_ptr<Route> route = std::make_shared<Route>();
    // Every node opened in the search, by node identity; a node stays here
    // once taken, and its `open` flag says whether it still waits.
    std::unordered_map<const Intersection*, RouteSearchNode*> nodeIndex_;
    size_t openCount_ = 0;
    std::vector<const ISplinePosition*> blocked;
    struct QueueEntry {
        float cost;
        size_t openOrder;
        RouteSearchNode* node;
    };
    // A binary heap of offers, cheapest first; an offer whose node has been
    // closed or has become cheaper since is skipped when it surfaces.
    std::vector<QueueEntry> queue_;
    size_t opened_ = 0;
    SearchNodeList lastGraph;
    // Owns every search node of the running search.
    SearchNodeList searchNodes_;
    TargetSearchSettings searchSettings;
};

}  // namespace game
