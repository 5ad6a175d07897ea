/*
 * Turns path nodes into points along straight, Bezier and Catmull-Rom curves. BuildPath measures
 * the curve, and GetPointOnPath uses those lengths to convert a fraction of the distance into a
 * curve parameter for GetPoint, so that equal fractions cover roughly equal distances. The
 * straight curve skips that conversion, since its GetPoint already works by distance. ClosePath
 * and edits to the nodes change the shape, so the path has to be built again afterwards.
 */
#include "game/tween/PathCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/Gizmos.h"

namespace game {

namespace {

// Restores the canvas colour when a solver has drawn its handles.
class KeepColor {
public:
    // The colour is saved on construction, so a drawing must create this before it sets its own
    // colour.
    explicit KeepColor(PathGizmoCanvas& canvas) : canvas_(canvas), color_(canvas.color()) {}
    ~KeepColor() { canvas_.set_color(color_); }
    KeepColor(const KeepColor&) = delete;
    KeepColor& operator=(const KeepColor&) = delete;

private:
    PathGizmoCanvas& canvas_;
    Color color_;
};

}  // namespace

Color EngineGizmoCanvas::color() const { return Gizmos::color(); }
void EngineGizmoCanvas::set_color(const Color& value) { Gizmos::set_color(value); }
void EngineGizmoCanvas::DrawLine(const Vector3& from, const Vector3& to) { Gizmos::DrawLine(from, to); }

// Adds up the chords between evenly spaced parameters. Four nodes at 5 samples each give 20
// chords, with t rising by 0.05. GetPoint(0) runs whatever the node count, so a solver that throws
// on too few nodes throws from here.
void PathCurveBase::BuildPath() {
    totalLength_ = 0.0f;
    const int n = int(nodes_.size()) * samplesPerNode_;
    arcLengths_.clear();
    arcLengths_.reserve(size_t(std::max(n, 0)));
    Vector3 previous = GetPoint(0.0f);
    // The table starts at i = 1; the search in GetPointOnPath supplies the missing (0, 0) entry
    // itself.
    for (int i = 1; i <= n; ++i) {
        float t = float(i) / float(n);
        Vector3 point = GetPoint(t);
        totalLength_ += Vector3::Distance(previous, point);
        arcLengths_.emplace_back(t, totalLength_);
        previous = point;
    }
}

// Finds the first table entry at or past the wanted length and interpolates the parameter within
// that step. With entries (0.5, 2) and (1, 8), a fraction of 0.5 wants length 4 and reads the
// curve at 0.5 + 0.5 * 2 / 6 = 0.667.
Vector3 PathCurveBase::GetPointOnPath(float fraction) {
    // A curve of no length is one point everywhere.
    if (!(totalLength_ > 0.0f)) return GetPoint(0.0f);
    float wanted = fraction * totalLength_;
    float previousT = 0.0f;
    float previousLength = 0.0f;
    for (const auto& [t, length] : arcLengths_) {
        if (length >= wanted) {
            float step = length - previousLength;
            // A step of no length (repeated nodes) has no inside to interpolate.
            float at = step > 0.0f ? previousT + (t - previousT) * (wanted - previousLength) / step : t;
            return GetPoint(at);
        }
        previousT = t;
        previousLength = length;
    }
    // Reached when the wanted length lies past the last entry, as with a fraction above 1.
    return GetPoint(1.0f);
}

// Measures the segments exactly instead of sampling. Nodes at 0, 3 and 4 on a line give lengths 3
// and 1, a total of 4, and start fractions 0 and 0.75.
void StraightPathCurve::BuildPath() {
    segmentStartFractions_.clear();
    segmentLengths_.clear();
    currentSegment_ = 0;
    // One or two nodes need no tables, as GetPoint answers for them directly.
    if (nodes_.size() < 3) return;
    totalLength_ = 0.0f;
    for (size_t i = 0; i + 1 < nodes_.size(); ++i) {
        float length = Vector3::Distance(nodes_[i], nodes_[i + 1]);
        segmentLengths_.push_back(length);
        totalLength_ += length;
    }
    segmentStartFractions_.assign(nodes_.size() - 1, 0.0f);
    float before = 0.0f;
    for (size_t k = 1; k + 1 < nodes_.size(); ++k) {
        before += segmentLengths_[k - 1];
        segmentStartFractions_[k] = totalLength_ > 0.0f ? before / totalLength_ : 0.0f;
    }
}

void StraightPathCurve::ClosePath() {
    // The comparison keeps an already closed path from gaining a segment of no length.
    if (!nodes_.empty() && !(nodes_.front() == nodes_.back())) nodes_.push_back(nodes_.front());
}

// Picks the segment that contains t, then interpolates inside it. With nodes at 0, 3 and 4, t =
// 0.8 falls in segment 1; the distance 3.2 less 3 leaves 0.2 of its length 1, so the point is 3.2.
Vector3 StraightPathCurve::GetPoint(float t) const {
    if (nodes_.empty()) throw std::out_of_range("a tween path without nodes has no points");
    if (nodes_.size() == 1) return nodes_[0];
    if (nodes_.size() < 3) return Vector3::Lerp(nodes_[0], nodes_[1], t);
    // Notices nodes added or removed since the build, but not nodes that were only moved.
    if (segmentLengths_.size() + 1 != nodes_.size())
        throw std::logic_error("a straight tween path must be built before points are read from it");
    if (!(totalLength_ > 0.0f)) return nodes_[0];

    currentSegment_ = 0;
    for (size_t k = 1; k + 1 < nodes_.size(); ++k) {
        // A t exactly on a boundary stays in the earlier segment and yields its end node, which is
        // the same point.
        if (!(t > segmentStartFractions_[k])) break;
        currentSegment_ = int(k);
    }
    float distance = t * totalLength_;
    for (int k = 0; k < currentSegment_; ++k) distance -= segmentLengths_[size_t(k)];
    float length = segmentLengths_[size_t(currentSegment_)];
    float local = length > 0.0f ? distance / length : 0.0f;
    return Vector3::Lerp(nodes_[size_t(currentSegment_)], nodes_[size_t(currentSegment_) + 1], local);
}

Vector3 QuadraticBezierPathCurve::GetPoint(float t) const {
    if (nodes_.size() < 3) throw std::out_of_range("a quadratic Bezier tween path needs three nodes");
    // The three weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    float u = 1.0f - t;
    return u * u * nodes_[0] + 2.0f * u * t * nodes_[1] + t * t * nodes_[2];
}

void QuadraticBezierPathCurve::DrawGizmos(PathGizmoCanvas& canvas) const {
    KeepColor keep(canvas);
    canvas.set_color(Color::red());
    canvas.DrawLine(nodes_[0], nodes_[1]);
    canvas.DrawLine(nodes_[1], nodes_[2]);
}

float QuadraticBezierPathCurve::ArcLength(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    // |B'(t)|^2 = a t^2 + b t + c for B(t) = (1-t)^2 p0 + 2(1-t)t p1 + t^2 p2.
    Vector3 accel = p0 - 2.0f * p1 + p2;
    // The derivative is 2 * (accel * t + start), and squaring it gives the factors 4, 8 and 4
    // below.
    Vector3 start = p1 - p0;
    double a = 4.0 * double(Vector3::Dot(accel, accel));
    double b = 8.0 * double(Vector3::Dot(accel, start));
    double c = 4.0 * double(Vector3::Dot(start, start));
    // Here p1 is the midpoint of p0 and p2, so the speed is constant; the formula below would
    // divide by zero.
    if (a == 0.0) return Vector3::Distance(p0, p2);

    // This is twice the speed at t = 1, and c2 is twice the speed at t = 0.
    double sabc = 2.0 * std::sqrt(a + b + c);
    double a2 = std::sqrt(a);
    double a32 = 2.0 * a * a2;
    double c2 = 2.0 * std::sqrt(c);
    double ba = b / a2;
    double length =
        (a32 * sabc + a2 * b * (sabc - c2) + (4.0 * c * a - b * b) * std::log((2.0 * a2 + ba + sabc) / (ba + c2))) /
        (4.0 * a32);
    if (std::isfinite(length)) return float(length);

    // Points in line but not evenly (the curve turns back on itself) leave
    // the logarithm undefined: measure it piecewise instead.
    constexpr int kSteps = 1024;
    // Summed in double so that 1024 small additions do not gather single-precision error.
    double sum = 0.0;
    QuadraticBezierPathCurve curve({p0, p1, p2});
    Vector3 previous = p0;
    for (int i = 1; i <= kSteps; ++i) {
        Vector3 point = curve.GetPoint(float(i) / float(kSteps));
        sum += double(Vector3::Distance(previous, point));
        previous = point;
    }
    return float(sum);
}

// At t = 0.5 the end nodes weigh 1/8 each and the two control nodes 3/8 each.
Vector3 CubicBezierPathCurve::GetPoint(float t) const {
    if (nodes_.size() < 4) throw std::out_of_range("a cubic Bezier tween path needs four nodes");
    float u = 1.0f - t;
    return u * u * u * nodes_[0] + 3.0f * u * u * t * nodes_[1] + 3.0f * u * t * t * nodes_[2] + t * t * t * nodes_[3];
}

void CubicBezierPathCurve::DrawGizmos(PathGizmoCanvas& canvas) const {
    KeepColor keep(canvas);
    canvas.set_color(Color::red());
    // Each handle joins an end node to its own control node; the two control nodes are not
    // connected.
    canvas.DrawLine(nodes_[0], nodes_[1]);
    canvas.DrawLine(nodes_[2], nodes_[3]);
}

void CatmullRomPathCurve::ClosePath() {
    if (nodes_.size() < 3) return;
    // The outer nodes are the open curve's control points; they are dropped here and replaced by
    // new ones at the seam.
    nodes_.erase(nodes_.begin());
    nodes_.pop_back();
    if (!(nodes_.front() == nodes_.back())) nodes_.push_back(nodes_.front());
    const Vector3 first = nodes_.front();
    const Vector3 second = nodes_[1];
    // The last node now repeats the first, so the neighbour before the seam is one further back.
    const Vector3 lastReal = nodes_[nodes_.size() - 2];
    // Each control point borrows the other side's distance. If the last real node is 4 away and
    // the second 2 away, the leading point lies 2 towards the former and the trailing point 4
    // towards the latter. The tangents at the two ends then share a direction, though not a
    // length.
    float toLast = Vector3::Distance(lastReal, first);
    float toSecond = Vector3::Distance(second, first);
    // Control points on the lines to the neighbours across the seam, so the
    // curve passes the closing node smoothly; a coincident neighbour puts the
    // control point on the node itself.
    Vector3 leading = toLast > 0.0f ? first + (lastReal - first) * (toSecond / toLast) : first;
    Vector3 trailing = toSecond > 0.0f ? first + (second - first) * (toLast / toSecond) : first;
    nodes_.insert(nodes_.begin(), leading);
    nodes_.push_back(trailing);
}

Vector3 CatmullRomPathCurve::GetPoint(float t) const {
    const int count = int(nodes_.size());
    if (count < 4) throw std::out_of_range("a Catmull-Rom tween path needs at least four nodes");
    const int sections = count - 3;
    // Every run of four nodes makes one section. With 6 nodes there are 3, so t = 0.5 scales to
    // 1.5: section 1, halfway along, using nodes 1 to 4.
    double scaled = double(t) * double(sections);
    if (!std::isfinite(scaled)) throw std::out_of_range("a tween path parameter must be finite");
    // At t = 1 the floor would name a section past the end; the limit keeps the last one with u =
    // 1, which lands on node N-2.
    double section = std::min(std::floor(scaled), double(count - 4));
    if (section < 0.0) throw std::out_of_range("a tween path parameter below 0 lies before the curve");
    const int i = int(section);
    float u = float(scaled - section);
    const Vector3& a = nodes_[size_t(i)];
    const Vector3& b = nodes_[size_t(i) + 1];
    const Vector3& c = nodes_[size_t(i) + 2];
    const Vector3& d = nodes_[size_t(i) + 3];
    // The terms reduce to b at u = 0 and to c at u = 1, so neighbouring sections meet at their
    // shared node.
    return 0.5f * ((-1.0f * a + 3.0f * b - 3.0f * c + d) * (u * u * u) +
                   (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) + (-1.0f * a + c) * u + 2.0f * b);
}

void CatmullRomPathCurve::DrawGizmos(PathGizmoCanvas& canvas) const {
    if (nodes_.size() < 2) return;
    KeepColor keep(canvas);
    canvas.set_color(Color(1.0f, 1.0f, 1.0f, 0.3f));
    // Only the links from the two control points to the curve's ends are drawn.
    canvas.DrawLine(nodes_[0], nodes_[1]);
    canvas.DrawLine(nodes_[nodes_.size() - 1], nodes_[nodes_.size() - 2]);
}

}  // namespace game
