/*
 * Tests the spline bases from their raw weights up to interpolation over live nodes. GetWeights
 * turns an order and a parameter t into four weights, the node offsets choose the four values they
 * multiply, and the Interpolate methods combine both; the tests follow these steps in turn. Plain
 * lists are enough for the first part, while the last tests need a world with a Spline, since
 * rotations, custom values and tension are read from its nodes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "game/framework/Exceptions.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineInterpolator.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

using Weights = SplineInterpolator::Weights;

void ExpectWeights(const Weights& actual, const Weights& expected) {
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(actual[k], expected[k], 1e-6f) << "weight " << k;
}

TEST(SplineInterpolatorTest, WeightsOfEachBasis) {
    // Order 0 asks for the value, 1 and 2 for the first and second derivative. Hermite weights
    // belong to start point, end point, start tangent and end tangent. Bezier at t 0.5 gives (1 -
    // t)^3 = 0.125 and 3t(1 - t)^2 = 0.375, mirrored for the other two.
    struct Case {
        const char* name;
        std::shared_ptr<SplineInterpolator> basis;
        int order;
        double t;
        Weights expected;
    };
    const auto hermite = std::make_shared<HermiteSplineInterpolator>();
    const auto bezier = std::make_shared<BezierSplineInterpolator>();
    const auto bspline = std::make_shared<BSplineInterpolator>();
    const auto linear = std::make_shared<LinearSplineInterpolator>();
    const Case cases[] = {
        {"hermite starts at its first point", hermite, 0, 0.0, {1, 0, 0, 0}},
        {"hermite ends at its second point", hermite, 0, 1.0, {0, 1, 0, 0}},
        {"hermite leaves along its first tangent", hermite, 1, 0.0, {0, 0, 1, 0}},
        {"hermite arrives along its second tangent", hermite, 1, 1.0, {0, 0, 0, 1}},
        {"bezier halfway", bezier, 0, 0.5, {0.125f, 0.375f, 0.375f, 0.125f}},
        {"bezier leaves towards its first handle", bezier, 1, 0.0, {-3, 3, 0, 0}},
        {"b-spline at a knot", bspline, 0, 0.0, {1 / 6.0f, 4 / 6.0f, 1 / 6.0f, 0}},
        {"b-spline second derivative", bspline, 2, 0.0, {1, -2, 1, 0}},
        {"linear a third along", linear, 0, 1 / 3.0, {2 / 3.0f, 1 / 3.0f, 0, 0}},
        {"linear first derivative", linear, 1, 0.7, {-1, 1, 0, 0}},
        {"linear second derivative is zero", linear, 2, 0.7, {0, 0, 0, 0}},
        {"orders above 2 are zero", hermite, 3, 0.5, {0, 0, 0, 0}},
        {"negative orders are zero", bezier, -1, 0.5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectWeights(c.basis->GetWeights(c.order, c.t), c.expected);
    }
}

TEST(SplineInterpolatorTest, WrapsOrClampsNodeIndices) {
    // A closed loop takes index plus offset modulo the count and keeps it non-negative: 3 + 2 = 5
    // gives 1 for four nodes, and -7 gives 2 for three. An open spline clamps the sum to 0 and
    // count - 1, so 5 gives 3.
    struct Case {
        const char* name;
        bool closed;
        int count, index, offset;
        int expected;
    };
    const Case cases[] = {
        {"closed wraps back from the start", true, 4, 0, -1, 3},
        {"open repeats the first node", false, 4, 0, -1, 0},
        {"closed wraps past the end", true, 4, 3, 2, 1},
        {"open repeats the last node", false, 4, 3, 2, 3},
        {"inside stays", false, 4, 1, 1, 2},
        {"closed wraps far negative", true, 3, 0, -7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplineInterpolator::WrapIndex(c.closed, c.count, c.index, c.offset), c.expected);
    }
}

TEST(SplineInterpolatorTest, FetchesTheFourValuesAroundASegment) {
    const std::vector<float> three{10, 11, 12};
    const std::vector<float> seven{0, 1, 2, 3, 4, 5, 6};
    HermiteSplineInterpolator hermite;
    BezierSplineInterpolator bezier;
    // The closing segment of a closed loop of three runs from node 2 to node
    // 0 and sees node 1 both before its start and after its end.
    EXPECT_EQ(hermite.GetFourFloats(three, true, 2), (std::array<float, 4>{12, 10, 11, 11}));
    // The order is start, end, before the start, after the end. At the open start no node comes
    // before, so the first value, 10, is repeated.
    EXPECT_EQ(hermite.GetFourFloats(three, false, 0), (std::array<float, 4>{10, 11, 10, 12}));
    // Bezier takes four nodes in a row from the given node index. Node 3 ends the first segment
    // and starts the second.
    EXPECT_EQ(bezier.GetFourFloats(seven, false, 3), (std::array<float, 4>{3, 4, 5, 6}));
}

TEST(SplineInterpolatorTest, RefusesBasesOfTheWrongSize) {
    LinearSplineInterpolator linear;
    const auto before = linear.BasisMatrix();
    const std::vector<double> fifteen(15, 1.0);
    EXPECT_THROW(linear.set_BasisMatrix(fifteen), std::invalid_argument);
    EXPECT_EQ(linear.BasisMatrix(), before) << "unchanged";
    const std::vector<int> three{0, 1, 2};
    EXPECT_THROW(linear.set_NodeOffsets(three), std::invalid_argument);
    EXPECT_EQ(linear.NodeOffsets(), (std::array<int, 4>{0, 1, 0, 0}));
    // Both arguments have the wrong size, so finding 16 in the message tells which check comes
    // first. EXPECT_THROW alone would not give access to the message.
    try {
        SplineInterpolator bad(fifteen, three);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("16"), std::string::npos) << "the matrix is checked first: " << e.what();
    }
}

TEST(SplineInterpolatorTest, BasisAsEngineMatrixKeepsWeightsInColumns) {
    BezierSplineInterpolator bezier;
    const Matrix4x4 m = bezier.BasisAsMatrix4x4();
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m[k], float(bezier.BasisMatrix()[size_t(k)])) << k;
    // Weight 1 is 3t(1 - t)^2 = 3t^3 - 6t^2 + 3t, so row 0 holds the t^3 coefficients.
    EXPECT_EQ(m(0, 1), 3.0f) << "column 1 is weight 1: its t^3 coefficient";
    SplineInterpolator custom;
    custom.set_BasisAsMatrix4x4(m);
    // Exact equality holds although the values pass through float, because the Bezier coefficients
    // are small whole numbers.
    EXPECT_EQ(custom.BasisMatrix(), bezier.BasisMatrix());
}

TEST(SplineInterpolatorTest, BlendsOppositeSignedRotationsWithoutASpin) {
    LinearSplineInterpolator linear;
    const Quaternion q = Quaternion::Euler(10, 70, 20);
    // q and -q are the same rotation. Blended half and half without a sign change they would
    // cancel to zero. The dot product of +1 also asks for the sign of the first value.
    const Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    const std::vector<Quaternion> list{q, minusQ, q, minusQ};
    const Quaternion halfway = linear.InterpolateRotation(0.5, 0, false, list, 0);
    EXPECT_NEAR(Quaternion::Dot(halfway, q), 1.0f, 1e-5f);
}

TEST(SplineInterpolatorTest, HermiteListsUseHalfTheNeighbourDifference) {
    HermiteSplineInterpolator hermite;
    const std::vector<Vector3> points{{0, 0, 0}, {2, 0, 0}, {4, 2, 0}};
    ExpectNear(hermite.InterpolateVector(0.0, 1, false, points, 0), points[1], 1e-6f);
    // Half of (4, 2, 0) - (0, 0, 0) gives the tangent (2, 1, 0) at the middle point.
    ExpectNear(hermite.InterpolateVector(0.0, 1, false, points, 1), (points[2] - points[0]) * 0.5f, 1e-6f);
    const std::vector<float> values{0, 1, 5};
    EXPECT_NEAR(hermite.InterpolateValue(1.0, 1, false, values, 0), 5.0f, 1e-6f);
    // No value follows the last one, so it serves as its own neighbour: (5 - 1) * 0.5 = 2.
    EXPECT_NEAR(hermite.InterpolateValue(1.0, 1, false, values, 1), (5.0f - 1.0f) * 0.5f, 1e-6f);
}

class SplineInterpolatorNodes : public testing_support::WorldTest {};

TEST_F(SplineInterpolatorNodes, HermiteNodeRotationsStartAndEndAtTheirNodes) {
    Spline* spline = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    const Quaternion rotations[] = {Quaternion::Euler(0, 0, 0), Quaternion::Euler(0, 80, 0),
                                    Quaternion::Euler(40, 80, 0), Quaternion::Euler(40, 80, 60)};
    // Turns of tens of degrees between neighbours make a wrong node index stand out against the
    // tolerance of 0.1 degrees.
    for (int i = 0; i < 4; ++i) Node(spline, i)->set_Rotation(rotations[i]);
    HermiteSplineInterpolator hermite;
    EXPECT_LT(
        Quaternion::Angle(hermite.InterpolateNodeRotation(0.0, *spline, 1, false, spline->liveNodes, 0), rotations[1]),
        0.1f);
    EXPECT_LT(
        Quaternion::Angle(hermite.InterpolateNodeRotation(1.0, *spline, 1, false, spline->liveNodes, 0), rotations[2]),
        0.1f);
}

TEST_F(SplineInterpolatorNodes, HermiteCustomValuesUseTension) {
    Spline* spline = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    Node(spline, 0)->customValue = 0.0f;
    Node(spline, 1)->customValue = 4.0f;
    Node(spline, 2)->customValue = 6.0f;
    spline->tension = 0.25f;
    HermiteSplineInterpolator hermite;
    // Open start: the node before the first is the first itself.
    EXPECT_NEAR(hermite.InterpolateCustomValue(0.0, *spline, 0, false, spline->liveNodes, 1), (4.0f - 0.0f) * 0.25f,
                1e-6f);
    // The node's tension replaces the spline's: 4 * 2 = 8, where a product of both tensions would
    // give 2.
    spline->useNodeTension = true;
    Node(spline, 0)->tension = 2.0f;
    EXPECT_NEAR(hermite.InterpolateCustomValue(0.0, *spline, 0, false, spline->liveNodes, 1), 8.0f, 1e-6f);
}

TEST_F(SplineInterpolatorNodes, ADestroyedNodeIsAClearError) {
    Spline* spline = MakeSpline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Nothing rebuilds the spline in between, so the evaluation itself comes upon the destroyed
    // node.
    Object::DestroyImmediate(Node(spline, 1)->gameObject());
    EXPECT_THROW(spline->GetPositionOnSpline(0.5f), NullReferenceError);
}

}  // namespace
