/*
 * Evaluates a spline segment as a sum of four values, each multiplied by a cubic polynomial in the
 * local parameter t. A query picks four entries round the segment index with the offsets, computes
 * the weights from the basis and blends; rotations have their signs aligned first. The Hermite
 * overrides add a step that turns the outer neighbours into tangents, while the Bezier, B-spline
 * and linear classes supply only a basis and offsets. Matrix and offsets must be set as a pair,
 * since weight k multiplies the value that offset k selects.
 */
#include "game/splines/SplineInterpolator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "game/framework/Exceptions.h"
#include "game/splines/QuaternionMath.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"

namespace game {

namespace {

// Rows are the weights; columns the coefficients of t^3, t^2, t and 1.
constexpr std::array<double, 16> kHermiteBasis{
    2,  -3, 0, 1,  // start point
    -2, 3,  0, 0,  // end point
    1,  -2, 1, 0,  // start tangent
    1,  -1, 0, 0,  // end tangent
};
// Values 0 and 1 are the segment's own nodes, 2 the node before the start and
// 3 the node after the end; the tangent construction relies on this order.
constexpr std::array<int, 4> kHermiteOffsets{0, 1, -1, 2};

// Same layout as the Hermite table: one row per weight, highest power first. Row 0 is (1 - t)^3
// multiplied out; at t = 0.5 the four weights are 0.125, 0.375, 0.375 and 0.125.
constexpr std::array<double, 16> kBezierBasis{
    -1, 3, -3, 1, 3, -6, 3, 0, -3, 3, 0, 0, 1, 0, 0, 0,
};
// Counts forward only, so the index passed in must be that of the segment's first knot, not of a
// handle.
constexpr std::array<int, 4> kBezierOffsets{0, 1, 2, 3};

constexpr double kSixth = 1.0 / 6.0;
// At t = 0 the weights are 1/6, 4/6, 1/6 and 0, so even at a segment's start the neighbours pull
// the curve off the node.
constexpr std::array<double, 16> kBSplineBasis{
    -kSixth,     3 * kSixth, -3 * kSixth, kSixth, 3 * kSixth, -6 * kSixth, 0, 4 * kSixth,
    -3 * kSixth, 3 * kSixth, 3 * kSixth,  kSixth, kSixth,     0,           0, 0,
};
// On an open spline the clamped index repeats the end node: segment 0 blends nodes 0, 0, 1 and 2
// and so starts at 5/6 of node 0 plus 1/6 of node 1.
constexpr std::array<int, 4> kBSplineOffsets{-1, 0, 1, 2};

// Only the first two rows count: 1 - t and t. The first derivative is therefore the constant end
// minus start, and the second is zero.
constexpr std::array<double, 16> kLinearBasis{
    0, 0, -1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
// The last two entries have zero weight but are still fetched, so they name the start node, which
// is needed anyway.
constexpr std::array<int, 4> kLinearOffsets{0, 1, 0, 0};

const SplineNode& LiveNode(const Ref<SplineNode>& node) {
    const SplineNode* n = node.get();
    if (!n) throw NullReferenceError("a spline node in use was destroyed; rebuild the spline after removing nodes");
    return *n;
}

Quaternion Negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

float TensionOf(const Spline& spline, const SplineNode& node) {
    return spline.useNodeTension ? node.tension : spline.tension;
}

}  // namespace

SplineInterpolator::SplineInterpolator(std::span<const double> matrix, std::span<const int> offsets) {
    set_BasisMatrix(matrix);
    set_NodeOffsets(offsets);
}

// The size is checked before anything is copied, so a rejected matrix leaves the basis and the
// stamp as they were. The entries are copied; the span need not outlive the call.
void SplineInterpolator::set_BasisMatrix(std::span<const double> matrix) {
    if (matrix.size() != basisMatrix_.size())
        throw std::invalid_argument("a spline basis matrix needs 16 entries, not " + std::to_string(matrix.size()));
    std::copy(matrix.begin(), matrix.end(), basisMatrix_.begin());
    BasisChanged();
}

void SplineInterpolator::BasisChanged() {
    // Entry 4 * k + j is weight k's coefficient of power column j. For Hermite, the start point's
    // t^2 coefficient -3 moves from entry 1 to coefficient 4. GetWeights and PositionLanes read
    // only this transposed copy, so every write to basisMatrix_ must be followed by this call.
    for (size_t k = 0; k < 4; ++k)
        for (size_t j = 0; j < 4; ++j) coefficients_[4 * j + k] = basisMatrix_[4 * k + j];
    stamp_ = NextSplineRevision();
}

void SplineInterpolator::set_NodeOffsets(std::span<const int> offsets) {
    if (offsets.size() != nodeOffsets_.size())
        throw std::invalid_argument("a spline basis needs 4 node offsets, not " + std::to_string(offsets.size()));
    std::copy(offsets.begin(), offsets.end(), nodeOffsets_.begin());
    // The weights are unchanged, but the same index now selects other nodes, so control values
    // fetched earlier no longer fit.
    stamp_ = NextSplineRevision();
}

Matrix4x4 SplineInterpolator::BasisAsMatrix4x4() const {
    Matrix4x4 out;
    // Narrows to float, so reading the matrix and setting it again can change the basis slightly;
    // 1/6, for one, does not survive the trip exactly.
    for (int k = 0; k < 16; ++k) out[k] = float(basisMatrix_[size_t(k)]);
    return out;
}

void SplineInterpolator::set_BasisAsMatrix4x4(const Matrix4x4& matrix) {
    for (int k = 0; k < 16; ++k) basisMatrix_[size_t(k)] = double(matrix[k]);
    BasisChanged();
}

double SplineInterpolator::ChordLength(const std::array<Vector3, 4>& controls, double from, double to,
                                       double step) const {
    using Row = PositionLanes::Row;
    const PositionLanes lanes(*this);
    const std::array<Row, 4> rows{PositionLanes::AsRow(controls[0]), PositionLanes::AsRow(controls[1]),
                                  PositionLanes::AsRow(controls[2]), PositionLanes::AsRow(controls[3])};
    Row previous = lanes.Position(from, rows);
    double length = 0.0;
    // `step` must be positive, or t never reaches the bound. The bound lies half a step past `to`,
    // so that rounding in the running sum neither drops the last chord nor adds one: from 0 to 1
    // by 0.2 the points are 0.2 to 1.0, and 1.2 is past the limit of 1.1.
    for (double t = from + step; t < to + step * 0.5; t += step) {
        const Row current = lanes.Position(t, rows);
        const double dx = double(current[0]) - double(previous[0]), dy = double(current[1]) - double(previous[1]),
                     dz = double(current[2]) - double(previous[2]);
        length += std::sqrt(dx * dx + dy * dy + dz * dz);
        previous = current;
    }
    return length;
}

Quaternion SplineInterpolator::WeightedRotation(int order, double t, Quaternion q0, Quaternion q1, Quaternion q2,
                                                Quaternion q3) const {
    // q and -q are the same rotation; aligning each with its predecessor keeps
    // the blend from taking the long way round.
    if (Quaternion::Dot(q0, q1) < 0.0f) q1 = Negated(q1);
    // Compares with q1 as already aligned, so the order of these tests matters. If q1 and q2 both
    // equal -q0, q1 is flipped first and q2 then follows it; tested against the old q1, q2 would
    // stay opposed to q0.
    if (Quaternion::Dot(q1, q2) < 0.0f) q2 = Negated(q2);
    if (Quaternion::Dot(q2, q3) < 0.0f) q3 = Negated(q3);
    const Weights w = GetWeights(order, t);
    const Quaternion r{
        q0.x * w[0] + q1.x * w[1] + q2.x * w[2] + q3.x * w[3], q0.y * w[0] + q1.y * w[1] + q2.y * w[2] + q3.y * w[3],
        q0.z * w[0] + q1.z * w[1] + q2.z * w[2] + q3.z * w[3], q0.w * w[0] + q1.w * w[1] + q2.w * w[2] + q3.w * w[3]};
    return QuaternionMath::ScaleByInverseSquaredLength(r);
}

// `count` must be at least 1: zero would divide by zero when closed and give clamp an inverted
// range when open.
int SplineInterpolator::WrapIndex(bool closed, int count, int index, int offset) {
    const int i = index + offset;
    // The remainder of a negative number is negative in C++, hence the added count: with 5 nodes,
    // index 0 and offset -1 give -1, then 4, the last node. Index 4 and offset 2 give 1.
    if (closed) return ((i % count) + count) % count;
    return std::clamp(i, 0, count - 1);
}

// The returned pointers are borrowed and hold only while the nodes live. All four nodes must be
// live, even one whose weight is zero at the requested t.
std::array<const SplineNode*, 4> SplineInterpolator::GetFourNodes(SplineNodeList nodes, bool closed, int index) const {
    // By reference: copying the handles would cost four shared-count round
    // trips on every query.
    const int count = int(nodes.size());
    auto at = [&](size_t k) -> const SplineNode* {
        return &LiveNode(nodes[size_t(WrapIndex(closed, count, index, nodeOffsets_[k]))]);
    };
    return {at(0), at(1), at(2), at(3)};
}

Vector3 SplineInterpolator::InterpolateVector(double t, int index, bool closed, std::span<const Vector3> list,
                                              int order) const {
    return WeightedVector(GetWeights(order, t), GetFourVectors(list, closed, index));
}

// Goes through the virtual ControlPositions, so a basis that needs other control values overrides
// that method and not this one.
Vector3 SplineInterpolator::InterpolatePosition(double t, const Spline& spline, int index, bool closed,
                                                SplineNodeList nodes, int order) const {
    return WeightedVector(GetWeights(order, t), ControlPositions(spline, index, closed, nodes));
}

std::array<Vector3, 4> SplineInterpolator::ControlPositions(const Spline&, int index, bool closed,
                                                            SplineNodeList nodes) const {
    const auto n = GetFourNodes(nodes, closed, index);
    return {n[0]->Position(), n[1]->Position(), n[2]->Position(), n[3]->Position()};
}

float SplineInterpolator::InterpolateValue(double t, int index, bool closed, std::span<const float> list,
                                           int order) const {
    return WeightedValue(GetWeights(order, t), GetFourFloats(list, closed, index));
}

float SplineInterpolator::InterpolateCustomValue(double t, const Spline&, int index, bool closed, SplineNodeList nodes,
                                                 int order) const {
    const auto n = GetFourNodes(nodes, closed, index);
    return WeightedValue(GetWeights(order, t),
                         {n[0]->customValue, n[1]->customValue, n[2]->customValue, n[3]->customValue});
}

Quaternion SplineInterpolator::InterpolateRotation(double t, int index, bool closed, std::span<const Quaternion> list,
                                                   int order) const {
    const auto q = GetFourQuaternions(list, closed, index);
    return WeightedRotation(order, t, q[0], q[1], q[2], q[3]);
}

Quaternion SplineInterpolator::InterpolateNodeRotation(double t, const Spline&, int index, bool closed,
                                                       SplineNodeList nodes, int order) const {
    const auto n = GetFourNodes(nodes, closed, index);
    return WeightedRotation(order, t, n[0]->Rotation(), n[1]->Rotation(), n[2]->Rotation(), n[3]->Rotation());
}

HermiteSplineInterpolator::HermiteSplineInterpolator() : SplineInterpolator(kHermiteBasis, kHermiteOffsets) {}

// The inputs are start, end, before and after. With x values 2, 4, 0 and 10 the tangents are (4 -
// 0) / 2 = 2 and (10 - 2) / 2 = 4. At an open end the clamped neighbour equals the end point
// itself, which leaves half the segment's own difference.
std::array<Vector3, 4> HermiteSplineInterpolator::ComputeVectorTangents(const std::array<Vector3, 4>& v) {
    return {v[0], v[1], (v[1] - v[2]) * 0.5f, (v[3] - v[0]) * 0.5f};
}

std::array<float, 4> HermiteSplineInterpolator::ComputeValueTangents(const std::array<float, 4>& v) {
    return {v[0], v[1], (v[1] - v[2]) * 0.5f, (v[3] - v[0]) * 0.5f};
}

// With tension 0.5 and neither special tangent mode this matches ComputeVectorTangents, whose
// callers have no spline to take a tension from.
std::array<Vector3, 4> HermiteSplineInterpolator::ComputeTangents(const Spline& spline, const FourNodes& n) {
    const Vector3 p1 = n[0]->Position(), p2 = n[1]->Position();
    Vector3 t1, t2;
    if (spline.tangentMode == Spline::TangentMode::NodeForward) {
        t1 = n[0]->transform()->forward();
        t2 = n[1]->transform()->forward();
    } else {
        t1 = p2 - n[2]->Position();
        t2 = n[3]->Position() - p1;
        if (spline.tangentMode == Spline::TangentMode::Normalized) {
            // Keeps only the direction, so the tension alone sets the tangent's length, however
            // far apart the nodes are.
            t1 = t1.normalized();
            t2 = t2.normalized();
        }
    }
    // Each tangent takes the tension of its own node. Between neighbouring nodes, the segment
    // arriving at node i and the one leaving it both use node i + 1 minus node i - 1 times that
    // tension, so the curve has no kink there.
    return {p1, p2, t1 * TensionOf(spline, *n[0]), t2 * TensionOf(spline, *n[1])};
}

// Follows the tension as positions do, but ignores the tangent mode, which has no meaning for a
// single number.
std::array<float, 4> HermiteSplineInterpolator::ComputeCustomValueTangents(const Spline& spline, const FourNodes& n) {
    const float c1 = n[0]->customValue, c2 = n[1]->customValue;
    return {c1, c2, (c2 - n[2]->customValue) * TensionOf(spline, *n[0]),
            (n[3]->customValue - c1) * TensionOf(spline, *n[1])};
}

std::array<Quaternion, 4> HermiteSplineInterpolator::ComputeRotationTangents(const FourNodes& n) {
    const Quaternion q1 = n[0]->Rotation(), q2 = n[1]->Rotation();
    // Not the textbook squad pair, but the blend still starts at q1 and ends
    // at q2, which is what the node rotations must keep.
    const Quaternion s1 = QuaternionMath::SquadTangent(q1, q2, n[2]->Rotation());
    const Quaternion s2 = QuaternionMath::SquadTangent(q2, s1, n[3]->Rotation());
    // The Hermite weights are 1, 0, 0, 0 at t = 0 and 0, 1, 0, 0 at t = 1, so s1 and s2 shape only
    // the stretch between the ends.
    return {q1, q2, s1, s2};
}

Vector3 HermiteSplineInterpolator::InterpolateVector(double t, int index, bool closed, std::span<const Vector3> list,
                                                     int order) const {
    return WeightedVector(GetWeights(order, t), ComputeVectorTangents(GetFourVectors(list, closed, index)));
}

// The result depends on the spline's tension and tangent mode as well as on the nodes. The stamp
// does not record those, so kept copies must also be refreshed when they change.
std::array<Vector3, 4> HermiteSplineInterpolator::ControlPositions(const Spline& spline, int index, bool closed,
                                                                   SplineNodeList nodes) const {
    return ComputeTangents(spline, GetFourNodes(nodes, closed, index));
}

float HermiteSplineInterpolator::InterpolateValue(double t, int index, bool closed, std::span<const float> list,
                                                  int order) const {
    return WeightedValue(GetWeights(order, t), ComputeValueTangents(GetFourFloats(list, closed, index)));
}

float HermiteSplineInterpolator::InterpolateCustomValue(double t, const Spline& spline, int index, bool closed,
                                                        SplineNodeList nodes, int order) const {
    return WeightedValue(GetWeights(order, t), ComputeCustomValueTangents(spline, GetFourNodes(nodes, closed, index)));
}

Quaternion HermiteSplineInterpolator::InterpolateNodeRotation(double t, const Spline&, int index, bool closed,
                                                              SplineNodeList nodes, int order) const {
    const auto q = ComputeRotationTangents(GetFourNodes(nodes, closed, index));
    return WeightedRotation(order, t, q[0], q[1], q[2], q[3]);
}

BezierSplineInterpolator::BezierSplineInterpolator() : SplineInterpolator(kBezierBasis, kBezierOffsets) {}

BSplineInterpolator::BSplineInterpolator() : SplineInterpolator(kBSplineBasis, kBSplineOffsets) {}

LinearSplineInterpolator::LinearSplineInterpolator() : SplineInterpolator(kLinearBasis, kLinearOffsets) {}

}  // namespace game
