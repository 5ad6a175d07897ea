// A walker's route planner over the path network. For a tap it asks the
// intersector of the walker's spline for candidate targets, explores every
// network node reachable from the walker, links the candidates in, runs a
// cheapest-path search and turns the result into a chain of waypoints. A
// failed search leaves at most the unreachable target as a lone waypoint, so
// the walker never walks the previous route again. Positions in the blocked
// set close the path at their place to every route.
//
// Taps come far more often than the network changes, so the finder keeps the
// network's nodes and the steps between them from one search to the next and
// takes them in again when anything they were read from differs: an
// intersector's node list, direction or liveness, a spline's shape stamp, a
// node's partner. What a search reads that may change at any time (the
// blocked set, the tags, the view, the sight of pairs at two depths, the
// section costs) it reads afresh.
#pragma once

#include <cstddef>
#include <cstdint>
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

// A place a search reached: its network node, its cost from the walker and
// the nodes of the cheapest way there, the walker's place first. A value: it
// stays whole whatever the finder plans next.
class RouteSearchNode : public ISplinePosition {
public:
    RouteSearchNode(std::shared_ptr<Intersection> node, float cost, std::vector<std::shared_ptr<Intersection>> path)
        : node(std::move(node)), cost(cost), path(std::move(path)) {}

    std::shared_ptr<Intersection> node;
    float cost = Mathf::Infinity;
    std::vector<std::shared_ptr<Intersection>> path;

    game::Spline* Spline() const override { return node->Spline(); }
    float Parameter() const override { return node->Parameter(); }
    Vector3 Position() const override { return node->Position(); }
    Quaternion Orientation() const override { return node->Orientation(); }
    bool IsInRegistry(const SplineRegistry& registry) const override { return node->IsInRegistry(registry); }
};

class RouteFinder : public MonoBehaviour {
    ENGINE_OBJECT(RouteFinder, MonoBehaviour)
public:
    using SearchNodeList = std::vector<RouteSearchNode>;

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
    // The route of a search result's way.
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

    // An edge of the last search, from and to indices of LastGraph.
    struct GraphEdge {
        uint32_t from;
        uint32_t to;
    };
    // Every node of the last search, in the order it was opened; valid until
    // the next search.
    const std::vector<const Intersection*>& LastGraph() const { return lastGraph_; }
    // Every edge of the last search.
    std::vector<GraphEdge> LastGraphEdges() const;

private:
    SearchNodeList Search(const std::vector<std::shared_ptr<Intersection>>& candidates, bool collectAll);
    bool IsOffScreen(const ISplinePosition& position) const;
    bool IsBlockedBetween(const ISplinePosition& a, const ISplinePosition& b) const;
    static std::shared_ptr<Intersection> TemporaryNode(game::Spline* spline, float parameter);

    // --- the network kept between searches ---------------------------------------
    // One intersector's node list as it was when it was taken in: its nodes
    // are the network nodes first .. first + count - 1, in list order.
    struct NetworkBlock {
        Ref<Intersector> owner;
        Intersector* ownerPointer = nullptr;
        int direction = 0;
        Ref<game::Spline> spline;
        uint64_t shapeStamp = 0;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    static constexpr int32_t kNone = -1;
    // A stored node and the steps it offers, in the order the node lists
    // them: its partner (when the pair is at one depth or, when sight is
    // checked, the camera sees it), the previous and the next node.
    struct NetworkNode {
        std::shared_ptr<Intersection> node;
        // The partner as the node named it; a partner with an intersector
        // is a network node too.
        const Intersection* partnerNode = nullptr;
        int32_t partner = kNone;
        int32_t previous = kNone;
        int32_t next = kNone;
        Intersector* owner = nullptr;
        // The pair lies at two depths: the step across needs a sight check.
        bool deep = false;
    };
    // What an edge cost reads of a node, taken once: the same values the
    // node gives while its spline keeps its shape stamp.
    struct Place {
        Vector3 position;
        float distance = 0.0f;
        const game::Spline* spline = nullptr;
        Intersector* owner = nullptr;
    };
    struct QueueEntry {
        float cost;
        uint32_t openOrder;
        uint32_t id;
    };
    // A node being explored: the steps it offers and how many are taken.
    struct Frame {
        uint32_t id;
        uint32_t steps[3];
        uint32_t count;
        uint32_t taken;
    };
    // Whether everything the kept network was built from is as it was.
    bool NetworkHolds() const;
    void ForgetNetwork();
    // Takes in an intersector's list and, until nothing is left out, those
    // of its nodes' partners; returns the block's index.
    uint32_t TakeIn(Intersector* owner);
    int32_t BlockOf(const Intersector* owner) const;
    int32_t NetworkIndex(const Intersection* node) const;

    // --- one search over flat arrays -----------------------------------------------
    // Search indices: network nodes first, then this search's temporary nodes.
    const std::shared_ptr<Intersection>& NodeAt(uint32_t id) const;
    uint32_t AddTemporary(std::shared_ptr<Intersection> node);
    static Place PlaceOf(const Intersection& node);
    // The node's edge cost to another, as Intersection::GetCost gives it.
    float Cost(uint32_t from, uint32_t to) const;
    bool IsOpened(uint32_t id) const { return opened_[id] == searchStamp_; }
    void Open(uint32_t id);
    void Link(uint32_t from, uint32_t to);
    void Explore(uint32_t start);
    // The steps a node offers, as its own neighbour list would give them; a
    // temporary node offers the stored nodes beside its place.
    Frame FrameFor(uint32_t id);
    bool LinkReverse(uint32_t id);
    // Whether the camera sees the pair of a network node at two depths,
    // cast once a search for both nodes of the pair.
    bool PairVisible(uint32_t id);
    bool SightOfPair(uint32_t id) const;
    // Puts a node whose cost fell into the heap, or moves it up.
    void Offer(uint32_t id);
    void PutInQueue(size_t slot, const QueueEntry& entry);
    // The open node of least finite cost, earliest opened among equals;
    // kNone when none is finite.
    int32_t PickCheapest();
    RouteSearchNode Result(uint32_t id) const;

    std::shared_ptr<Route> route = std::make_shared<Route>();
    std::vector<const ISplinePosition*> blocked;
    TargetSearchSettings searchSettings;

    std::vector<NetworkBlock> blocks_;
    std::unordered_map<const Intersector*, uint32_t> blockIndex_;
    std::vector<NetworkNode> network_;
    // Network nodes first, then this search's temporary nodes.
    std::vector<Place> places_;
    std::unordered_map<const Intersection*, uint32_t> networkIndex_;
    // Set when the network was built from something it cannot check later.
    bool networkVolatile_ = false;

    std::vector<std::shared_ptr<Intersection>> temporaries_;
    // Per search index, what the running search opened and saw carries its
    // stamp; older entries read as untouched.
    uint32_t searchStamp_ = 0;
    std::vector<uint32_t> opened_;
    std::vector<uint8_t> open_;
    std::vector<float> cost_;
    std::vector<int32_t> previous_;
    std::vector<uint32_t> openOrder_;
    std::vector<int32_t> firstLink_;
    std::vector<uint32_t> sightStamp_;
    std::vector<uint8_t> sight_;
    struct LinkEntry {
        uint32_t from;
        uint32_t to;
        int32_t next;
    };
    std::vector<LinkEntry> links_;
    size_t openCount_ = 0;
    // A four-way heap of the open nodes with a finite cost, cheapest first
    // and earliest opened among equals; each node is in it at most once, at
    // the slot queueSlot_ names, and moves up when its cost falls.
    std::vector<QueueEntry> queue_;
    std::vector<int32_t> queueSlot_;
    std::vector<const Intersection*> lastGraph_;
    std::vector<std::shared_ptr<Intersection>> scratch_;
    std::vector<Frame> stack_;
};

}  // namespace game
