// The curve bases of a spline: a 4 x 4 basis matrix whose rows are the cubic
// polynomials of four weights, and four node-index offsets saying which
// control value each weight multiplies. One class per interpolation mode.
#pragma once

#include <array>
#include <span>

#include "game/framework/Common.h"
#include "game/splines/SplineNode.h"

namespace game {

class Spline;
class SplineNode;

using SplineNodeList = std::span<const Ref<SplineNode>>;

class SplineInterpolator {
public:
    using Weights = std::array<float, 4>;

    // Zero weights and offsets until a basis is set.
    SplineInterpolator() = default;
    // Throws std::invalid_argument unless the matrix has 16 entries and the
    // offsets 4; the matrix is checked first.
    SplineInterpolator(std::span<const double> matrix, std::span<const int> offsets);
    virtual ~SplineInterpolator() = default;

    SplineInterpolator(const SplineInterpolator&) = delete;
    SplineInterpolator& operator=(const SplineInterpolator&) = delete;

    // `order` is the derivative order (0, 1 or 2) with respect to t; `closed`
    // wraps node indices round the list instead of clamping them.
    virtual Vector3 InterpolateVector(double t, int index, bool closed, std::span<const Vector3> list, int order) const;
    virtual Vector3 InterpolatePosition(double t, const Spline& spline, int index, bool closed, SplineNodeList nodes,
                                        int order) const;
    virtual float InterpolateValue(double t, int index, bool closed, std::span<const float> list, int order) const;
    virtual float InterpolateCustomValue(double t, const Spline& spline, int index, bool closed, SplineNodeList nodes,
                                         int order) const;
    virtual Quaternion InterpolateRotation(double t, int index, bool closed, std::span<const Quaternion> list,
                                           int order) const;
    virtual Quaternion InterpolateNodeRotation(double t, const Spline& spline, int index, bool closed,
                                               SplineNodeList nodes, int order) const;
    // The four values the position weights multiply in the segment at index:
    // a position at t is WeightedVector(GetWeights(order, t), these). A caller
    // evaluating one segment many times fetches them once.
    virtual std::array<Vector3, 4> ControlPositions(const Spline& spline, int index, bool closed,
                                                    SplineNodeList nodes) const;

    const std::array<double, 16>& BasisMatrix() const { return basisMatrix_; }
    void set_BasisMatrix(std::span<const double> matrix);
    const std::array<int, 4>& NodeOffsets() const { return nodeOffsets_; }
    void set_NodeOffsets(std::span<const int> offsets);
    // A number that changes whenever the basis or the offsets are set and is
    // never shared by two interpolators, so a spline keeping the control
    // values of its segments can tell that they select other nodes now.
    uint64_t Stamp() const { return stamp_; }
    // Column k of the engine matrix holds weight k (its linear index order is
    // the basis matrix's entry order).
    Matrix4x4 BasisAsMatrix4x4() const;
    void set_BasisAsMatrix4x4(const Matrix4x4& matrix);

    // Weights of order 0, 1 or 2 at t; any other order gives zeros. Inline:
    // every spline query runs it. The basis is read by coefficient, so that
    // each step of the polynomials is taken for all four weights at once.
    Weights GetWeights(int order, double t) const {
        const double *a = &coefficients_[0], *b = &coefficients_[4], *c = &coefficients_[8], *d = &coefficients_[12];
        Weights w{};
        switch (order) {
            case 0:
                for (size_t k = 0; k < 4; ++k) w[k] = float(((a[k] * t + b[k]) * t + c[k]) * t + d[k]);
                break;
            case 1:
                for (size_t k = 0; k < 4; ++k) w[k] = float((3 * a[k] * t + 2 * b[k]) * t + c[k]);
                break;
            case 2:
                for (size_t k = 0; k < 4; ++k) w[k] = float(6 * a[k] * t + 2 * b[k]);
                break;
            default:
                break;
        }
        return w;
    }
    static Vector3 WeightedVector(const Weights& w, const std::array<Vector3, 4>& v) {
        return v[0] * w[0] + v[1] * w[1] + v[2] * w[2] + v[3] * w[3];
    }
    static float WeightedValue(const Weights& w, const std::array<float, 4>& v) {
        return v[0] * w[0] + v[1] * w[1] + v[2] * w[2] + v[3] * w[3];
    }
    // The position curve of this basis lane by lane, for runs of evaluations:
    // two weights to a double pair and x, y and z to a float row, each lane
    // rounded as GetWeights(0, t) and WeightedVector round it, so that every
    // result is theirs to the bit.
    class PositionLanes {
    public:
        using Pair = double __attribute__((vector_size(16)));
        using Row = float __attribute__((vector_size(16)));

        explicit PositionLanes(const SplineInterpolator& basis) {
            const auto& k = basis.coefficients_;
            for (size_t h = 0; h < 2; ++h) {
                a_[h] = Pair{k[2 * h], k[2 * h + 1]};
                b_[h] = Pair{k[4 + 2 * h], k[5 + 2 * h]};
                c_[h] = Pair{k[8 + 2 * h], k[9 + 2 * h]};
                d_[h] = Pair{k[12 + 2 * h], k[13 + 2 * h]};
            }
        }
        static Row AsRow(const Vector3& p) { return Row{p.x, p.y, p.z, 0.0f}; }
        // GetWeights(0, t).
        [[gnu::always_inline]] Weights At(double t) const {
            const Pair u{t, t};
            Weights w;
            for (size_t h = 0; h < 2; ++h) {
                const Pair r = ((a_[h] * u + b_[h]) * u + c_[h]) * u + d_[h];
                w[2 * h] = float(r[0]);
                w[2 * h + 1] = float(r[1]);
            }
            return w;
        }
        // WeightedVector(At(t), rows), x, y and z in the first three lanes.
        [[gnu::always_inline]] Row Position(double t, const std::array<Row, 4>& rows) const {
            const Weights w = At(t);
            return rows[0] * w[0] + rows[1] * w[1] + rows[2] * w[2] + rows[3] * w[3];
        }
        [[gnu::always_inline]] Vector3 Position(double t, const std::array<Vector3, 4>& v) const {
            const Row sum = Position(t, {AsRow(v[0]), AsRow(v[1]), AsRow(v[2]), AsRow(v[3])});
            return {sum[0], sum[1], sum[2]};
        }

    private:
        std::array<Pair, 2> a_{}, b_{}, c_{}, d_{};
    };

    // The length of the position curve on `controls` from local parameter
    // `from` to `to`, summed over chords between points `step` apart.
    double ChordLength(const std::array<Vector3, 4>& controls, double from, double to, double step) const;
    // Blends four rotations after aligning their signs along the chain, then
    // divides by the squared length of the sum.
    Quaternion WeightedRotation(int order, double t, Quaternion q0, Quaternion q1, Quaternion q2, Quaternion q3) const;

    // index + offset, wrapped round `count` when closed, else clamped to the list.
    static int WrapIndex(bool closed, int count, int index, int offset);

    // The four items the offsets select around index. Node fetches throw
    // NullReferenceError for a destroyed node.
    template <class T>
    std::array<T, 4> GetFour(std::span<const T> list, bool closed, int index) const {
        const int count = int(list.size());
        return {list[size_t(WrapIndex(closed, count, index, nodeOffsets_[0]))],
                list[size_t(WrapIndex(closed, count, index, nodeOffsets_[1]))],
                list[size_t(WrapIndex(closed, count, index, nodeOffsets_[2]))],
                list[size_t(WrapIndex(closed, count, index, nodeOffsets_[3]))]};
    }
    using FourNodes = std::array<const SplineNode*, 4>;
    FourNodes GetFourNodes(SplineNodeList nodes, bool closed, int index) const;
    std::array<float, 4> GetFourFloats(std::span<const float> list, bool closed, int index) const {
        return GetFour(list, closed, index);
    }
    std::array<Quaternion, 4> GetFourQuaternions(std::span<const Quaternion> list, bool closed, int index) const {
        return GetFour(list, closed, index);
    }
    std::array<Vector3, 4> GetFourVectors(std::span<const Vector3> list, bool closed, int index) const {
        return GetFour(list, closed, index);
    }

private:
    void BasisChanged();

    std::array<double, 16> basisMatrix_{};
    // The basis matrix transposed: the t^3 coefficients of the four weights,
    // then the t^2, t and constant ones.
    std::array<double, 16> coefficients_{};
    std::array<int, 4> nodeOffsets_{};
    uint64_t stamp_ = NextSplineRevision();
};

// Passes through every node: values are start point, end point, start tangent
// and end tangent, the tangents built from the neighbouring nodes.
class HermiteSplineInterpolator : public SplineInterpolator {
public:
    HermiteSplineInterpolator();

    Vector3 InterpolateVector(double t, int index, bool closed, std::span<const Vector3> list,
                              int order) const override;
    std::array<Vector3, 4> ControlPositions(const Spline& spline, int index, bool closed,
                                            SplineNodeList nodes) const override;
    float InterpolateValue(double t, int index, bool closed, std::span<const float> list, int order) const override;
    float InterpolateCustomValue(double t, const Spline& spline, int index, bool closed, SplineNodeList nodes,
                                 int order) const override;
    Quaternion InterpolateNodeRotation(double t, const Spline& spline, int index, bool closed, SplineNodeList nodes,
                                       int order) const override;

private:
    // Each turns the four fetched values (segment start, segment end, before
    // the start, after the end) into the basis's (start, end, start tangent,
    // end tangent).
    static std::array<Vector3, 4> ComputeTangents(const Spline& spline, const FourNodes& nodes);
    static std::array<float, 4> ComputeCustomValueTangents(const Spline& spline, const FourNodes& nodes);
    static std::array<Vector3, 4> ComputeVectorTangents(const std::array<Vector3, 4>& values);
    static std::array<float, 4> ComputeValueTangents(const std::array<float, 4>& values);
    static std::array<Quaternion, 4> ComputeRotationTangents(const FourNodes& nodes);
};

// Cubic Bernstein basis on knot, two handles and the next knot.
class BezierSplineInterpolator : public SplineInterpolator {
public:
    BezierSplineInterpolator();
};

// Uniform cubic B-spline: approximates its nodes.
class BSplineInterpolator : public SplineInterpolator {
public:
    BSplineInterpolator();
};

// Straight lines between the segment's two nodes.
class LinearSplineInterpolator : public SplineInterpolator {
public:
    LinearSplineInterpolator();
};

}  // namespace game
