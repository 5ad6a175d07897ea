// The intersector of ordinary path splines. It approximates its spline by
// short straight segments, gives each segment two edge lines a little below
// the path, intersects those lines with the other spline intersectors' in two
// dimensions (the screen, in projected mode), merges neighbouring hits and
// registers one node pair per crossing.
#pragma once

#include <array>
#include <vector>

#include "game/pathnet/Intersector.h"

namespace game {

class SplineIntersector;

// The flags of a crossing: which edge lines took part. Low bits are this
// spline's lines 0 and 1, bits 10 and 11 the other spline's.
namespace IntersectionRelation {
constexpr int kOwnLine0 = 1;
constexpr int kOwnLine1 = 2;
constexpr int kOtherLine0 = 1024;
constexpr int kOtherLine1 = 2048;
}  // namespace IntersectionRelation

// One straight piece of the approximation, oriented left to right.
struct IntersectorSegment {
    std::array<Vector3, 2> startPoints{};
    std::array<Vector3, 2> endPoints{};
    // Round the four points in the working space (screen or world x/y).
    Rect rect;
    // Round the four points in world x/y.
    Rect worldRect;
    std::array<Vector2, 2> directions{};

    // By rect.xMin; a missing segment is smaller.
    int CompareTo(const IntersectorSegment* other) const;
};

// One hit between two segments.
struct IntersectionStats {
    SplineIntersector* neighbour = nullptr;
    // +1 when the other segment rises more steeply at the hit, else -1.
    int kind = 0;
    Vector3 pointA;
    Vector3 pointB;
    int relation = 0;
    int indexA = 0;
    int indexB = 0;
};

class SplineIntersector : public Intersector {
    ENGINE_OBJECT(SplineIntersector, Intersector)
public:
    SplineIntersector() = default;

    // World length of each approximation segment.
    float lineLength = 2.0f;
    // How far below the path the first edge line runs; the second runs 0.2
    // further.
    float edgeOffset = 0.1f;
    // Sorted by rect.xMin.
    std::vector<IntersectorSegment> segments;

    static constexpr float kSecondLineExtra = 0.2f;
    static constexpr float kParallel = 0.0001f;

    void UpdateApproximation() override;
    void UpdateScreenRect() override;
    void ComputeIntersections() override;
    void DrawIntersectionGizmo(const Intersection& node) override;
    std::optional<SplinePosition> FindTarget(const TargetSearchSettings* settings, Vector2 tap) override;
    TargetMap FindAllTargets(const TargetSearchSettings* settings, Vector2 tap) override;

    void RebuildSegments();
    // Finds and registers the crossings with another spline intersector;
    // InvalidCastError for any other kind.
    void IntersectWith(Intersector* other);
    void RegisterCrossing(const IntersectionStats& stats);

    // A segment from p0 (normal n0) to p1 (normal n1).
    IntersectorSegment MakeSegment(Vector3 p0, Vector3 n0, Vector3 p1, Vector3 n1) const;
    // Two segments p + t r and q + u s, both ends included; parallel ones
    // (|det| <= kParallel) never hit.
    static bool SegmentsIntersect(Vector2 p, Vector2 r, Vector2 q, Vector2 s, Vector2& hit);
    // The relation of the first pair of edge lines that hit, in the order
    // (0,0), (0,1), (1,0), (1,1); 0 when none does.
    static int IntersectSegments(const IntersectorSegment& own, const IntersectorSegment& other, Vector3& hit);
    // Low and high bits swapped: the relation seen from the other spline.
    static int GetOppositeRelation(int relation);

protected:
    void UpdatePeers() override;

private:
    // Scratch of IntersectWith, kept to spare an allocation per pair.
    std::vector<float> sweepReach_;
};

}  // namespace game
