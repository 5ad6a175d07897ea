/*
 * Checks how a stretch of a spline is chosen and then cut into columns for mesh copies. Find turns
 * a mode, a custom range and a segment index into start and end parameters; Columns fills a list
 * of boundaries over such a range and returns the number of gaps between them. Index, length and
 * cached count go in by reference, so the tests also check what is written back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/splines/Spline.h"
#include "game/splines/SplineMeshRange.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using game::Spline;
using game::SplineMeshRange;
using splines_test::MakeSpline;
using splines_test::PointsAlongX;

namespace {

class SplineMeshRangeTest : public testing_support::WorldTest {};

TEST_F(SplineMeshRangeTest, RangeModesPickTheirPartOfTheSpline) {
    Spline* spline = MakeSpline(PointsAlongX(5));  // four segments of a quarter each
    struct Case {
        const char* name;
        int mode;
        int index, storedIndex;
        float start, end;
    };
    const Case cases[] = {
        {"whole spline", 0, 7, 7, 0.0f, 1.0f},
        {"an unknown mode acts as the whole spline", 5, 7, 7, 0.0f, 1.0f},
        {"one segment", 1, 2, 2, 0.5f, 0.75f},
        {"a negative segment is the first", 1, -1, 0, 0.0f, 0.25f},
        {"a segment past the end is the last", 1, 9, 3, 0.75f, 1.0f},
        {"custom range", 2, 7, 7, 0.2f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Find writes the clamped index back, so each case works on its own copy: in one-segment
        // mode 9 becomes 3, the last of four, and gives 0.75 to 1. The other modes leave 7 alone
        // although no such segment exists.
        int index = c.index;
        SplineMeshRange range;
        ASSERT_TRUE(SplineMeshRange::Find(*spline, c.mode, 0.2f, 0.6f, index, range));
        EXPECT_EQ(index, c.storedIndex);
        EXPECT_NEAR(range.start, c.start, 1e-4f);
        EXPECT_NEAR(range.end, c.end, 1e-4f);
    }
}

TEST_F(SplineMeshRangeTest, ASplineWithoutSegmentsHasNoOneSegmentRange) {
    // A single node spans no segment, so an index has nothing to clamp to. Find reports that by
    // returning false, and Columns returns 0.
    Spline* spline = MakeSpline({{0, 0, 0}});
    int index = 0;
    SplineMeshRange range;
    EXPECT_FALSE(SplineMeshRange::Find(*spline, SplineMeshRange::kOneSegment, 0, 1, index, range));
    std::vector<float> boundaries;
    float length = 1.0f;
    int cached = -1;
    spline->interpolationMode = Spline::InterpolationMode::Linear;
    EXPECT_EQ(SplineMeshRange::Columns(*spline, {0, 1}, 5, false, length, cached, boundaries), 0);
}

TEST_F(SplineMeshRangeTest, LinearSplinesFollowTheirOwnSegments) {
    Spline* spline = MakeSpline(PointsAlongX(4), Spline::InterpolationMode::Linear);
    struct Case {
        const char* name;
        SplineMeshRange range;
        std::vector<float> boundaries;
    };
    const Case cases[] = {
        {"whole spline", {0.0f, 1.0f}, {0.0f, 1.0f / 3, 2.0f / 3, 1.0f}},
        {"from inside the second segment", {0.5f, 1.0f}, {0.5f, 2.0f / 3, 1.0f}},
        {"inside one segment", {0.4f, 0.5f}, {0.4f, 0.5f}},
        {"from a node", {1.0f / 3, 1.0f}, {1.0f / 3, 2.0f / 3, 1.0f}},
        {"past the end stops at the last segment", {0.9f, 1.5f}, {0.9f, 1.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> boundaries;
        float length = 1.0f;
        int cached = -1;
        // The 50 asked for has no effect on a linear spline: inner boundaries come from the nodes,
        // here at 1/3 and 2/3. A range from 0.5 to 1 becomes 0.5, 2/3, 1, which is two columns.
        const int count = SplineMeshRange::Columns(*spline, c.range, 50, false, length, cached, boundaries);
        EXPECT_EQ(count, int(c.boundaries.size()) - 1);
        ASSERT_EQ(boundaries.size(), c.boundaries.size());
        for (size_t i = 0; i < boundaries.size(); ++i) EXPECT_NEAR(boundaries[i], c.boundaries[i], 1e-5f) << i;
    }
}

TEST_F(SplineMeshRangeTest, CurvedSplinesTakeEqualStepsByCountOrLength) {
    Spline* spline = MakeSpline(PointsAlongX(5));  // 4 long
    struct Case {
        const char* name;
        int segmentCount;
        bool useLength;
        float length;
        int cached;
        int expected;
        float storedLength;
        int storedCached;
    };
    // Length mode divides 4 units by the segment length: 0.5 gives 8, while 0.01 is first raised
    // to 0.1 and gives 40. A positive cached count wins over the division; 0 and -1 ask for a new
    // one.
    const Case cases[] = {
        {"by count", 4, false, 1.0f, -1, 4, 1.0f, -1},
        {"no columns", 0, false, 1.0f, -1, 0, 1.0f, -1},
        {"by length", 50, true, 0.5f, -1, 8, 0.5f, 8},
        {"a length below the minimum", 50, true, 0.01f, 0, 40, 0.1f, 40},
        {"a kept count", 50, true, 0.5f, 3, 3, 0.5f, 3},
        {"at least one column", 50, true, 100.0f, -1, 1, 100.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> boundaries;
        float length = c.length;
        int cached = c.cached;
        const int count =
            SplineMeshRange::Columns(*spline, {0.0f, 1.0f}, c.segmentCount, c.useLength, length, cached, boundaries);
        EXPECT_EQ(count, c.expected);
        EXPECT_FLOAT_EQ(length, c.storedLength);
        EXPECT_EQ(cached, c.storedCached);
        if (count == 0) continue;
        ASSERT_EQ(boundaries.size(), size_t(count) + 1);
        // The ends must match exactly, without the rounding error that summed steps could leave.
        EXPECT_EQ(boundaries.front(), 0.0f);
        EXPECT_EQ(boundaries.back(), 1.0f);
        EXPECT_NEAR(boundaries[1], 1.0f / float(count), 1e-6f);
    }
}

TEST_F(SplineMeshRangeTest, ACountDerivedFromNoNumberIsOneColumn) {
    Spline* spline = MakeSpline(PointsAlongX(5));
    std::vector<float> boundaries;
    float length = 0.5f;
    int cached = -1;
    // A NaN end makes the derived count NaN too, and converting NaN to an int is undefined in C++,
    // so one column is the required fallback.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(SplineMeshRange::Columns(*spline, {0.0f, nan}, 50, true, length, cached, boundaries), 1);
    EXPECT_EQ(cached, 1);
}

}  // namespace
