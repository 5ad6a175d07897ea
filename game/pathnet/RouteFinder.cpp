/*
 * Plans a walker's way as a cheapest-path search over flat arrays. A tap or target becomes
 * candidate places; Search brings the kept network up to date, Explore opens what the walker can
 * reach, the candidates are linked in and a heap settles nodes by cost. BuildRoute then turns a
 * result into linked waypoints. One index runs through the arrays, network nodes first and
 * temporary nodes behind them, so the network must be complete before a temporary is added. Most
 * arrays keep old values between searches, and a stamp tells which entries count. SmoothRoute is a
 * separate step that no search here runs.
 */
#include "game/pathnet/RouteFinder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameCameraAccess.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/pathnet/IRouteWalker.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineGameUtil.h"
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
        // A fallback only: the first attached object is kept until a later candidate that is a
        // route walker replaces it.
        if (!found) found = candidate;
    }
    walker = engine::Ref(found);
    route = std::make_shared<Route>();
    // The share becomes pixels here, once: 0.25 on a screen 1080 high gives 270. Later changes to
    // maxTapDistance or the screen height do not reach the settings; SetMaxTapDistance does, and
    // takes pixels.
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

// Null is ignored and a position is held once, so a single Unblock opens it again however often it
// was blocked.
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
    // Without keepSearching only the single target found is tried. A tap that finds none leaves an
    // empty route, while a target found but not reachable is left as a lone waypoint by
    // TryTargets.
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
    // The keys are dropped but their order is kept, because TryTargets takes the earliest
    // reachable candidate, not the cheapest.
    for (const auto& [key, candidate] : intersector->FindAllTargets(&searchSettings, tap))
        candidates.push_back(candidate);
    return TryTargets(candidates);
}

bool RouteFinder::FindRouteTo(const ISplinePosition& target) { return TryTargets({SplinePosition(target)}); }

bool RouteFinder::TryTargets(const std::vector<SplinePosition>& candidates) {
    SearchNodeList found;
    if (SearchFromCandidates(candidates, found, false)) {
        // Without collectAll the results keep candidate order, so the front is the earliest
        // candidate reached. With candidates A, B, C and A cut off, B wins even when C is cheaper.
        route = std::make_shared<Route>(BuildRoute(found.front()));
        return true;
    }
    route->clear();
    if (candidates.empty()) return false;
    route->push_back(RouteWaypoint::FromSplinePosition(candidates.front()));
    return false;
}

// Wraps a bare place on a spline as a network node, so that the walker's place and the targets can
// be searched like stored crossings. It is not added to the intersector's list here.
std::shared_ptr<Intersection> RouteFinder::TemporaryNode(game::Spline* spline, float parameter) {
    if (!spline) throw NullReferenceError("a route search place needs a spline");
    return std::make_shared<Intersection>(0, spline->GetComponent<Intersector>(), parameter);
}

bool RouteFinder::SearchFromCandidates(const std::vector<SplinePosition>& candidates, SearchNodeList& found,
                                       bool collectAll) {
    std::vector<std::shared_ptr<Intersection>> nodes;
    nodes.reserve(candidates.size());
    for (const SplinePosition& c : candidates) nodes.push_back(TemporaryNode(c.Spline(), c.Parameter()));
    found = Search(nodes, collectAll);
    return !found.empty();
}

bool RouteFinder::IsOffScreen(const ISplinePosition& position) const {
    return keepOnScreen && !GameUtil::IsInCameraViewport(Camera::main(), position.Position());
}

bool RouteFinder::IsBlockedBetween(const ISplinePosition& a, const ISplinePosition& b) const {
    return !blocked.empty() && SplinePositionExtensions::IsBetweenAny(&blocked, a, b);
}

// --- the kept network ----------------------------------------------------------------

bool RouteFinder::NetworkHolds() const {
    if (networkVolatile_) return false;
    for (const NetworkBlock& b : blocks_) {
        const Intersector* owner = b.owner.get();
        // A destroyed intersector reads as null through the Ref and so differs from the pointer
        // kept, which ends the check before owner is used.
        if (owner != b.ownerPointer || owner->direction != b.direction) return false;
        const game::Spline* spline = b.spline.get();
        if (!spline || owner->spline.get() != spline || spline->ShapeStamp() != b.shapeStamp) return false;
        // Compared before the loop so that ValueAt is not asked for an index past the end of a
        // list that has shrunk.
        if (owner->intersections.Count() != b.count) return false;
        for (uint32_t i = 0; i < b.count; ++i)
            if (owner->intersections.ValueAt(i).get() != network_[b.first + i].node.get()) return false;
    }
    for (const NetworkNode& n : network_)
        if (n.node->GetIntersector() != n.owner || n.node->GetOther().get() != n.partnerNode) return false;
    return true;
}

void RouteFinder::ForgetNetwork() {
    // The last graph holds bare pointers to nodes released below, so it has to go with them.
    lastGraph_.clear();
    blocks_.clear();
    blockIndex_.clear();
    network_.clear();
    places_.clear();
    networkIndex_.clear();
    networkVolatile_ = false;
}

int32_t RouteFinder::BlockOf(const Intersector* owner) const {
    auto it = blockIndex_.find(owner);
    return it == blockIndex_.end() ? kNone : int32_t(it->second);
}

int32_t RouteFinder::NetworkIndex(const Intersection* node) const {
    auto it = networkIndex_.find(node);
    return it == networkIndex_.end() ? kNone : int32_t(it->second);
}

// Works in two passes: first every node of this list gets its index, which keeps the block
// contiguous, then partners are resolved, which may append further blocks behind it. On entry
// places_ must hold exactly the network nodes, since both arrays grow in step and share indices.
uint32_t RouteFinder::TakeIn(Intersector* owner) {
    const uint32_t index = uint32_t(blocks_.size());
    NetworkBlock block;
    block.owner = engine::Ref(owner);
    block.ownerPointer = owner;
    block.direction = owner->direction;
    block.spline = owner->spline;
    game::Spline* spline = owner->spline.get();
    block.shapeStamp = spline ? spline->ShapeStamp() : 0;
    // Without a stamp the places of the nodes cannot be trusted later.
    if (block.shapeStamp == 0) networkVolatile_ = true;
    block.first = uint32_t(network_.size());
    block.count = uint32_t(owner->intersections.Count());
    blocks_.push_back(block);
    // Entered before any partner is followed: when a partner's block leads back here, it finds
    // this one and the recursion ends.
    blockIndex_.emplace(owner, index);
    for (uint32_t i = 0; i < block.count; ++i) {
        NetworkNode n;
        n.node = owner->intersections.ValueAt(i);
        n.owner = owner;
        // A node listed by another intersector than its own, or made on
        // another spline, would step by that one's list: not kept.
        if (n.node->GetIntersector() != owner || n.node->Spline() != spline) networkVolatile_ = true;
        // The direction decides which way the list may be walked: 1 gives only next steps, -1 only
        // previous ones, other values both. In a block with first 10, count 3 and direction 0,
        // node 11 has previous 10 and next 12; with direction 1 it has only next 12.
        if (i > 0 && block.direction != 1) n.previous = int32_t(block.first + i - 1);
        if (i + 1 < block.count && block.direction != -1) n.next = int32_t(block.first + i + 1);
        if (!networkIndex_.emplace(n.node.get(), block.first + i).second) networkVolatile_ = true;
        places_.push_back(PlaceOf(*n.node));
        network_.push_back(std::move(n));
    }
    for (uint32_t i = 0; i < block.count; ++i) {
        // Entries are addressed by index throughout this loop, since the nested TakeIn can
        // reallocate network_ and places_ and would leave references dangling.
        const uint32_t id = block.first + i;
        std::shared_ptr<Intersection> partner = network_[id].node->GetOther();
        network_[id].partnerNode = partner.get();
        if (!partner) continue;
        // A partner without an intersector is never stepped onto.
        Intersector* partnerOwner = partner->GetIntersector();
        if (!partnerOwner) continue;
        if (BlockOf(partnerOwner) == kNone) TakeIn(partnerOwner);
        const int32_t p = NetworkIndex(partner.get());
        if (p == kNone) {
            networkVolatile_ = true;
            continue;
        }
        network_[id].partner = p;
        const float depth = places_[size_t(p)].position.z - places_[id].position.z;
        // Written as a negated comparison so that a depth that is not a number counts as deep and
        // gets a sight check.
        network_[id].deep = !(std::fabs(depth) < Intersection::kSameDepth);
    }
    return index;
}

// --- one search ------------------------------------------------------------------------

const std::shared_ptr<Intersection>& RouteFinder::NodeAt(uint32_t id) const {
    return id < network_.size() ? network_[id].node : temporaries_[id - network_.size()];
}

uint32_t RouteFinder::AddTemporary(std::shared_ptr<Intersection> node) {
    places_.push_back(PlaceOf(*node));
    temporaries_.push_back(std::move(node));
    return uint32_t(network_.size() + temporaries_.size() - 1);
}

RouteFinder::Place RouteFinder::PlaceOf(const Intersection& node) {
    Place place;
    place.spline = node.Spline();
    place.owner = node.GetIntersector();
    // A node whose spline has gone has no place: whatever asks for it asks
    // the node itself, and fails as the node does.
    if (!place.spline) return place;
    place.position = node.Position();
    place.distance = node.Distance();
    return place;
}

float RouteFinder::Cost(uint32_t from, uint32_t to) const {
    const Place& a = places_[from];
    const Place& b = places_[to];
    // Without a place or an intersector, the node's own cost, which fails
    // where the node does.
    if (!a.spline || !b.spline || !a.owner) return NodeAt(from)->GetCost(NodeAt(to).get());
    if (a.spline != b.spline) return Vector3::Distance(a.position, b.position);
    return Intersection::CostAlong(a.distance, b.distance, *a.owner);
}

// Resets the node's entries, which may still hold values of an earlier search. It must run before
// the node gets links of its own, as it empties the node's link list.
void RouteFinder::Open(uint32_t id) {
    if (IsOpened(id)) return;
    opened_[id] = searchStamp_;
    open_[id] = 1;
    cost_[id] = Mathf::Infinity;
    previous_[id] = kNone;
    firstLink_[id] = kNone;
    queueSlot_[id] = kNone;
    openOrder_[id] = uint32_t(lastGraph_.size());
    ++openCount_;
    lastGraph_.push_back(NodeAt(id).get());
}

// The links of one node form a list threaded through links_, newest first. If links 0 and 3 leave
// a node, its firstLink_ is 3, entry 3 has next 0 and entry 0 has next kNone.
void RouteFinder::Link(uint32_t from, uint32_t to) {
    links_.push_back({from, to, firstLink_[from]});
    firstLink_[from] = int32_t(links_.size() - 1);
}

bool RouteFinder::PairVisible(uint32_t id) {
    if (sightStamp_[id] == searchStamp_) return sight_[id] != 0;
    // Both nodes of a pair look at the farther one: one ray serves both.
    const int32_t partner = network_[id].partner;
    bool visible;
    // The partner's answer is borrowed only when the partner names this node back, since otherwise
    // it judged another pair.
    if (partner != kNone && network_[size_t(partner)].partner == int32_t(id) &&
        sightStamp_[size_t(partner)] == searchStamp_)
        visible = sight_[size_t(partner)] != 0;
    else
        visible = SightOfPair(id);
    sightStamp_[id] = searchStamp_;
    sight_[id] = visible ? 1 : 0;
    return visible;
}

bool RouteFinder::SightOfPair(uint32_t id) const {
    // The camera looks at the farther node of the pair, as the node's own
    // check does.
    uint32_t farther = id;
    // The partner is used as an index unchecked, so the node must have one; FrameFor tests that
    // before it asks for sight.
    const int32_t partner = network_[id].partner;
    if (places_[size_t(partner)].position.z > places_[id].position.z) farther = uint32_t(partner);
    return SplineGameUtil::HasLineOfSightTo(GameCameraAccess::GetCamera(), network_[farther].node.get(),
                                            places_[farther].position);
}

RouteFinder::Frame RouteFinder::FrameFor(uint32_t id) {
    Frame frame{id, {0, 0, 0}, 0, 0};
    if (id < network_.size()) {
        const NetworkNode& n = network_[id];
        if (n.partner != kNone) {
            // With raycastVisibility off a partner is always a step. Otherwise a pair at one depth
            // is crossed freely and a deep pair only when the camera sees it. A node that lost its
            // spline has no stored depth, so the node itself is asked.
            bool across = !raycastVisibility;
            if (!across && (!places_[id].spline || !places_[size_t(n.partner)].spline))
                across = std::fabs(n.node->GetDepthDelta()) < Intersection::kSameDepth || n.node->IsPairVisible();
            else if (!across)
                across = !n.deep || PairVisible(id);
            if (across) frame.steps[frame.count++] = uint32_t(n.partner);
        }
        if (n.previous != kNone) frame.steps[frame.count++] = uint32_t(n.previous);
        if (n.next != kNone) frame.steps[frame.count++] = uint32_t(n.next);
        return frame;
    }
    const Intersection& node = *NodeAt(id);
    Intersector* owner = node.GetIntersector();
    if (!owner) throw NullReferenceError("the path network node " + node.ToString() + " has no intersector");
    scratch_.clear();
    owner->AddNeighboursAt(scratch_, 0, node.Parameter());
    for (const std::shared_ptr<Intersection>& x : scratch_) {
        const int32_t step = NetworkIndex(x.get());
        if (step != kNone) frame.steps[frame.count++] = uint32_t(step);
    }
    return frame;
}

void RouteFinder::Explore(uint32_t start) {
    // Depth first, each node opened as it is first met: the opening order
    // breaks ties between equal costs.
    stack_.clear();
    Open(start);
    stack_.push_back(FrameFor(start));
    while (!stack_.empty()) {
        Frame& frame = stack_.back();
        if (frame.taken == frame.count) {
            stack_.pop_back();
            continue;
        }
        // Both values are copied out before the push_back below, which can move the stack and
        // leave frame dangling.
        const uint32_t from = frame.id;
        const uint32_t x = frame.steps[frame.taken++];
        Intersector* owner = network_[x].owner;
        if (!owner || (!owner->allowedTag.empty() && !owner->AllowsComponent(this))) continue;
        const bool added = !IsOpened(x);
        const Intersection& p = *network_[x].node;
        if (IsBlockedBetween(*NodeAt(from), p)) continue;
        if (IsOffScreen(p)) continue;
        // Linked even when the node is already open, since a second way to it may be the cheaper
        // one; only the first meeting descends into it.
        Link(from, x);
        if (added) {
            Open(x);
            stack_.push_back(FrameFor(x));
        }
    }
}

// The stored nodes do not know a temporary target, so its neighbours are read from the target's
// side and linked the other way round. It is opened only when at least one link was made, which
// keeps unreachable targets out of the graph.
bool RouteFinder::LinkReverse(uint32_t id) {
    const Frame steps = FrameFor(id);
    const Intersection& node = *NodeAt(id);
    bool linked = false;
    for (uint32_t k = 0; k < steps.count; ++k) {
        const uint32_t x = steps.steps[k];
        if (IsOpened(x) && !IsBlockedBetween(node, *network_[x].node)) {
            Link(x, id);
            linked = true;
        }
    }
    if (linked) Open(id);
    return linked;
}

RouteFinder::SearchNodeList RouteFinder::Search(const std::vector<std::shared_ptr<Intersection>>& candidates,
                                                bool collectAll) {
    SplineAttachedObject* w = walker.get();
    if (!w || !w->Spline())
        throw NullReferenceError("a route search needs a walker on a spline: " + GameUtil::Describe(this));
    std::shared_ptr<Intersection> start = TemporaryNode(w->Spline(), w->Parameter());
    lastGraph_.clear();
    links_.clear();
    queue_.clear();
    temporaries_.clear();
    openCount_ = 0;
    if (!NetworkHolds()) ForgetNetwork();
    // This search's temporary nodes go; network nodes keep their places.
    places_.resize(network_.size());
    // The walker may stand on a path the kept network does not reach. This must come before
    // AddTemporary: temporary indices start right behind the network, and a later block would
    // shift them.
    if (BlockOf(start->GetIntersector()) == kNone) TakeIn(start->GetIntersector());

    // After the counter wraps, stamps of old searches could match again, so they are zeroed and
    // counting restarts at 1; 0 stays the mark of an untouched entry.
    if (++searchStamp_ == 0) {
        std::fill(opened_.begin(), opened_.end(), 0u);
        std::fill(sightStamp_.begin(), sightStamp_.end(), 0u);
        searchStamp_ = 1;
    }
    const uint32_t startId = AddTemporary(start);
    for (const std::shared_ptr<Intersection>& c : candidates) AddTemporary(c);
    const size_t count = network_.size() + temporaries_.size();
    // Fresh entries read as never opened.
    if (opened_.size() < count) opened_.resize(count, 0u);
    open_.resize(std::max(open_.size(), count));
    cost_.resize(std::max(cost_.size(), count));
    previous_.resize(std::max(previous_.size(), count));
    openOrder_.resize(std::max(openOrder_.size(), count));
    firstLink_.resize(std::max(firstLink_.size(), count));
    queueSlot_.resize(std::max(queueSlot_.size(), count));
    if (sightStamp_.size() < network_.size()) sightStamp_.resize(network_.size(), 0u);
    sight_.resize(std::max(sight_.size(), network_.size()));

    Explore(startId);

    std::vector<uint32_t> targets;
    for (uint32_t k = 0; k < candidates.size(); ++k) {
        // Candidates were added right after the start, so with the start at 10, candidate 2 is
        // node 13.
        const uint32_t u = startId + 1 + k;
        const Intersection& target = *NodeAt(u);
        if (IsOffScreen(target)) continue;
        // On the walker's own path and with no step of the walker's between.
        bool direct = target.GetIntersector() == start->GetIntersector();
        for (int32_t l = firstLink_[startId]; l != kNone && direct; l = links_[size_t(l)].next)
            direct = !SplinePositionExtensions::IsBetween(*NodeAt(links_[size_t(l)].to), *start, target);
        if (direct && !IsBlockedBetween(*start, target)) {
            Link(startId, u);
            Open(u);
            targets.push_back(u);
        } else if (LinkReverse(u)) {
            targets.push_back(u);
        }
    }
    if (targets.empty()) return {};

    std::vector<uint32_t> result;
    // Without collectAll the linked targets are returned in candidate order, and those left at
    // infinite cost are filtered out at the end. With it, the list fills as targets are picked, so
    // by rising cost.
    if (!collectAll) result = targets;
    cost_[startId] = 0.0f;
    Offer(startId);
    while (openCount_ > 0) {
        const int32_t picked = PickCheapest();
        // Nothing open can be reached at a finite cost: the targets still
        // open are unreachable.
        if (picked == kNone) break;
        const uint32_t h = uint32_t(picked);
        if (auto it = std::find(targets.begin(), targets.end(), h); it != targets.end()) {
            targets.erase(it);
            if (collectAll) result.push_back(h);
            // A picked node's cost is final as long as no edge cost is negative, so the search can
            // stop once the last target comes up.
            if (targets.empty()) break;
        }
        open_[h] = 0;
        --openCount_;
        for (int32_t l = firstLink_[h]; l != kNone; l = links_[size_t(l)].next) {
            const uint32_t next = links_[size_t(l)].to;
            if (!open_[next]) continue;
            const float c = cost_[h] + Cost(h, next);
            if (c < cost_[next]) {
                cost_[next] = c;
                previous_[next] = int32_t(h);
                Offer(next);
            }
        }
    }
    SearchNodeList found;
    for (uint32_t id : result)
        if (cost_[id] < Mathf::Infinity) found.push_back(Result(id));
    return found;
}

RouteSearchNode RouteFinder::Result(uint32_t id) const {
    std::vector<std::shared_ptr<Intersection>> path;
    for (int32_t n = int32_t(id); n != kNone; n = previous_[size_t(n)]) path.push_back(NodeAt(uint32_t(n)));
    std::reverse(path.begin(), path.end());
    return RouteSearchNode(NodeAt(id), cost_[id], std::move(path));
}

std::vector<RouteFinder::GraphEdge> RouteFinder::LastGraphEdges() const {
    std::vector<GraphEdge> edges;
    edges.reserve(links_.size());
    // Search indices have gaps where nodes were not opened, so both ends are translated to
    // positions in lastGraph_; Open took each order number from that list's size.
    for (const LinkEntry& l : links_) edges.push_back({openOrder_[l.from], openOrder_[l.to]});
    return edges;
}

namespace {
bool ComesFirst(const auto& a, const auto& b) {
    return a.cost < b.cost || (a.cost == b.cost && a.openOrder < b.openOrder);
}
constexpr size_t kQueueWays = 4;
}  // namespace

void RouteFinder::PutInQueue(size_t slot, const QueueEntry& entry) {
    queue_[slot] = entry;
    queueSlot_[entry.id] = int32_t(slot);
}

void RouteFinder::Offer(uint32_t id) {
    const QueueEntry entry{cost_[id], openOrder_[id], id};
    // A node not yet queued starts in a new last slot, a queued one where it stands. Its cost can
    // only have fallen, so moving up is enough.
    size_t slot = queueSlot_[id] == kNone ? queue_.size() : size_t(queueSlot_[id]);
    if (slot == queue_.size()) queue_.push_back(entry);
    while (slot > 0) {
        // Slot s has the children 4s + 1 to 4s + 4: slots 9 to 12 belong to slot 2, as 8 / 4 and
        // 11 / 4 both give 2.
        const size_t parent = (slot - 1) / kQueueWays;
        if (!ComesFirst(entry, queue_[parent])) break;
        PutInQueue(slot, queue_[parent]);
        slot = parent;
    }
    PutInQueue(slot, entry);
}

int32_t RouteFinder::PickCheapest() {
    if (queue_.empty()) return kNone;
    const uint32_t top = queue_.front().id;
    queueSlot_[top] = kNone;
    // The last entry fills the hole at the root: the best of up to four children moves up until
    // none comes before it.
    const QueueEntry last = queue_.back();
    queue_.pop_back();
    if (!queue_.empty()) {
        size_t slot = 0;
        for (;;) {
            const size_t child = slot * kQueueWays + 1;
            if (child >= queue_.size()) break;
            size_t best = child;
            for (size_t c = child + 1; c < std::min(child + kQueueWays, queue_.size()); ++c)
                if (ComesFirst(queue_[c], queue_[best])) best = c;
            if (!ComesFirst(queue_[best], last)) break;
            PutInQueue(slot, queue_[best]);
            slot = best;
        }
        PutInQueue(slot, last);
    }
    return int32_t(top);
}

Route RouteFinder::BuildRoute(const RouteSearchNode& node) {
    Route out;
    auto add = [&out](const std::shared_ptr<Intersection>& n) {
        std::shared_ptr<RouteWaypoint> w = RouteWaypoint::FromIntersection(n);
        // The route is built from its end, so each new waypoint finds its follower already at the
        // front: for A, B, C, first C, then B linked to C, then A to B.
        if (!out.empty()) w->SetNext(out.front());
        out.push_front(std::move(w));
    };
    if (node.path.empty()) add(node.node);
    for (auto it = node.path.rbegin(); it != node.path.rend(); ++it) add(*it);
    return out;
}

// --- smoothing -----------------------------------------------------------------------

void RouteFinder::SmoothRoute(Route& route, const IRouteWalker& walker) {
    if (route.size() < 2 || !walker.IsSmoothSwitchEnabled()) return;
    auto a = route.begin();
    for (auto it = std::next(route.begin()); it != route.end();) {
        RouteWaypoint& w = **it;
        auto b = std::next(it);
        // The middle of three waypoints on one spline is dropped while a stays put, so a run of
        // five shrinks to its two ends.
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
            // With equal directions w moves back and next moves on. A jump distance of 2 makes h
            // 1; w at 10 and next at 4, both directions 1, become 9 and 5.
            if (c == e) {
                w.set_Distance(w.Distance() - float(c) * h);
                next.set_Distance(next.Distance() + float(e) * h);
            } else {
                // When the directions differ, the sign of the depth decides which way the two ends
                // move. With w at 10, next at 4, c 1, e -1 and h 1, a positive sign gives 11 and
                // 3, a negative one 9 and 5.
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
            // For a range of 0 to 10 and an overshoot of 1, a last waypoint at 9.7 is drawn back
            // to 9. A range shorter than twice the overshoot leaves no room, so the middle is
            // taken.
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

// Draws what the last search opened and linked, not the route it chose.
void RouteFinder::OnDrawGizmos() {
    Gizmos::set_color(Color(0.0f, 0.0f, 1.0f, 1.0f));
    for (const Intersection* n : lastGraph_) Gizmos::DrawSphere(n->Position(), 0.25f);
    for (const GraphEdge& e : LastGraphEdges())
        Gizmos::DrawLine(lastGraph_[e.from]->Position(), lastGraph_[e.to]->Position());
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
