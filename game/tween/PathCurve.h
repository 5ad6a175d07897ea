// The curve solvers of tween paths: a straight polyline, a quadratic and a
// cubic Bezier, and a Catmull-Rom spline. Each answers points at a raw curve
// parameter (0..1) and at a fraction of its arc length, from length tables
// built on request.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

namespace game {

using namespace engine;

enum class PathCurveKind : int32_t { Straight = 0, QuadraticBezier = 1, CubicBezier = 2, CatmullRom = 3 };

// Where path drawings go: the line-drawing part of the engine's gizmos, or a
// recorder.
class PathGizmoCanvas {
public:
    virtual ~PathGizmoCanvas() = default;
    virtual Color color() const = 0;
    virtual void set_color(const Color& value) = 0;
    virtual void DrawLine(const Vector3& from, const Vector3& to) = 0;
};

// The engine's gizmo lines, in the gizmo colour. It holds nothing of its own,
// so a drawing makes one where it needs it.
class EngineGizmoCanvas final : public PathGizmoCanvas {
public:
    Color color() const override;
    void set_color(const Color& value) override;
    void DrawLine(const Vector3& from, const Vector3& to) override;
};

class PathCurveBase {
public:
    explicit PathCurveBase(std::vector<Vector3> nodes) : nodes_(std::move(nodes)) {}
    virtual ~PathCurveBase() = default;

    // Replaces the tables; the total length is measured from zero again.
    virtual void BuildPath();
    virtual void ClosePath() {}
    virtual Vector3 GetPoint(float t) const = 0;
    // The point at that fraction (0..1) of the arc length.
    virtual Vector3 GetPointOnPath(float fraction);
    // The control handles, in the canvas's colour unless noted; the canvas's
    // colour is restored afterwards.
    virtual void DrawGizmos(PathGizmoCanvas&) const {}

    std::vector<Vector3>& nodes() { return nodes_; }
    const std::vector<Vector3>& nodes() const { return nodes_; }
    float totalLength() const { return totalLength_; }
    int samplesPerNode() const { return samplesPerNode_; }
    // (curve parameter, arc length up to it), in ascending parameter order.
    const std::vector<std::pair<float, float>>& arcLengths() const { return arcLengths_; }

protected:
    std::vector<Vector3> nodes_;
    float totalLength_ = 0;
    int samplesPerNode_ = 5;
    std::vector<std::pair<float, float>> arcLengths_;
};

// The point is found by arc length directly, from the segment lengths.
class StraightPathCurve : public PathCurveBase {
public:
    using PathCurveBase::PathCurveBase;

    void BuildPath() override;
    void ClosePath() override;
    Vector3 GetPoint(float t) const override;
    Vector3 GetPointOnPath(float fraction) override { return GetPoint(fraction); }

    int currentSegment() const { return currentSegment_; }

private:
    // For segment k (1..n-2), the fraction of the total length where it starts.
    std::vector<float> segmentStartFractions_;
    std::vector<float> segmentLengths_;
    mutable int currentSegment_ = 0;
};

class QuadraticBezierPathCurve : public PathCurveBase {
public:
    using PathCurveBase::PathCurveBase;

    Vector3 GetPoint(float t) const override;
    void DrawGizmos(PathGizmoCanvas& canvas) const override;

    // The exact length of the segment (closed-form integral); the straight
    // distance when the three points lie evenly in line.
    static float ArcLength(const Vector3& p0, const Vector3& p1, const Vector3& p2);
};

class CubicBezierPathCurve : public PathCurveBase {
public:
    using PathCurveBase::PathCurveBase;

    Vector3 GetPoint(float t) const override;
    void DrawGizmos(PathGizmoCanvas& canvas) const override;
};

// Runs from node 1 to node N-2; the first and last nodes are control points.
// Needs at least four nodes: with fewer, points raise std::out_of_range.
class CatmullRomPathCurve : public PathCurveBase {
public:
    using PathCurveBase::PathCurveBase;

    void ClosePath() override;
    Vector3 GetPoint(float t) const override;
    void DrawGizmos(PathGizmoCanvas& canvas) const override;
};

}  // namespace game
