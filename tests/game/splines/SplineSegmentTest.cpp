/*
 * Checks a segment as a view of one stretch of a spline between two nodes: converting parameters,
 * clamping, containment and length. The segment holds its spline and nodes and reads the extent
 * from them at each question, so a rebuild shows through a segment made earlier and a destroyed
 * start node fails on use. Linear splines with whole-number lengths keep the expected fractions
 * easy to work out.
 */
#include <gtest/gtest.h>

#include "game/framework/Exceptions.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineSegment.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

class SplineSegmentTest : public testing_support::WorldTest {
protected:
    // Linear nodes at x 0, 4, 6 and 10: the middle segment starts at 0.4 and
    // is 0.2 long.
    Spline* MakeSpline() {
        // This member hides the helper of the same name, so the call must name the namespace.
        return splines_test::MakeSpline({{0, 0, 0}, {4, 0, 0}, {6, 0, 0}, {10, 0, 0}},
                                        Spline::InterpolationMode::Linear);
    }
};

TEST_F(SplineSegmentTest, ConvertsBetweenSplineAndSegmentParameters) {
    Spline* spline = MakeSpline();
    const SplineSegment middle(spline, Node(spline, 1), Node(spline, 2));
    EXPECT_NEAR(middle.Length(), 0.2f, 1e-6f);
    EXPECT_NEAR(middle.WorldLength(), 2.0f, 1e-5f);
    struct Case {
        const char* name;
        float p;
        float segmentParameter;
        float clamped;
    };
    // The segment covers 0.4 to 0.6. Inside it, 0.5 maps to (0.5 - 0.4) / 0.2 = 0.5; outside, the
    // segment parameter stops at 0 or 1 and the clamped one at the nearer end.
    const Case cases[] = {
        {"before the segment", 0.3f, 0.0f, 0.4f},
        {"inside", 0.5f, 0.5f, 0.5f},
        {"after the segment", 0.7f, 1.0f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(middle.ToSegmentParameter(c.p), c.segmentParameter, 1e-5f);
        EXPECT_NEAR(middle.ClampParameter(c.p), c.clamped, 1e-6f);
    }
    EXPECT_NEAR(middle.ToSplineParameter(0.5f), 0.5f, 1e-6f);
}

TEST_F(SplineSegmentTest, ContainsItsEndsWithinRounding) {
    Spline* spline = MakeSpline();
    const SplineSegment first(spline, Node(spline, 0), Node(spline, 1));
    const SplineSegment middle(spline, Node(spline, 1), Node(spline, 2));
    // Taken from the node's record and not written as 0.4, so the test uses the very float on
    // which the two segments meet.
    const float node = Node(spline, 1)->parameterTable().GetOrCreate(spline).position();
    struct Case {
        const char* name;
        float p;
        bool inFirst;
        bool inMiddle;
    };
    // Floats near 0.4 are about 3e-8 apart, so adding 1e-7 does give a larger number, and the
    // first segment must still accept it.
    const Case cases[] = {
        {"the shared node is in both", node, true, true},
        {"a rounding above the first's end", node + 1e-7f, true, true},
        {"inside the middle only", 0.5f, false, true},
        {"past both", 0.9f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(first.Contains(c.p), c.inFirst);
        EXPECT_EQ(middle.Contains(c.p), c.inMiddle);
    }
}

TEST_F(SplineSegmentTest, ReadsItsExtentLive) {
    Spline* spline = MakeSpline();
    const SplineSegment middle(spline, Node(spline, 1), Node(spline, 2));
    // The nodes now stand at 0, 4, 8 and 10. The total stays 10 and the middle segment grows from
    // 2 to 4 units, hence 0.4.
    Node(spline, 2)->transform()->set_position({8, 0, 0});
    spline->UpdateSpline();
    EXPECT_NEAR(middle.Length(), 0.4f, 1e-6f) << "the rebuild's extent, not the one when it was made";
}

TEST_F(SplineSegmentTest, ASegmentOfNoLengthAnswersItsStart) {
    Spline* spline =
        splines_test::MakeSpline({{0, 0, 0}, {4, 0, 0}, {4, 0, 0}, {10, 0, 0}}, Spline::InterpolationMode::Linear);
    // Nodes 1 and 2 share x = 4. A conversion divides by the segment's length, which is 0 here, so
    // it must answer 0 and not NaN.
    const SplineSegment empty(spline, Node(spline, 1), Node(spline, 2));
    EXPECT_EQ(empty.Length(), 0.0f);
    const float start = Node(spline, 1)->parameterTable().GetOrCreate(spline).position();
    EXPECT_EQ(empty.ToSegmentParameter(start), 0.0f);
    EXPECT_TRUE(empty.Contains(start));
}

TEST_F(SplineSegmentTest, NeedsASplineAndAStartNode) {
    Spline* spline = MakeSpline();
    EXPECT_THROW(SplineSegment(nullptr, Node(spline, 0), Node(spline, 1)), ArgumentNullError);
    const SplineSegment first(spline, Node(spline, 0), Node(spline, 1));
    // A missing spline is refused on construction, but a start node can vanish later. The segment
    // was made while the node lived, so the failure comes when Length reads it.
    Object::DestroyImmediate(Node(spline, 0)->gameObject());
    EXPECT_THROW(first.Length(), NullReferenceError);
}

}  // namespace
