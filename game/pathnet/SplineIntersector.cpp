/*
 * Finds where splines cross by replacing each with short segments, each of two lines set off from
 * the path, and testing the lines of one spline against those of its peers. UpdatePeers and
 * UpdateApproximation have to run before ComputeIntersections, the latter on the peers too, as the
 * sweep reads both segment lists and relies on their x order. Raw hits are gathered in a map
 * ordered by x, neighbours are merged into groups, and RegisterCrossing turns what remains into
 * node pairs. Segments hold screen coordinates when IsProjected, otherwise world ones until
 * registration.
 */
#include "game/pathnet/SplineIntersector.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/render/Gizmos.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace game {

namespace {

float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

Rect BoundsOf(const IntersectorSegment& s) {
    Rect r = Rect::MinMaxRect(s.startPoints[0].x, s.startPoints[0].y, s.startPoints[0].x, s.startPoints[0].y);
    for (const Vector3& p : {s.startPoints[1], s.endPoints[0], s.endPoints[1]})
        r = GameUtil::EncapsulatePoint(r, Vector2(p));
    return r;
}

}  // namespace

int IntersectorSegment::CompareTo(const IntersectorSegment* other) const {
    if (!other) return 1;
    return rect.xMin() < other->rect.xMin() ? -1 : (rect.xMin() > other->rect.xMin() ? 1 : 0);
}

void SplineIntersector::UpdatePeers() {
    peers.clear();
    // An intersector on the same spline is left out, or the path would be tested against itself.
    for (SplineIntersector* other : GetInstancesOf<SplineIntersector>())
        if (IsAlive(other) && other != this && other->spline.get() != spline.get()) peers.emplace_back(other);
}

void SplineIntersector::UpdateApproximation() { RebuildSegments(); }

void SplineIntersector::UpdateScreenRect() {
    if (segments.empty()) {
        ToStoredRect(Bounds());
        return;
    }
    // Joins worldRect rather than rect, which may hold screen coordinates.
    Rect joined = segments.front().worldRect;
    for (const IntersectorSegment& s : segments) joined = GameUtil::RectUnion(joined, s.worldRect);
    ToStoredRect(GameUtil::RectToBounds(joined, transform()->position().z));
}

void SplineIntersector::ComputeIntersections() {
    for (const Ref<Intersector>& peer : peers) {
        if (!peer) {
            DebugLogger::LogWarning(GameUtil::Describe(this) + ": a crossing peer no longer exists", this);
            continue;
        }
        if (IsUsable(peer.get())) IntersectWith(peer.get());
    }
}

void SplineIntersector::DrawIntersectionGizmo(const Intersection& node) {
    switch (node.Relation()) {
        case 1025:
            Gizmos::DrawSphere(node.Position(), 0.2f);
            break;
        case 1026:
        case 2049:
            Gizmos::DrawCube(node.Position(), Vector3::one() * 0.15f);
            break;
        case 2050:
            Gizmos::DrawCube(node.Position(), Vector3::one() * 0.07f);
            break;
        default:
            break;
    }
}

std::optional<SplinePosition> SplineIntersector::FindTarget(const TargetSearchSettings* settings, Vector2 tap) {
    const std::vector<Intersector*> family = GetList(SplineIntersector::StaticType());
    return FindClosestTarget(&family, settings, tap);
}

Intersector::TargetMap SplineIntersector::FindAllTargets(const TargetSearchSettings* settings, Vector2 tap) {
    const std::vector<Intersector*> family = GetList(SplineIntersector::StaticType());
    return FindTargets(&family, settings, tap);
}

// --- approximation ------------------------------------------------------------------

IntersectorSegment SplineIntersector::MakeSegment(Vector3 p0, Vector3 n0, Vector3 p1, Vector3 n1) const {
    // Points run from left to right in world x; the normals are swapped with them so that each
    // stays with its point.
    if (p0.x > p1.x) {
        std::swap(p0, p1);
        std::swap(n0, n1);
    }
    const float d1 = edgeOffset, d2 = edgeOffset + kSecondLineExtra;
    IntersectorSegment s;
    s.startPoints = {p0 - n0 * d1, p0 - n0 * d2};
    s.endPoints = {p1 - n0 * d1, p1 - n1 * d2};
    // Has to be taken before the projection below overwrites the points.
    s.worldRect = BoundsOf(s);
    if (IsProjected()) {
        const Camera& camera = RequireCamera();
        for (int k = 0; k < 2; ++k) {
            s.startPoints[size_t(k)] = camera.WorldToScreenPoint(s.startPoints[size_t(k)]);
            s.endPoints[size_t(k)] = camera.WorldToScreenPoint(s.endPoints[size_t(k)]);
        }
    }
    s.rect = BoundsOf(s);
    // Full length, not normalised, so that the parameters in SegmentsIntersect run from 0 to 1
    // along the line.
    for (size_t k = 0; k < 2; ++k) s.directions[k] = Vector2(s.endPoints[k] - s.startPoints[k]);
    return s;
}

void SplineIntersector::RebuildSegments() {
    segments.clear();
    if (!spline || spline->SegmentCount() <= 0) return;
    if (spline->interpolationMode == game::Spline::InterpolationMode::Linear) {
        DebugLogger::Assert(activeRange.x == 0.0f && activeRange.y == 1.0f,
                            "a linear path's usable range must be the whole spline: " + GameUtil::Describe(this));
        const auto& nodes = spline->liveNodes;
        if (nodes.size() < 2) return;
        for (size_t k = 0; k + 1 < nodes.size(); ++k)
            segments.push_back(MakeSegment(nodes[k]->Position(), nodes[k]->WorldDirection(), nodes[k + 1]->Position(),
                                           nodes[k + 1]->WorldDirection()));
    } else {
        // Rounded up: a length of 7.2 with a lineLength of 2 gives 4 segments from 5 samples. With
        // activeRange 0.2 to 1.0 the samples lie at 0.2, 0.4, 0.6, 0.8 and 1.0.
        const int n = int(std::ceil(GetRangeLength() / lineLength));
        if (n <= 0) return;
        const float width = activeRange.y - activeRange.x;
        Vector3 previousPoint, previousNormal;
        for (int i = 0; i <= n; ++i) {
            const float t = activeRange.x + width / float(n) * float(i);
            const Vector3 point = spline->GetPositionOnSpline(t);
            const Vector3 normal = spline->GetNormalToSpline(t);
            if (i > 0) segments.push_back(MakeSegment(previousPoint, previousNormal, point, normal));
            previousPoint = point;
            previousNormal = normal;
        }
    }
    // The sweep of IntersectWith needs the segments in x order.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const IntersectorSegment& a, const IntersectorSegment& b) { return a.CompareTo(&b) < 0; });
}

// --- crossings ------------------------------------------------------------------------

bool SplineIntersector::SegmentsIntersect(Vector2 p, Vector2 r, Vector2 q, Vector2 s, Vector2& hit) {
    hit = Vector2();
    // Solves p + r * t = q + s * u. With p (0, 0), r (4, 0), q (1, -1) and s (0, 2), det is 8, t
    // is 2 / 8 = 0.25 and u is 4 / 8 = 0.5, so the hit is (1, 0).
    const float det = Cross(r, s);
    // Lines close to parallel, overlapping ones included, are dropped before anything is divided
    // by det.
    if (std::fabs(det) <= kParallel) return false;
    const Vector2 qp = q - p;
    const float t = Cross(qp, s) / det;
    const float u = Cross(qp, r) / det;
    // The ends count as part of the line, so a crossing at a joint can be reported for both
    // segments that meet there.
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return false;
    hit = p + r * t;
    return true;
}

int SplineIntersector::IntersectSegments(const IntersectorSegment& own, const IntersectorSegment& other, Vector3& hit) {
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            Vector2 point;
            if (SegmentsIntersect(Vector2(own.startPoints[size_t(i)]), own.directions[size_t(i)],
                                  Vector2(other.startPoints[size_t(j)]), other.directions[size_t(j)], point)) {
                hit = Vector3(point.x, point.y, own.startPoints[0].z);
                return (1 << i) | (IntersectionRelation::kOtherLine0 << j);
            }
        }
    }
    hit = Vector3();
    return 0;
}

int SplineIntersector::GetOppositeRelation(int relation) {
    switch (relation) {
        case 0:
            return 0;
        case 1:
            return 1024;
        case 2:
            return 2048;
        case 1024:
            return 1;
        case 1025:
            return 1025;
        case 1026:
            return 2049;
        case 2048:
            return 2;
        case 2049:
            return 1026;
        case 2050:
            return 2050;
        default:
            return relation;
    }
}

void SplineIntersector::IntersectWith(Intersector* other) {
    DebugLogger::AssertNotNull(static_cast<const Object*>(other), "a crossing needs the other intersector", this);
    if (!other) throw NullReferenceError("a crossing needs the other intersector: " + GameUtil::Describe(this));
    auto* peer = dynamic_cast<SplineIntersector*>(other);
    if (!peer) throw InvalidCastError(GameUtil::Describe(other) + " is not a spline intersector");
    if (!RectsOverlap(*peer)) return;
    // Applied to the pair, so that the crossing does not depend on which
    // side rebuilt last.
    if ((ignoreTaps && peer->direction == 10) || (peer->ignoreTaps && direction == 10)) return;

    // How far right the peer's segments up to each one reach: the segments
    // before the first that reaches c all end left of it. A reach that is
    // not a number hides nothing after it.
    const size_t peerCount = peer->segments.size();
    // The running maximum never falls, as the binary search needs: right edges 5, 3, 8 give 5, 5,
    // 8, and a segment starting at 6 begins its search at index 2.
    sweepReach_.resize(peerCount);
    float reach = -Mathf::Infinity;
    for (size_t i = 0; i < peerCount; ++i) {
        const float xMax = peer->segments[i].rect.xMax();
        if (std::isnan(xMax)) reach = Mathf::Infinity;
        reach = std::max(reach, xMax);
        sweepReach_[i] = reach;
    }

    SortedFloatMap<IntersectionStats> hits;
    for (size_t j = 0; j < segments.size(); ++j) {
        const IntersectorSegment& c = segments[j];
        const size_t firstReaching =
            size_t(std::lower_bound(sweepReach_.begin(), sweepReach_.end(), c.rect.xMin()) - sweepReach_.begin());
        for (size_t i = firstReaching; i < peerCount; ++i) {
            const IntersectorSegment& f = peer->segments[i];
            // Sorted by xMin: nothing further on can overlap c in x.
            if (f.rect.xMin() > c.rect.xMax()) break;
            // The reach belongs to the widest segment so far; a later one may still end before c.
            if (f.rect.xMax() < c.rect.xMin()) continue;
            if (c.rect.yMin() > f.rect.yMax() || f.rect.yMin() > c.rect.yMax()) continue;
            Vector3 hit;
            const int relation = IntersectSegments(c, f, hit);
            if (relation == 0) continue;
            IntersectionStats stats;
            stats.neighbour = peer;
            stats.kind = f.directions[0].normalized().y > c.directions[0].normalized().y ? 1 : -1;
            stats.pointA = hit;
            stats.pointB = Vector3(hit.x, hit.y, f.startPoints[0].z);
            stats.relation = relation;
            stats.indexA = int(j);
            stats.indexB = int(i);
            float key = hit.x;
            int raises = 0;
            // The map holds one hit per key, so a taken x is nudged upwards. Only the key moves;
            // pointA and pointB keep the real x.
            while (hits.ContainsKey(key) && raises < kMaxKeyRaises) {
                const float raised = key + kKeyRaise;
                DebugLogger::LogWarning(GameUtil::GetPath(gameObject()) + ": crossing key " + std::to_string(hit.x) +
                                            " taken, raised to " + std::to_string(raised),
                                        this);
                key = raised;
                ++raises;
            }
            // The message is built only for a failure: every hit passes here.
            if (raises >= kMaxKeyRaises)
                DebugLogger::Assert(false, "too many crossings at one x: " + GameUtil::Describe(this));
            hits.Add(key, stats);
        }
    }

    // Neighbouring hits of one kind are one crossing: every hit of the two
    // upper lines counts, else the group's firmest hit.
    const IntersectionStats* previous = nullptr;
    // Points into hits, which must not change while the groups are walked.
    const IntersectionStats* groupBest = nullptr;
    bool groupHasUpper = false;
    auto endGroup = [&] {
        // Without a 1025 hit, the lowest relation stands for the group; with one, such hits are
        // already registered.
        if (groupBest && !groupHasUpper) RegisterCrossing(*groupBest);
        groupBest = nullptr;
        groupHasUpper = false;
    };
    for (const auto& [key, hit] : hits) {
        // Compared with the last hit, not the group's first, so a group can run along many
        // segments: pairs (3, 7), (4, 7), (5, 8) of one kind are one group, and (7, 8) starts
        // another.
        const bool continues = previous && std::abs(hit.indexA - previous->indexA) <= 1 &&
                               std::abs(hit.indexB - previous->indexB) <= 1 && hit.kind == previous->kind;
        if (!continues) endGroup();
        if (hit.relation == 1025) {
            RegisterCrossing(hit);
            groupHasUpper = true;
        }
        if (!groupBest || hit.relation < groupBest->relation) groupBest = &hit;
        previous = &hit;
    }
    // The last group has no following hit to close it.
    endGroup();
}

void SplineIntersector::RegisterCrossing(const IntersectionStats& stats) {
    Vector3 a = stats.pointA, b = stats.pointB;
    // Nodes are given screen points; projected segments already hold them.
    if (!IsProjected()) {
        const Camera& camera = RequireCamera();
        a = camera.WorldToScreenPoint(a);
        b = camera.WorldToScreenPoint(b);
    }
    std::shared_ptr<Intersection> node = AddIntersectionPair(spline.get(), stats.neighbour, stats.kind, a, b);
    node->set_Relation(stats.relation);
    if (std::shared_ptr<Intersection> partner = node->GetOther())
        partner->set_Relation(GetOppositeRelation(stats.relation));
}

ENGINE_REGISTER(SplineIntersector) {
    // lineLength divides the range length in RebuildSegments, so it has to stay above zero; a
    // smaller value means more segments to sweep.
    type.Require<game::Spline>()
        .Field("lineLength", &SplineIntersector::lineLength)
        .Tooltip("Make a new line every x units to approximate the spline for intersecting")
        .Range(0.1f, 5.0f)
        .Field("edgeOffset", &SplineIntersector::edgeOffset);
}

}  // namespace game
