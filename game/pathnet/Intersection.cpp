/*
 * Gives a path network node its place, its links and the price of its edges. A search takes the
 * reachable nodes from GetNeighbours, which joins the partner across the crossing with the nodes
 * beside this one in the intersector's list, and weighs each step with GetCost. Partner lookups go
 * through GetOther, so a partner that is not stored is treated as absent throughout. The flag
 * getters throw when a link they need is missing, while depth, visibility and text cope without a
 * partner.
 */
#include "game/pathnet/Intersection.h"

#include <cmath>

#include "game/framework/Exceptions.h"
#include "game/framework/GameCameraAccess.h"
#include "game/framework/GameUtil.h"
#include "game/pathnet/Intersector.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineGameUtil.h"
#include "game/splines/SplinePositionExtensions.h"
#include "game/splines/SplineRegistry.h"

namespace game {

namespace {
constexpr const char* kNoSplineChange = "a path network node stays on the spline it was made on";
constexpr const char* kNoParameterChange = "a path network node stays at the parameter it was made at";
}  // namespace

// The fields are written directly because the setters throw. The spline must be in place before
// Position is called, and the world point before it is projected to the screen.
Intersection::Intersection(int kind, Intersector* intersector, float parameter) {
    this->parameter = parameter;
    if (!IsAlive(intersector)) throw NullReferenceError("a path network node needs an intersector");
    this->kind = kind;
    this->intersector = engine::Ref(intersector);
    spline = intersector->spline;
    worldPoint = Position();
    Camera* camera = GameCameraAccess::GetCamera();
    if (!camera) throw NullReferenceError("a path network node needs the game camera");
    screenPoint = Vector2(camera->WorldToScreenPoint(worldPoint));
}

// Unlike the temporary node, this one needs no camera and accepts a dead or null intersector,
// which leaves it without a spline.
Intersection::Intersection(int kind, Intersector* intersector, const std::shared_ptr<Intersection>& other,
                           float parameter, Vector3 worldPoint, Vector2 screenPoint)
    : kind(kind),
      worldPoint(worldPoint),
      screenPoint(screenPoint),
      other(other),
      otherNode_(other.get()),
      intersector(intersector) {
    this->parameter = parameter;
    spline = engine::Ref(IsAlive(intersector) ? intersector->spline.get() : nullptr);
}

void Intersection::set_Spline(game::Spline*) { throw NotSupportedError(kNoSplineChange); }

void Intersection::set_Parameter(float) { throw NotSupportedError(kNoParameterChange); }

// Stamp 0 means the place cannot be cached, as when there is no spline, and it is worked out on
// every call. A saved stamp of 7 is reused while the spline reports 7; once it reports 8, the
// place is computed again.
Vector3 Intersection::Position() const {
    const game::Spline* s = Spline();
    const uint64_t stamp = s ? s->ShapeStamp() : 0;
    if (stamp != 0 && stamp == positionStamp_) return position_;
    position_ = SplinePosition::Position();
    positionStamp_ = stamp;
    return position_;
}

// A live partner is not enough: it must also be marked as stored. A search may still hold a
// removed node, and this test keeps others from stepping onto it.
std::shared_ptr<Intersection> Intersection::GetOther() const {
    std::shared_ptr<Intersection> partner = other.lock();
    return partner && partner->stored_ ? partner : nullptr;
}

Intersector& Intersection::RequireIntersector() const {
    if (!intersector) throw NullReferenceError("the path network node " + ToString() + " has no intersector");
    return *intersector;
}

std::shared_ptr<Intersection> Intersection::RequireOther() const {
    std::shared_ptr<Intersection> partner = GetOther();
    if (!partner) throw NullReferenceError("the path network node " + ToString() + " has no partner");
    return partner;
}

bool Intersection::IgnoreTaps() const { return RequireIntersector().ignoreTaps; }
// Throws if either the partner or the partner's own intersector is missing.
bool Intersection::OtherIgnoreTaps() const { return RequireOther()->RequireIntersector().ignoreTaps; }
bool Intersection::NoSteepnessCheck() const { return RequireIntersector().noSteepnessCheck; }
bool Intersection::ExcludeFromCrossingCheck() const { return RequireIntersector().excludeFromCrossingCheck; }
bool Intersection::OtherExcludeFromCrossingCheck() const {
    return RequireOther()->RequireIntersector().excludeFromCrossingCheck;
}

// Positive when the partner lies deeper: partner z 5 and own z 3 give 2.
float Intersection::GetDepthDelta() const {
    std::shared_ptr<Intersection> partner = GetOther();
    return partner ? partner->Position().z - Position().z : 0.0f;
}

// At equal depth, or without a partner, this node itself is tested.
bool Intersection::IsPairVisible() const {
    const Intersection* farther = this;
    if (std::shared_ptr<Intersection> partner = GetOther(); partner && partner->Position().z > Position().z)
        farther = partner.get();
    return SplineGameUtil::HasLineOfSight(GameCameraAccess::GetCamera(), farther);
}

// A cached list keeps the visibility choice of the call that built it; checkVisibility is not
// applied to it again.
std::vector<std::shared_ptr<Intersection>> Intersection::GetNeighbours(bool useCache, bool checkVisibility) {
    std::vector<std::shared_ptr<Intersection>> list;
    list.reserve(3);
    if (useCache && neighboursBuilt_) {
        for (const std::weak_ptr<Intersection>& n : neighbours)
            if (std::shared_ptr<Intersection> alive = n.lock()) list.push_back(std::move(alive));
        return list;
    }
    if (std::shared_ptr<Intersection> partner = GetOther()) {
        // The tests run from cheap to costly: a line of sight is cast only when it is asked for
        // and the pair is at least kSameDepth apart in z.
        if (!checkVisibility || std::fabs(GetDepthDelta()) < kSameDepth || IsPairVisible()) list.push_back(partner);
    }
    Intersector& owner = RequireIntersector();
    const int index = owner.IndexOfNode(this);
    // A node outside the list, such as a temporary one, has no index to step from, so the
    // intersector adds neighbours by its parameter.
    if (index < 0) {
        owner.AddNeighboursAt(list, 0, Parameter());
    } else {
        const size_t i = size_t(index);
        // Direction 1 forbids stepping back and -1 forbids stepping forward; other values allow
        // both. The first and last nodes lack one side, and the partner is unaffected by
        // direction.
        if (i > 0 && owner.direction != 1) list.push_back(owner.intersections.ValueAt(i - 1));
        if (i + 1 < owner.intersections.Count() && owner.direction != -1)
            list.push_back(owner.intersections.ValueAt(i + 1));
    }
    // Saved even when useCache is false, so an uncached call also refreshes what later cached
    // calls receive.
    neighbours.assign(list.begin(), list.end());
    neighboursBuilt_ = true;
    return list;
}

// Different splines are priced by straight distance alone, without the intersector's factors, so
// only the same-spline case can fail for want of an intersector.
float Intersection::GetCost(const Intersection* to) const {
    if (!to) throw NullReferenceError("an edge cost needs the node it leads to");
    if (Spline() != to->Spline()) return Vector3::Distance(Position(), to->Position());
    return CostAlong(Distance(), to->Distance(), RequireIntersector());
}

// Distances 12 and 4 with acceleration factor 2 and cost factor 1.5 give 8 / 2 * 1.5 = 6, the same
// in both directions.
float Intersection::CostAlong(float fromDistance, float toDistance, const Intersector& owner) {
    return std::fabs(fromDistance - toDistance) / owner.GetAccelerationFactor() * owner.GetCostFactor();
}

// Only parameters are compared, so different nodes at one parameter, even on different splines,
// compare as 0.
int Intersection::CompareTo(const Intersection* to) const {
    if (!to) return 1;
    const float a = Parameter(), b = to->Parameter();
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A crossing belongs to a registry when either of its two splines does.
bool Intersection::IsInRegistry(const SplineRegistry& registry) const {
    if (registry.Contains(Spline())) return true;
    std::shared_ptr<Intersection> partner = GetOther();
    return partner && registry.Contains(partner->Spline());
}

// Uses GetOther rather than RequireOther, whose error message calls this function and would
// recurse without end.
std::string Intersection::ToString() const {
    std::shared_ptr<Intersection> partner = GetOther();
    return SplinePositionExtensions::ToDebugString(*this) + " crossing " +
           (partner ? GameUtil::Describe(partner->Spline()) : std::string("no other path"));
}

}  // namespace game
