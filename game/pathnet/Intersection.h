// A node of the path network: a fixed place on one path spline, usually one
// end of a crossing between two splines. Every crossing is two nodes, one on
// each spline, that name each other as partners; the route finder walks the
// graph they make. The route finder also makes temporary nodes (kind 0, no
// partner, in no intersector's list) at the walker and at each tap target.
//
// Nodes are held by shared ownership: an intersector's list, the search that
// made a temporary node and the waypoints made from a node each keep it
// alive, and a partner is held weakly. A partner that has left its
// intersector's list counts as gone, so a removed node is never reached.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/framework/Common.h"
#include "game/splines/SplinePosition.h"

namespace game {

class Intersector;

class Intersection : public SplinePosition {
public:
    // A temporary node at the parameter. NullReferenceError without an
    // intersector or without a game camera.
    Intersection(int kind, Intersector* intersector, float parameter);
    // A crossing node; stores everything as given.
    Intersection(int kind, Intersector* intersector, const std::shared_ptr<Intersection>& other, float parameter,
                 Vector3 worldPoint, Vector2 screenPoint);

    // A node never moves: both throw NotSupportedError.
    void set_Spline(game::Spline* value) override;
    void set_Parameter(float value) override;
    // Kept between calls while the spline's shape stamp holds: the route
    // finder asks every node for its place several times a search.
    Vector3 Position() const override;

    int GetKind() const { return kind; }
    void set_Kind(int value) { kind = value; }
    Vector3 WorldPoint() const { return worldPoint; }
    Vector2 ScreenPoint() const { return screenPoint; }
    void set_ScreenPoint(Vector2 value) { screenPoint = value; }
    // The partner, or null when there is none or it has left its list.
    std::shared_ptr<Intersection> GetOther() const;
    void SetOther(const std::shared_ptr<Intersection>& value) {
        other = value;
        otherNode_ = value.get();
    }
    Intersector* GetIntersector() const { return intersector.get(); }
    void SetIntersector(Intersector* value) { intersector = Ref(value); }
    int Relation() const { return relation; }
    void set_Relation(int value) { relation = value; }
    // Whether the node is held in its intersector's list.
    bool IsStored() const { return stored_; }

    // Flags of this node's and the partner's intersector; NullReferenceError
    // when the intersector or partner is missing.
    bool IgnoreTaps() const;
    bool OtherIgnoreTaps() const;
    bool NoSteepnessCheck() const;
    bool ExcludeFromCrossingCheck() const;
    bool OtherExcludeFromCrossingCheck() const;

    // The partner's world z minus this node's, both evaluated now; 0 without
    // a partner.
    float GetDepthDelta() const;
    // Line of sight from the game camera to the farther node of the pair.
    bool IsPairVisible() const;
    // The nodes one step away, partner first, then the previous and the next
    // node along the spline as the intersector's direction allows. The list
    // is kept and returned again when useCache is set, less the nodes that
    // have been destroyed since: it holds them weakly, as partners are held,
    // so that two partners never keep each other alive.
    std::vector<std::shared_ptr<Intersection>> GetNeighbours(bool useCache, bool checkVisibility);
    // The edge cost to another node: the world distance across a crossing,
    // the distance along the spline over the section's acceleration factor
    // times its cost factor on the same spline.
    float GetCost(const Intersection* to) const;
    // GetCost between two places on one spline, from their distances along it.
    static float CostAlong(float fromDistance, float toDistance, const Intersector& owner);
    // By parameter; 1 against no node.
    int CompareTo(const Intersection* to) const;
    bool IsInRegistry(const SplineRegistry& registry) const override;
    std::string ToString() const;

    static constexpr float kSameDepth = 0.01f;

private:
    friend class Intersector;

    Intersector& RequireIntersector() const;
    std::shared_ptr<Intersection> RequireOther() const;

    int kind = 0;
    Vector3 worldPoint;
    Vector2 screenPoint;
    std::weak_ptr<Intersection> other;
    // What `other` points at, read only while it has not expired: a rebuild
    // checks every peer node's partner, and taking a share of each costs
    // two atomic updates.
    Intersection* otherNode_ = nullptr;
    Ref<Intersector> intersector;
    int relation = 0;
    std::vector<std::weak_ptr<Intersection>> neighbours;
    bool stored_ = false;
    bool neighboursBuilt_ = false;
    mutable uint64_t positionStamp_ = 0;
    mutable Vector3 position_;
};

}  // namespace game
