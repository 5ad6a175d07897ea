/*
 * Pins down how a node list becomes a path: which curve is chosen, how its length is measured, and
 * what closing, reversing, drawing and loading from a file do to it. Tests that ask for points
 * along the length close the path first where needed and then call BuildPath. Two lookups are
 * compared with known places: GetPointOnPath takes a fraction of the length, GetPoint the curve's
 * own parameter. Paths without length and unusable files have tests of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/tween/TweenPath.h"
#include "support/TempContent.h"

namespace game {
namespace {

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two legs of length 1 and 3, so the path is 4 long and its legs are too unequal for a node-based
// fraction to pass as an arc-length one.
std::vector<Vector3> Corner() { return {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}; }

TEST(TweenPath, SolverIsChosenByNodeCount) {
    struct Case {
        size_t nodes;
        bool forceStraight;
        PathCurveKind kind;
    };
    const std::vector<Case> cases = {
        {2, false, PathCurveKind::Straight},    {3, false, PathCurveKind::QuadraticBezier},
        {4, false, PathCurveKind::CubicBezier}, {5, false, PathCurveKind::CatmullRom},
        {1, false, PathCurveKind::CatmullRom},  {4, true, PathCurveKind::Straight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nodes) + (c.forceStraight ? " forced straight" : ""));
        // The nodes are all alike, so the count and the flag alone decide the kind.
        std::vector<Vector3> nodes(c.nodes);
        EXPECT_EQ(TweenPath(nodes, c.forceStraight).curveKind(), c.kind);
    }
}

TEST(TweenPath, StraightPathIsMeasuredByArcLength) {
    TweenPath path(Corner(), true);
    path.BuildPath();
    EXPECT_FLOAT_EQ(path.curve().totalLength(), 4.0f);
    // Half of 4 is 2: the first leg uses up 1 and the rest goes 1 up the second. Counting by nodes
    // would give the corner (1, 0, 0) instead.
    ExpectNear(path.GetPointOnPath(0.5f), {1, 1, 0});
    ExpectNear(path.GetPointOnPath(0.125f), {0.5f, 0, 0});
    ExpectNear(path.GetPointOnPath(1.0f), {1, 3, 0});
    // Building again must start the length afresh; adding to the old total would give 8.
    path.BuildPath();
    EXPECT_FLOAT_EQ(path.curve().totalLength(), 4.0f);
}

TEST(TweenPath, FractionsOutsideTheRangeWrapOnceWhenClosed) {
    TweenPath open(Corner(), true);
    open.BuildPath();
    ExpectNear(open.GetPointOnPath(1.2f), {1, 3, 0});
    ExpectNear(open.GetPointOnPath(-0.5f), {0, 0, 0});

    TweenPath closed(Corner(), true);
    closed.ClosePath();
    closed.BuildPath();
    EXPECT_EQ(closed.Nodes().size(), 4u);
    ExpectNear(closed.GetPointOnPath(1.2f), closed.GetPointOnPath(0.2f));
    ExpectNear(closed.GetPointOnPath(-0.25f), closed.GetPointOnPath(0.75f));
    // Wrapped once, then clamped.
    ExpectNear(closed.GetPointOnPath(2.5f), closed.GetPointOnPath(1.0f));
}

TEST(TweenPath, ClosingAStraightPathThatEndsWhereItStarts) {
    TweenPath path(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, true);
    path.ClosePath();
    path.ClosePath();
    EXPECT_TRUE(path.isClosed());
    // The last node already equals the first, so neither call adds one.
    EXPECT_EQ(path.Nodes().size(), 3u);
}

TEST(TweenPath, ReversingIsRememberedAndRestored) {
    TweenPath path(Corner(), true);
    path.ReverseNodes();
    // The second call must change nothing: if it turned the list back, the last node would be (1,
    // 3, 0) again.
    path.ReverseNodes();
    EXPECT_TRUE(path.isReversed());
    EXPECT_EQ(path.LastNode(), Vector3(0, 0, 0));
    path.RestoreNodeOrder();
    EXPECT_EQ(path.Nodes(), Corner());
    EXPECT_EQ(path.LastNode(), Vector3(1, 3, 0));
}

// Ten equal steps of the arc-length fraction should be steps of (nearly)
// equal length along the curve.
void ExpectEvenSpeed(TweenPath& path, const Vector3& start, const Vector3& end) {
    path.BuildPath();
    ExpectNear(path.GetPointOnPath(0.0f), start);
    ExpectNear(path.GetPointOnPath(1.0f), end);
    std::vector<float> steps;
    Vector3 previous = path.GetPointOnPath(0.0f);
    for (int i = 1; i <= 10; ++i) {
        Vector3 p = path.GetPointOnPath(float(i) / 10.0f);
        steps.push_back(Vector3::Distance(previous, p));
        previous = p;
    }
    float total = path.curve().totalLength();
    // The distances are chords, slightly shorter than the arcs they span, hence a tolerance of
    // half a percent of the whole length.
    for (float s : steps) EXPECT_NEAR(s, total / 10.0f, total * 0.005f);
}

TEST(TweenPath, CurvedPathsMoveAtEvenSpeed) {
    {
        SCOPED_TRACE("quadratic Bezier");
        TweenPath path(std::vector<Vector3>{{0, 0, 0}, {4, 6, 0}, {8, 0, 0}});
        ExpectEvenSpeed(path, {0, 0, 0}, {8, 0, 0});
    }
    {
        SCOPED_TRACE("cubic Bezier");
        TweenPath path(std::vector<Vector3>{{0, 0, 0}, {0, 5, 0}, {6, 5, 0}, {6, 0, 0}});
        ExpectEvenSpeed(path, {0, 0, 0}, {6, 0, 0});
    }
    {
        SCOPED_TRACE("Catmull-Rom through its inner nodes");
        TweenPath path(std::vector<Vector3>{{-2, 0, 0}, {0, 0, 0}, {3, 1, 0}, {6, 0, 0}, {9, 1, 0}, {11, 1, 0}});
        ExpectEvenSpeed(path, {0, 0, 0}, {9, 1, 0});
        // Six nodes give three segments between the inner four, the outer two only shaping the
        // ends, so parameter 1/3 falls on the third node.
        ExpectNear(path.GetPoint(1.0f / 3.0f), {3, 1, 0});
    }
}

TEST(TweenPath, ClosedCatmullRomPassesItsFirstNodeAtBothEnds) {
    TweenPath path(std::vector<Vector3>{{9, 9, 0}, {0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {9, 9, 0}});
    path.ClosePath();
    // Closing replaces the outer (9, 9, 0) nodes: the front becomes the last inner node, and the
    // first two inner nodes follow at the end. That gives 4 + 1 + 2 = 7 nodes and a matching
    // direction where the loop meets.
    ASSERT_EQ(path.Nodes().size(), 7u);
    ExpectNear(path.GetPoint(0.0f), {0, 0, 0});
    ExpectNear(path.GetPoint(1.0f), {0, 0, 0});
    ExpectNear(path.Nodes().front(), {0, 4, 0});
    ExpectNear(path.Nodes().back(), {4, 0, 0});
}

TEST(TweenPath, PathsWithoutLengthGiveNodesNotNaN) {
    struct Case {
        const char* name;
        std::vector<Vector3> nodes;
        bool forceStraight;
        Vector3 atHalf;
    };
    const std::vector<Case> cases = {
        {"straight, all one point", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, true, {1, 2, 3}},
        {"straight, repeated first node", {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}, true, {1, 0, 0}},
        {"straight, repeated middle node", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true, {1, 0, 0}},
        {"two equal nodes", {{5, 0, 0}, {5, 0, 0}}, false, {5, 0, 0}},
        {"quadratic, all one point", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, false, {1, 1, 1}},
        {"Catmull-Rom, all one point", {{2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}}, false, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenPath path(c.nodes, c.forceStraight);
        path.BuildPath();
        // Segments of zero length invite a division by zero, which would reach the caller as NaN.
        for (float f : {0.0f, 0.25f, 0.5f, 1.0f}) EXPECT_TRUE(IsFinite(path.GetPointOnPath(f))) << "at " << f;
        ExpectNear(path.GetPointOnPath(0.5f), c.atHalf);
    }
}

TEST(TweenPath, CatmullRomNeedsFourNodes) {
    TweenPath path(std::vector<Vector3>{{0, 0, 0}});
    // One node still selects Catmull-Rom, and construction succeeds; building is the step that
    // throws.
    EXPECT_THROW(path.BuildPath(), std::out_of_range);
}

TEST(TweenPath, QuadraticBezierArcLengthInClosedForm) {
    // Evenly spaced nodes in line make the quadratic term p0 - 2 p1 + p2 vanish, a case in which a
    // closed form that divides by it breaks down.
    EXPECT_FLOAT_EQ(QuadraticBezierPathCurve::ArcLength({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), 2.0f);
    const Vector3 p0(0, 0, 0), p1(1, 2, 0), p2(3, 0, 1);
    QuadraticBezierPathCurve curve({p0, p1, p2});
    // A double, because 20000 tiny float steps would otherwise pile up rounding error.
    double sampled = 0;
    Vector3 previous = p0;
    for (int i = 1; i <= 20000; ++i) {
        Vector3 p = curve.GetPoint(float(i) / 20000.0f);
        sampled += Vector3::Distance(previous, p);
        previous = p;
    }
    EXPECT_NEAR(QuadraticBezierPathCurve::ArcLength(p0, p1, p2), float(sampled), 1e-3f);
    // In line but turning back on itself.
    // x(t) = 8t - 7t^2 turns at 16/7 and comes back to 1.
    EXPECT_NEAR(QuadraticBezierPathCurve::ArcLength({0, 0, 0}, {4, 0, 0}, {1, 0, 0}), 25.0f / 7.0f, 1e-3f);
}

// Stores each line with the colour in force when it was drawn, so the order of colours can be
// checked afterwards.
class RecordingCanvas : public PathGizmoCanvas {
public:
    Color color() const override { return color_; }
    void set_color(const Color& value) override { color_ = value; }
    void DrawLine(const Vector3& from, const Vector3& to) override { lines.push_back({from, to, color_}); }

    struct Line {
        Vector3 from, to;
        Color color;
    };
    std::vector<Line> lines;

private:
    Color color_ = Color::green();
};

TEST(TweenPath, DrawsHandlesThenTheCurveInTheCallersColour) {
    TweenPath path(std::vector<Vector3>{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    RecordingCanvas canvas;
    path.DrawGizmos(2.0f, canvas);
    ASSERT_EQ(canvas.lines.size(), 2u + 6u);
    EXPECT_EQ(canvas.lines[0].color, Color::red());
    EXPECT_EQ(canvas.lines[2].color, Color::green());
    ExpectNear(canvas.lines.back().to, {2, 0, 0});
    EXPECT_EQ(canvas.color(), Color::green());
}

std::string NodeBytes(const std::vector<Vector3>& nodes) {
    std::string bytes;
    for (const Vector3& n : nodes) {
        for (float f : {n.x, n.y, n.z}) {
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            // Low byte first whatever the machine's own order, so 1.0f becomes 00 00 80 3f.
            for (int i = 0; i < 4; ++i) bytes.push_back(char((bits >> (8 * i)) & 0xff));
        }
    }
    return bytes;
}

TEST(TweenPath, NodeFilesAreTwelveBytesANode) {
    testing_support::TempContent content;
    const std::vector<Vector3> three = {{0, 0, 0}, {1, 2, 3}, {-4, 5.5f, 6}};
    const std::vector<Vector3> four = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    content.Write("StreamingAssets/three.nodes", NodeBytes(three));
    content.Write("StreamingAssets/four.nodes", NodeBytes(four));
    // Three nodes are 36 bytes; four more make 40, which is not a multiple of 12.
    content.Write("StreamingAssets/broken.nodes", NodeBytes(three) + std::string(4, '\0'));

    // The extension is added when the name lacks it; the four-node file is asked for by its full
    // name.
    TweenPath fromThree(std::string("three"));
    EXPECT_EQ(fromThree.Nodes(), three);
    EXPECT_EQ(fromThree.curveKind(), PathCurveKind::QuadraticBezier);
    TweenPath fromFour(std::string("four.nodes"));
    EXPECT_EQ(fromFour.curveKind(), PathCurveKind::CubicBezier);

    try {
        TweenPath broken(std::string("broken"));
        ADD_FAILURE() << "a 40-byte node file was read";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("broken.nodes: 40 bytes"), std::string::npos) << e.what();
    }
    EXPECT_THROW(TweenPath(std::string("missing")), std::runtime_error);
}

TEST(TweenPath, NodeFileNamesStayInsideTheNodeFolder) {
    for (const char* name : {"../secret", "sub/path", "sub\\path", "/etc/passwd", "C:path", "..", ""}) {
        SCOPED_TRACE(name);
        // Names with a separator, a drive colon or a parent step are refused for the name itself:
        // a merely absent file gives std::runtime_error, as in the test above.
        EXPECT_THROW(TweenPath::LoadNodeFile(name), std::invalid_argument);
    }
}

}  // namespace
}  // namespace game
