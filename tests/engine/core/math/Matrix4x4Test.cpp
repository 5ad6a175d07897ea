/*
 * Checks 4x4 transforms: storage order, composing and inverting translate-rotate-scale matrices,
 * reading rotation and scale back out, projections, and setting rows and columns. kPoses supplies
 * the placements that several tests rebuild with TRS and then verify against separately computed
 * results. Two standards of comparison are used: Near allows rounding error, whereas SameBits
 * demands identical bytes and so fixes the order of the floating-point operations too. A rewrite
 * of the multiplication that is equal only on paper can pass the first and fail the second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/math/Matrix4x4.h"

using namespace engine;

namespace {

testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

// Stops at the first element out of tolerance. The index it reports counts down the columns: row
// is i % 4 and column is i / 4, so 13 means row 1, column 3.
testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i)
        if (std::fabs(actual.m[i] - expected.m[i]) > tolerance)
            return testing::AssertionFailure() << "element " << i << " differs:\n" << actual << "vs\n" << expected;
    return testing::AssertionSuccess();
}

// The inputs of one TRS matrix. Scale factors may be negative or small but must not be 0 in the
// shared table, because the tests also invert the matrix.
struct Pose {
    const char* name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// A mirrored pose has a negative determinant, which no pure rotation can produce. The tiny scale
// has a determinant of only 1e-6 and must still be inverted, so treating small determinants as
// singular would fail.
const Pose kPoses[] = {
    {"identity", {0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
    {"translated and turned", {1, -2, 3}, Quaternion::Euler(10, 70, -30), {1, 1, 1}},
    {"non-uniform scale", {5, 0, -1}, Quaternion::Euler(-45, 15, 100), {2, 0.5f, 3}},
    {"mirrored in x", {0, 1, 0}, Quaternion::Euler(0, 30, 0), {-1, 1, 1}},
    {"mirrored in y", {0, 1, 0}, Quaternion::Euler(20, 30, 40), {1, -2, 1}},
    {"tiny scale", {0, 0, 0}, Quaternion::Euler(5, 5, 5), {0.01f, 0.01f, 0.01f}},
};

TEST(Matrix4x4Test, StorageIsColumnMajorWithTranslationInTheLastColumn) {
    Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
    // The index is row + 4 * column, so row 0 of column 3 is element 12.
    EXPECT_EQ(m.m[12], 7.0f);
    EXPECT_EQ(m.m[13], 8.0f);
    EXPECT_EQ(m.m[14], 9.0f);
    EXPECT_EQ(m(0, 3), 7.0f);
    EXPECT_EQ(m.m03(), 7.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 7));
    // A default-constructed matrix is all zeros, not the identity; code that starts from one has
    // to fill it.
    EXPECT_TRUE(Near(Matrix4x4().transpose(), Matrix4x4::zero()));
}

TEST(Matrix4x4Test, TRSInverseRoundTrips) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        EXPECT_TRUE(Near(m * m.inverse(), Matrix4x4::identity()));
        EXPECT_TRUE(Near(m.inverse() * m, Matrix4x4::identity()));
        Vector3 point{0.3f, -4, 2};
        EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(point)), point));
        // Rotation has determinant 1 and translation adds nothing, so the product of the scale
        // factors remains: 1 * -2 * 1 = -2 for the pose mirrored in y.
        EXPECT_NEAR(m.determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-4f);
    }
}

TEST(Matrix4x4Test, TRSAppliesScaleThenRotationThenTranslation) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        Vector3 point{1, 2, 3};
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(point), p.position + p.rotation * Vector3::Scale(point, p.scale)));
        // A direction is scaled and rotated but not moved, so the position is missing from this
        // expectation.
        EXPECT_TRUE(Near(m.MultiplyVector(point), p.rotation * Vector3::Scale(point, p.scale)));
        // The rightmost factor acts on the point first, which makes this order scale, rotate,
        // translate.
        Matrix4x4 composed =
            Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(p.rotation) * Matrix4x4::Scale(p.scale);
        EXPECT_TRUE(Near(composed, m));
    }
}

// Bit for bit, as scene dumps compare: a product is each column of b through
// a * Vector4 (each row summed left to right), and TRS is Rotate's columns
// scaled. The cases hold sums whose value depends on the order of their terms
// (1e8 + 1 - 1e8) and zeros whose sign does.
testing::AssertionResult SameBits(const Matrix4x4& actual, const Matrix4x4& expected) {
    // memcmp tells -0.0 from 0.0, which operator== on floats treats as equal.
    if (std::memcmp(actual.m, expected.m, sizeof actual.m) == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\n" << actual << "is not bit for bit\n" << expected;
}

TEST(Matrix4x4Test, ProductsAndTRSKeepTheirOrderOfOperations) {
    // The constructor takes columns, so row 0 of this matrix reads 1e8, 1, -1e8, 0. Against a
    // column of ones, summing left to right loses the 1 and gives 0, while adding the two large
    // terms first would give 1.
    const Matrix4x4 cancelling({1e8f, 1e8f, 0, 0}, {1, -0.0f, 0, 0}, {-1e8f, 0, -0.0f, 0}, {0, 0, 0, -0.0f});
    const Matrix4x4 ones({1, 1, 1, -0.0f}, {1, 1, -0.0f, 0}, {1, -0.0f, 1, 0}, {3, -7, 0.1f, 1});
    const Matrix4x4 turned = Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(10, 70, -30), {2, 0.5f, 3});
    // Negative zeros in position, rotation and scale let a reordered or skipped operation show up
    // in a sign bit.
    const Matrix4x4 signedZeros = Matrix4x4::TRS({-0.0f, 0, -0.0f}, {-0.0f, 0, -0.0f, 1}, {1, -0.0f, 1});
    struct Case {
        const char* name;
        Matrix4x4 a, b;
    } cases[] = {
        {"cancelling terms", cancelling, ones},
        {"cancelling terms on the right", ones, cancelling},
        {"two poses", turned, signedZeros},
        {"signed zeros", signedZeros, signedZeros},
        {"a pose and its inverse", turned, turned.inverse()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4x4 expected;
        // Builds the reference product one column at a time through the matrix-times-vector
        // operator, so the two operators are held to the same rounding.
        for (int col = 0; col < 4; ++col) expected.SetColumn(col, c.a * c.b.GetColumn(col));
        EXPECT_TRUE(SameBits(c.a * c.b, expected));
    }
    EXPECT_EQ((cancelling * ones)(0, 0), 0.0f) << "(1e8 + 1) - 1e8 rounds to 0 when summed left to right";

    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        Matrix4x4 expected = Matrix4x4::Rotate(p.rotation);
        for (int row = 0; row < 3; ++row) {
            // The columns of a rotation matrix are the rotated axes, and scale multiplies whole
            // columns: x scales column 0, y column 1, z column 2. The bottom row keeps what Rotate
            // put there.
            expected(row, 0) = (p.rotation * Vector3::right())[row] * p.scale.x;
            expected(row, 1) = (p.rotation * Vector3::up())[row] * p.scale.y;
            expected(row, 2) = (p.rotation * Vector3::forward())[row] * p.scale.z;
            expected(row, 3) = p.position[row];
        }
        EXPECT_TRUE(SameBits(Matrix4x4::TRS(p.position, p.rotation, p.scale), expected));
    }
    EXPECT_TRUE(std::signbit(signedZeros(1, 1))) << "a zero scale keeps its sign";
}

TEST(Matrix4x4Test, RotationAndLossyScaleRecoverATRS) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(p.name);
        Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
        // Only the recombined matrix is compared, since a mirrored matrix has several valid
        // splits: scale (1, -2, 1) equals a half turn about z combined with scale (-1, 2, 1).
        Matrix4x4 rebuilt = Matrix4x4::TRS(p.position, m.rotation(), m.lossyScale());
        EXPECT_TRUE(Near(rebuilt, m));
        EXPECT_TRUE(m.ValidTRS());
    }
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    // With positive scale factors the split is unique, so scale and rotation can be checked
    // individually.
    EXPECT_TRUE(Near(m.lossyScale(), {2, 3, 4}));
    EXPECT_LT(Quaternion::Angle(m.rotation(), Quaternion::Euler(10, 20, 30)), 0.2f);
}

TEST(Matrix4x4Test, MultiplyPointDividesByWAndMultiplyPoint3x4DoesNot) {
    struct Case {
        const char* name;
        Matrix4x4 m;
        bool agree;
    };
    // An affine matrix leaves w at 1, so dividing changes nothing. Under perspective w depends on
    // depth, and skipping the division gives a different point.
    const Case cases[] = {
        {"affine", Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 45, 0), {2, 2, 2}), true},
        {"perspective", Matrix4x4::Perspective(60, 1.5f, 0.3f, 100), false},
    };
    const Vector3 point{0.5f, -0.25f, -10};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector4 h = c.m * Vector4(point.x, point.y, point.z, 1);
        EXPECT_TRUE(Near(c.m.MultiplyPoint(point), Vector3(h.x / h.w, h.y / h.w, h.z / h.w)));
        EXPECT_EQ(c.m.MultiplyPoint(point) == c.m.MultiplyPoint3x4(point), c.agree);
    }
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarPlanesToMinusOneAndOne) {
    struct Case {
        const char* name;
        float fov, aspect, zNear, zFar;
    };
    const Case cases[] = {{"typical", 60, 16.0f / 9.0f, 0.3f, 1000}, {"narrow", 20, 1, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4x4 p = Matrix4x4::Perspective(c.fov, c.aspect, c.zNear, c.zFar);
        // The camera looks along -z, so both planes sit at negative z. Depth runs from -1 at the
        // near plane to 1 at the far plane.
        EXPECT_NEAR(p.MultiplyPoint({0, 0, -c.zNear}).z, -1.0f, 1e-4f);
        EXPECT_NEAR(p.MultiplyPoint({0, 0, -c.zFar}).z, 1.0f, 1e-3f);
        // The top edge of the field of view lands on y = +1, the right on x = +1.
        float halfHeight = c.zNear * std::tan(c.fov * Mathf::Deg2Rad / 2);
        EXPECT_NEAR(p.MultiplyPoint({0, halfHeight, -c.zNear}).y, 1.0f, 1e-4f);
        EXPECT_NEAR(p.MultiplyPoint({halfHeight * c.aspect, 0, -c.zNear}).x, 1.0f, 1e-4f);
        EXPECT_TRUE(Near(p * p.inverse(), Matrix4x4::identity(), 1e-3f));
    }
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheUnitCube) {
    // The arguments are left, right, bottom, top, near and far. Near and far are distances along
    // -z, so near 0.5 is the plane z = -0.5, which lands on -1.
    Matrix4x4 o = Matrix4x4::Ortho(-4, 2, -1, 3, 0.5f, 10);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -1, -0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 3, -10}), {1, 1, 1}));
}

TEST(Matrix4x4Test, LookAtPlacesAndAimsAnObject) {
    Matrix4x4 m = Matrix4x4::LookAt({1, 0, 0}, {1, 0, 5}, Vector3::up());
    // The target lies straight along +z, the forward axis, so no rotation is left. The translation
    // is +1 rather than -1: the matrix places an object in the world and is not a view matrix,
    // which would be its inverse.
    EXPECT_TRUE(Near(m, Matrix4x4::Translate({1, 0, 0})));
    Matrix4x4 aimed = Matrix4x4::LookAt({0, 0, 0}, {3, 0, 0}, Vector3::up());
    EXPECT_TRUE(Near(aimed.MultiplyVector(Vector3::forward()), Vector3::right()));
}

TEST(Matrix4x4Test, SingularMatrixInvertsToZero) {
    Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flat.determinant(), 0.0f);
    // Inverting a singular matrix gives the zero matrix instead of infinities; the tolerance of 0
    // requires exact zeros.
    EXPECT_TRUE(Near(flat.inverse(), Matrix4x4::zero(), 0.0f));
}

TEST(Matrix4x4Test, IdentityAndTRSValidity) {
    struct Case {
        const char* name;
        Matrix4x4 m;
        bool identity, validTRS;
    };
    Matrix4x4 skewed = Matrix4x4::identity();
    // Column 1 becomes (0.5, 1, 0), no longer at a right angle to column 0. No rotation and
    // per-axis scale can produce that, so it is not a valid TRS.
    skewed(0, 1) = 0.5f;
    Matrix4x4 nearlyIdentity = Matrix4x4::identity();
    // isIdentity allows small deviations: 1e-6 in the translation still counts as identity.
    nearlyIdentity(2, 3) = 1e-6f;
    const Case cases[] = {
        {"identity", Matrix4x4::identity(), true, true},
        {"nearly identity", nearlyIdentity, true, true},
        {"zero", Matrix4x4::zero(), false, false},
        {"TRS", Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(4, 5, 6), {1, 2, 3}), false, true},
        {"skewed", skewed, false, false},
        {"projection", Matrix4x4::Perspective(60, 1, 1, 10), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.isIdentity(), c.identity);
        EXPECT_EQ(c.m.ValidTRS(), c.validTRS);
    }
}

TEST(Matrix4x4Test, RowsAndColumnsCanBeSet) {
    Matrix4x4 m;
    m.SetColumn(1, {1, 2, 3, 4});
    m.SetRow(3, {5, 6, 7, 8});
    // Row 3 and column 1 share one element. The row is set last, so its 6 replaces the 4 from the
    // column, while the column's other values stay.
    EXPECT_EQ(m.GetColumn(1), Vector4(1, 2, 3, 6));
    EXPECT_EQ(m.GetRow(3), Vector4(5, 6, 7, 8));
    EXPECT_EQ(m(2, 1), 3.0f);
}

}  // namespace
