/*
 * Builds splines from short point lists and checks how they behave from node list to answer. A
 * rebuild picks the usable nodes, measures arc length into a table and writes each node's place;
 * queries then turn a parameter from 0 to 1 into a segment and a local parameter and evaluate the
 * basis there. Settings and node moves may come after a build, so tests call UpdateSpline, step a
 * world or query at once, depending on which path they check. Closest-point searches are compared
 * with a plain scan, and the shape stamp with the changes that should renew it. Frame tests use
 * scripts that run before and after the spline components.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneFile.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineEvents.h"
#include "game/splines/SplineNode.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

using Mode = Spline::InterpolationMode;

// Runs a script in the frame's update, before every spline component.
class SplineEarlyScript : public MonoBehaviour {
    ENGINE_OBJECT(SplineEarlyScript, MonoBehaviour)
public:
    // May stay empty; Update then does nothing, so a script can be added before its action is
    // known.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// Runs a script in the frame's update, after every spline component.
class SplineLateScript : public MonoBehaviour {
    ENGINE_OBJECT(SplineLateScript, MonoBehaviour)
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// Reads its spline when it starts, as the path network's components do.
class SplineStartProbe : public MonoBehaviour {
    ENGINE_OBJECT(SplineStartProbe, MonoBehaviour)
public:
    Ref<Spline> spline;
    // No spline has a negative length, so -1 left here tells that Start did not run.
    float lengthAtStart = -1.0f;
    Vector3 middleAtStart{};
    void Start() override {
        lengthAtStart = spline->Length();
        middleAtStart = spline->GetPositionOnSpline(0.5f);
    }
};

// Lower orders run earlier. The spline components have to lie between -100 and 100 for the two
// scripts to enclose them, which the tests of rebuilds within a frame depend on.
ENGINE_REGISTER(SplineEarlyScript) { type.ExecutionOrder(-100); }
ENGINE_REGISTER(SplineLateScript) { type.ExecutionOrder(100); }
// Registers the reference under the name by which the scene file at the end of these tests sets
// it.
ENGINE_REGISTER(SplineStartProbe) { type.Field("spline", &SplineStartProbe::spline); }

class SplineTest : public testing_support::WorldTest {};

TEST_F(SplineTest, UsesWholeSegmentsOfItsBasis) {
    struct Case {
        const char* name;
        Mode mode;
        bool closed;
        int authored;
        int live;
        int nodeCount;
        int segments;
    };
    // An open Bezier spline shares knots between segments and so uses 3n + 1 nodes: 9 authored
    // nodes give 7 live ones and 2 segments, and the last two wait unused. A closed loop keeps its
    // live nodes but counts the first one again, so 3 nodes count as 4 and give 3 segments.
    const Case cases[] = {
        {"hermite of 2", Mode::Hermite, false, 2, 2, 2, 1},
        {"hermite of 1 is empty", Mode::Hermite, false, 1, 0, 0, 0},
        {"closed hermite of 3 repeats its first node", Mode::Hermite, true, 3, 3, 4, 3},
        {"bezier of 3 is empty", Mode::Bezier, false, 3, 0, 0, 0},
        {"bezier of 4", Mode::Bezier, false, 4, 4, 4, 1},
        {"bezier of 5 uses 4", Mode::Bezier, false, 5, 4, 4, 1},
        {"bezier of 6 uses 4", Mode::Bezier, false, 6, 4, 4, 1},
        {"bezier of 7", Mode::Bezier, false, 7, 7, 7, 2},
        {"bezier of 8 uses 7", Mode::Bezier, false, 8, 7, 7, 2},
        {"bezier of 9 uses 7", Mode::Bezier, false, 9, 7, 7, 2},
        {"bezier of 10", Mode::Bezier, false, 10, 10, 10, 3},
        {"closed has no effect on bezier", Mode::Bezier, true, 7, 7, 7, 2},
        {"b-spline of 4", Mode::BSpline, false, 4, 4, 4, 3},
        {"closed linear of 3", Mode::Linear, true, 3, 3, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline* spline = MakeSpline(PointsAlongX(c.authored), c.mode, c.closed);
        EXPECT_EQ(int(spline->liveNodes.size()), c.live);
        EXPECT_EQ(spline->NodeCount(), c.nodeCount);
        EXPECT_EQ(spline->SegmentCount(), c.segments);
        EXPECT_EQ(int(spline->Segments().size()), c.segments);
        // Too few nodes leave a spline without segments. Every query must then give its neutral
        // value instead of reading a node that is not there.
        if (c.live == 0) {
            EXPECT_FALSE(spline->HasNodes());
            EXPECT_EQ(spline->GetPositionOnSpline(0.5f), Vector3::zero());
            EXPECT_EQ(spline->GetTangentToSpline(0.5f), Vector3::zero());
            EXPECT_EQ(spline->GetNormalToSpline(0.5f), Vector3::zero());
            EXPECT_EQ(spline->GetOrientationOnSpline(0.5f), Quaternion::identity());
            EXPECT_EQ(spline->GetCustomValueOnSpline(0.5f), 0.0f);
        }
    }
}

TEST_F(SplineTest, MapsArcLengthParametersToSegments) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        Mode mode;
        bool closed;
        double p;
        int index;
        double t;
    };
    // Linear nodes at x 0, 1 and 4: the first segment is a quarter of the length.
    const std::vector<Vector3> uneven{{0, 0, 0}, {1, 0, 0}, {4, 0, 0}};
    // The curve is 4 long, so 0.625 is at distance 2.5, which is 1.5 into the 3-long second
    // segment: index 1, local 0.5. The index is that of the start node, hence 3 for the second
    // Bezier segment of 7 nodes and 2 for the closing segment of a loop of 3.
    const Case cases[] = {
        {"below 0 is the start", uneven, Mode::Linear, false, -0.5, 0, 0.0},
        {"0 is the start", uneven, Mode::Linear, false, 0.0, 0, 0.0},
        {"halfway along the short segment", uneven, Mode::Linear, false, 0.125, 0, 0.5},
        {"halfway along the long segment", uneven, Mode::Linear, false, 0.625, 1, 0.5},
        {"1 is local 1 of the last segment", uneven, Mode::Linear, false, 1.0, 1, 1.0},
        {"above 1 is the end", uneven, Mode::Linear, false, 1.5, 1, 1.0},
        {"bezier end starts four nodes from the end", PointsAlongX(7), Mode::Bezier, false, 1.5, 3, 1.0},
        {"bezier at 1", PointsAlongX(7), Mode::Bezier, false, 1.0, 3, 1.0},
        {"closed loop end", PointsAlongX(3), Mode::Hermite, true, 1.5, 2, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline* spline = MakeSpline(c.points, c.mode, c.closed);
        const SegmentParameter sp = spline->ToSegmentParameter(c.p);
        EXPECT_EQ(sp.index, c.index);
        // The local parameter comes from summed shares of the length, so it is compared with a
        // tolerance; the index must be exact.
        EXPECT_NEAR(sp.t, c.t, 1e-6);
    }
    Spline* linear = MakeSpline(uneven, Mode::Linear);
    ExpectNear(linear->GetPositionOnSpline(0.625f), {2.5f, 0, 0}, 1e-5f);
    EXPECT_FLOAT_EQ(linear->Length(), 4.0f);
    // The conversions multiply or divide by the length of 4: half is 2, and a distance of 3 is
    // 0.75. A distance of 8 gives 2, so a caller that needs a parameter within the spline must
    // clamp it.
    EXPECT_FLOAT_EQ(linear->ParameterToDistance(0.5f), 2.0f);
    EXPECT_FLOAT_EQ(linear->DistanceToParameter(3.0f), 0.75f);
    EXPECT_FLOAT_EQ(linear->DistanceToParameter(8.0f), 2.0f) << "not clamped";
}

TEST_F(SplineTest, HalfTheParameterIsHalfTheLength) {
    // Nodes crowded at one end: node spacing must not shift the parameter.
    Spline* spline = MakeSpline({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {10, 0, 0}}, Mode::Linear);
    // Half of the 10 units is x = 5, well inside the last segment. Equal shares per node would
    // have put 0.5 halfway through the second segment, at x = 0.75.
    ExpectNear(spline->GetPositionOnSpline(0.5f), {5, 0, 0}, 1e-4f);
    Spline* two = MakeSpline({{0, 0, 0}, {2, 0, 0}}, Mode::Hermite);
    ExpectNear(two->GetPositionOnSpline(0.5f), {1, 0, 0}, 1e-4f);
    // Within a sub-step the local parameter is linear in arc length, so a
    // curve whose speed varies lands near, not on, its quarter point.
    ExpectNear(two->GetPositionOnSpline(0.25f), {0.5f, 0, 0}, 2e-2f);
}

TEST_F(SplineTest, PositionsAndTangentsAtSegmentEnds) {
    const Vector3 a{0, 0, 0}, b{2, 1, 0}, c{4, 0, 0}, d{6, 2, 0};
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        Mode mode;
        std::function<void(Spline&)> configure;
        float p;
        Vector3 position;
        Vector3 tangent;
    };
    const auto none = [](Spline&) {};
    // Tangents are derivatives by the segment's local parameter, not unit vectors, so their
    // lengths are checked too. A Hermite end repeats its end node, which leaves (b - a) times the
    // tension. The B-spline start weighs the repeated a with 1/6 and 4/6 and b with 1/6, giving
    // (5a + b) / 6.
    const Case cases[] = {
        {"hermite start: tangent from the repeated first node",
         {a, b, c},
         Mode::Hermite,
         none,
         0.0f,
         a,
         (b - a) * 0.5f},
        {"hermite end: tangent from the repeated last node", {a, b, c}, Mode::Hermite, none, 1.0f, c, (c - b) * 0.5f},
        {"hermite normalized tangents",
         {a, b, c},
         Mode::Hermite,
         [](Spline& s) { s.tangentMode = Spline::TangentMode::Normalized; },
         0.0f,
         a,
         (b - a).normalized() * 0.5f},
        {"hermite node forward tangents",
         {a, b, c},
         Mode::Hermite,
         [](Spline& s) { s.tangentMode = Spline::TangentMode::NodeForward; },
         0.0f,
         a,
         Vector3::forward() * 0.5f},
        {"hermite node tension",
         {a, b, c},
         Mode::Hermite,
         [](Spline& s) {
             // The node's tension counts only while this switch is on, so both are set; the
             // expected factor then goes from 0.5 to 2.
             s.useNodeTension = true;
             Node(&s, 0)->tension = 2.0f;
         },
         0.0f,
         a,
         (b - a) * 2.0f},
        {"bezier start", {a, b, c, d}, Mode::Bezier, none, 0.0f, a, (b - a) * 3.0f},
        {"bezier end", {a, b, c, d}, Mode::Bezier, none, 1.0f, d, (d - c) * 3.0f},
        {"linear start", {a, b, c}, Mode::Linear, none, 0.0f, a, b - a},
        {"linear end", {a, b, c}, Mode::Linear, none, 1.0f, c, c - b},
        {"b-spline start approximates its nodes",
         {a, b, c, d},
         Mode::BSpline,
         none,
         0.0f,
         (a * 5.0f + b) / 6.0f,
         (b - a) * 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Spline* spline = MakeSpline(k.points, k.mode);
        k.configure(*spline);
        // The settings were changed after MakeSpline had built the spline. The rebuild measures
        // the length with them before anything is compared.
        spline->UpdateSpline();
        ExpectNear(spline->GetPositionOnSpline(k.p), k.position, 1e-4f);
        ExpectNear(spline->GetTangentToSpline(k.p), k.tangent, 1e-3f);
    }
}

TEST_F(SplineTest, PassesThroughInnerNodesAtTheirParameters) {
    const std::vector<Vector3> points{{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {7, 3, 0}};
    // Hermite and linear curves go through their nodes. A B-spline only approximates its inner
    // nodes, and a Bezier curve bends towards its handles, so neither could pass here.
    for (Mode mode : {Mode::Hermite, Mode::Linear}) {
        SCOPED_TRACE(int(mode));
        Spline* spline = MakeSpline(points, mode);
        for (int i = 0; i < 4; ++i) {
            // The place written by the rebuild is fed back into the position query, so the record
            // and the length table must agree about where a node lies.
            const float p = Node(spline, i)->parameterTable().GetOrCreate(spline).position();
            ExpectNear(spline->GetPositionOnSpline(p), points[size_t(i)], 1e-4f);
        }
    }
}

TEST_F(SplineTest, LinearSplinesHaveNoSecondDerivative) {
    Spline* spline = MakeSpline({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}}, Mode::Linear);
    for (float p : {0.0f, 0.3f, 0.7f, 1.0f}) EXPECT_EQ(spline->GetSecondDerivative(p), Vector3::zero()) << p;
}

TEST_F(SplineTest, FindsTheClosestParameter) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        Mode mode;
        bool closed;
        Vector3 point;
        float expected;
        float tolerance;
    };
    const std::vector<Vector3> straight{{0, 0, 0}, {10, 0, 0}};
    const std::vector<Vector3> arch{{0, 0, 0}, {5, 3, 0}, {10, 0, 0}};
    const std::vector<Vector3> square{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    // Expected values are shares of the length. The square's outline is 16 long, and (0, 2) on the
    // closing side is 14 units along it, so 14 / 16 = 0.875. In the corner case parameters 0 and 1
    // name the same point, and the smaller must win.
    const Case cases[] = {
        {"straight, beside", straight, Mode::Linear, false, {3, 5, 0}, 0.3f, 1e-4f},
        {"straight, before the start", straight, Mode::Linear, false, {-4, 1, 0}, 0.0f, 0.0f},
        {"straight, past the end", straight, Mode::Linear, false, {14, 0, 0}, 1.0f, 0.0f},
        {"curved, above the apex", arch, Mode::Hermite, false, {5, 10, 0}, 0.5f, 1e-3f},
        {"closed, outside the first node: the same point at 1 loses the tie",
         square,
         Mode::Hermite,
         true,
         {-1, -1, 0},
         0.0f,
         0.0f},
        {"closed, outside the second node", square, Mode::Hermite, true, {5, -1, 0}, 0.25f, 1e-3f},
        {"closed, beside the closing segment", square, Mode::Linear, true, {-1, 2, 0}, 0.875f, 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline* spline = MakeSpline(c.points, c.mode, c.closed);
        EXPECT_NEAR(spline->GetClosestPointParam(c.point, 3, 0.0f, 1.0f, 0.01f), c.expected, c.tolerance);
    }
    Spline* curved = MakeSpline(arch, Mode::Hermite);
    // A point taken from the curve must lead back to its own parameter.
    EXPECT_NEAR(curved->GetClosestPointParam(curved->GetPositionOnSpline(0.37f), 3, 0.0f, 1.0f, 0.01f), 0.37f, 1e-3f);
    Spline* line = MakeSpline(straight, Mode::Linear);
    // The ray runs along z at x = 3 and so crosses the line at 0.3.
    EXPECT_NEAR(line->GetClosestPointParamToRay(Ray({3, 0, -10}, {0, 0, 1}), 3, 0.0f, 1.0f, 0.01f), 0.3f, 1e-4f);
    // A plane with normal +x and distance -7 holds the points where x - 7 = 0, so it cuts the line
    // at 0.7.
    EXPECT_NEAR(line->GetClosestPointParamToPlane(Plane({1, 0, 0}, -7.0f), 3, 0.0f, 1.0f, 0.01f), 0.7f, 1e-4f);
}

TEST_F(SplineTest, ClosestPointSearchSamplesAsSpecified) {
    struct Case {
        const char* name;
        Vector3 target;
        int iterations;
        float from, to, step;
        int evaluations;
        float expected;
    };
    // The coarse scan takes 1 / 0.01 + 1 = 101 samples. Each pass then covers one step to both
    // sides in tenths of it, 21 samples. With the best at the end of the spline the upper half is
    // cut off and 11 remain. Passes are held between 0 and 5, and a range whose end lies before
    // its start is not sampled at all.
    const Case cases[] = {
        {"coarse scan only", {3.3f, 0, 0}, 0, 0.0f, 1.0f, 0.01f, 101, 0.33f},
        {"three passes", {3.3f, 0, 0}, 3, 0.0f, 1.0f, 0.01f, 101 + 3 * 21, 0.33f},
        {"passes clamp to five", {3.3f, 0, 0}, 9, 0.0f, 1.0f, 0.01f, 101 + 5 * 21, 0.33f},
        {"negative passes clamp to none", {3.3f, 0, 0}, -2, 0.0f, 1.0f, 0.01f, 101, 0.33f},
        {"passes clamped at the end", {12, 0, 0}, 3, 0.0f, 1.0f, 0.01f, 101 + 3 * 11, 1.0f},
        {"empty range answers 0", {3.3f, 0, 0}, 0, 0.6f, 0.4f, 0.01f, 0, 0.0f},
    };
    Spline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}}, Mode::Linear);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int evaluations = 0;
        // Counting inside the distance function shows how many samples the search really takes,
        // which the answer alone would not.
        const auto distance = [&](const Vector3& p) {
            ++evaluations;
            return (p - c.target).sqrMagnitude();
        };
        const float best = spline->RefineClosestParam(distance, c.iterations, c.from, c.to, c.step);
        EXPECT_EQ(evaluations, c.evaluations);
        EXPECT_NEAR(best, c.expected, 1e-5f);
        // Refining near the end must not step past 1, not even by a rounding.
        EXPECT_LE(best, 1.0f);
    }
}

TEST_F(SplineTest, ClosestPointFollowsNodesChangedSinceTheLastSearch) {
    // Searches reuse what the previous one read; a node moved, or a tension
    // changed, without a rebuild must still be seen.
    Spline* line = MakeSpline({{0, 0, 0}, {10, 0, 0}}, Mode::Linear);
    EXPECT_NEAR(line->GetClosestPointParam({15, 0, 0}, 3, 0.0f, 1.0f, 0.01f), 1.0f, 1e-6f);
    // Without a rebuild the length table is still the one of the 10-long line. On one straight
    // segment its shares remain right, so x = 15 on a line to 20 is found at 0.75.
    Node(line, 1)->set_Position({20, 0, 0});
    EXPECT_NEAR(line->GetClosestPointParam({15, 0, 0}, 3, 0.0f, 1.0f, 0.01f), 0.75f, 1e-4f);

    Spline* arch = MakeSpline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {15, 5, 0}});
    const Vector3 target{7, 3, 0};
    const float before = arch->GetClosestPointParam(target, 3, 0.0f, 1.0f, 0.01f);
    arch->tension = 2.0f;
    const float after = arch->GetClosestPointParam(target, 3, 0.0f, 1.0f, 0.01f);
    // Guards the comparison below: if the new tension did not move the answer, a stale search
    // would pass as well.
    EXPECT_NE(before, after);
    // A scan of 101 positions read afresh from the spline stands in for the right answer. The
    // refined result can lie up to one sample step of 0.01 away from it, and the tolerance adds a
    // little for rounding.
    float best = 0.0f, bestDistance = Mathf::Infinity;
    for (int k = 0; k <= 100; ++k) {
        const float d = (arch->GetPositionOnSpline(float(k) * 0.01f) - target).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = float(k) * 0.01f;
        }
    }
    EXPECT_NEAR(after, best, 0.0101f);
}

TEST_F(SplineTest, TheShapeStampChangesWithEverythingAPositionReads) {
    // Callers keep positions while the stamp holds, so every change that can
    // move a position must give a new one, and nothing else may.
    Spline* spline = MakeSpline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {15, 5, 0}});
    // The entries act one after another on one spline. Turning a node counts because an earlier
    // entry made the tangents follow the nodes. Node 2's tension gives a new stamp although node
    // tensions are still off at that point, and so does moving a node back, although the old shape
    // returns.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool changes;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a node moved without a rebuild",
         [&] {
             Node(spline, 1)->set_Position({5, 6, 0});
         },
         true},
        {"the node moved back",
         [&] {
             Node(spline, 1)->set_Position({5, 5, 0});
         },
         true},
        {"the spline's tension", [&] { spline->tension = 1.5f; }, true},
        {"a node's tension", [&] { Node(spline, 2)->tension = 0.5f; }, true},
        {"node tensions turned on", [&] { spline->useNodeTension = true; }, true},
        {"the tangent mode", [&] { spline->tangentMode = Spline::TangentMode::NodeForward; }, true},
        {"a node turned while tangents follow nodes",
         [&] {
             Node(spline, 1)->transform()->set_rotation(Quaternion::Euler(Vector3{0, 30, 0}));
         },
         true},
        {"a rebuild", [&] { spline->UpdateSpline(); }, true},
        {"the whole path moved",
         [&] {
             spline->transform()->set_position({0, 1, 0});
         },
         true},
        {"nothing again", [] {}, false},
    };
    uint64_t stamp = spline->ShapeStamp();
    // 0 is the stamp of a spline without nodes, as the end of this test checks, so a built spline
    // must not have it.
    ASSERT_NE(stamp, 0u);
    for (const Case& c : cases) {
        // Read before the change, so that an unchanged stamp can be held against an unchanged
        // position.
        const Vector3 before = spline->GetPositionOnSpline(0.4f);
        c.change();
        const uint64_t now = spline->ShapeStamp();
        EXPECT_EQ(now != stamp, c.changes) << c.name;
        if (!c.changes) {
            EXPECT_EQ(spline->GetPositionOnSpline(0.4f), before) << c.name;
        }
        EXPECT_EQ(spline->ShapeStamp(), now) << c.name << ": a second read changes nothing";
        // Each entry is compared with the stamp left by the one before it, not with the first.
        stamp = now;
    }
    // The points are the same as the first spline's when built, so a stamp derived from the shape
    // alone could be equal for both.
    Spline* other = MakeSpline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {15, 5, 0}});
    EXPECT_NE(other->ShapeStamp(), spline->ShapeStamp()) << "no two splines share a stamp";
    Spline* empty = MakeSpline(std::vector<Vector3>{});
    EXPECT_EQ(empty->ShapeStamp(), 0u);
}

// The closest-point search done plainly: every sample read through the
// spline's own position query, strictly nearer samples only.
float PlainClosestParam(const Spline& spline, const Vector3& point, int iterations, float from, float to, float step) {
    auto scan = [&](double low, double high, double by) {
        double best = 0.0;
        float bestDistance = Mathf::Infinity;
        // An empty range answers 0, not its lower bound, and the passes that follow then search
        // around 0.
        if (high < low) return best;
        // The small addition keeps the last sample when the division comes out just under a whole
        // number. From 0.25 to 0.8 by 0.003 the quotient is 183.3, so 184 samples are taken. A
        // step of 0 or less gives one sample.
        const long samples = by > 0.0 ? long(std::floor((high - low) / by + 1e-4)) + 1 : 1;
        for (long k = 0; k < samples; ++k) {
            // Computed from k each time, so rounding does not build up along the scan, and capped
            // so that the last sample cannot pass the upper end. The cast to float comes first
            // because the query takes a float, and that same float becomes the answer.
            const float t = float(std::min(low + double(k) * by, high));
            const float d = (spline.GetPositionOnSpline(t) - point).sqrMagnitude();
            // Strictly nearer, so the first of several equal samples stays. A NaN distance fails
            // the comparison and is passed over.
            if (bestDistance > d) {
                best = t;
                bestDistance = d;
            }
        }
        return best;
    };
    double best = scan(from, to, step);
    for (int i = 0; i < std::clamp(iterations, 0, 5); ++i) {
        // Half-widths go 0.01, 0.001 and on down to 1e-6 in the fifth pass, whatever the step of
        // the coarse scan was. A best of 0.33 is first searched again from 0.32 to 0.34 by 0.001.
        const double d = std::pow(10.0, -(i + 2));
        // The window is clamped to the whole spline and not to from and to, so a pass may answer
        // slightly outside the range that was asked for.
        best = scan(std::clamp(best - d, 0.0, 1.0), std::clamp(best + d, 0.0, 1.0), d * 0.1);
    }
    return float(best);
}

TEST_F(SplineTest, TheClosestPointSearchGivesThePlainScansParameterBitForBit) {
    // The search skips samples it can prove farther and reuses what it read
    // before; neither may change a single bit of the answer.
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        Mode mode;
        bool closed;
    };
    const Case cases[] = {
        {"hermite wave",
         {{-20, 0, 0}, {-12, 1.5f, 0}, {-4, -1, 0}, {4, 2, 0}, {12, -0.5f, 0}, {20, 1, 0}},
         Mode::Hermite,
         false},
        {"steep climb", {{0, -11, 0.5f}, {1.5f, 11, 0.5f}}, Mode::Hermite, false},
        {"bezier",
         {{0, 0, 0}, {2, 6, 0}, {6, 6, 0}, {8, 0, 0}, {10, -6, 0}, {14, -6, 1}, {16, 0, 1}},
         Mode::Bezier,
         false},
        {"b-spline", {{0, 0, 0}, {3, 4, 0}, {6, 0, 0}, {9, 4, 0}, {12, 0, 0}}, Mode::BSpline, false},
        {"linear", {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, Mode::Linear, false},
        {"closed square", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, Mode::Hermite, true},
        {"all nodes on one point", {{2, 2, 0}, {2, 2, 0}, {2, 2, 0}}, Mode::Hermite, false},
    };
    struct Search {
        int iterations;
        float from, to, step;
    };
    // The searches vary the range, the step and the number of passes. In the last one the range is
    // empty: the coarse scan answers 0 and its single pass then covers 0 to 0.01.
    const Search searches[] = {{3, 0.0f, 1.0f, 0.01f},
                               {5, 0.0f, 1.0f, 0.01f},
                               {2, 0.25f, 0.8f, 0.003f},
                               {3, 0.0f, 1.0f, 0.0005f},
                               {1, 0.6f, 0.4f, 0.01f}};
    // A fixed seed repeats the same targets on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline* spline = MakeSpline(c.points, c.mode, c.closed);
        // Floats near 1e6 are 0.0625 apart, so from the far target many neighbouring samples
        // measure the same distance and the rule for ties decides. The third target lies on the
        // curve and the fourth beside its end, out of the plane.
        std::vector<Vector3> targets{{0, 0, 0},
                                     {1e6f, -1e6f, 0},
                                     spline->GetPositionOnSpline(0.5f),
                                     spline->GetPositionOnSpline(1.0f) + Vector3(0.0f, 0.0f, 3.0f)};
        // Near the curve, where neighbouring runs of samples come close, and
        // a little farther out.
        for (int k = 0; k < 40; ++k) {
            // Forty points from parameter 0 to 1 with both ends included. Even ones are shifted by
            // up to 0.1 and odd ones by up to 3 along x and y, and by a fifth of that along z.
            const Vector3 on = spline->GetPositionOnSpline(float(k) / 39.0f);
            const float reach = k % 2 == 0 ? 0.1f : 3.0f;
            targets.push_back(on + Vector3(unit(random), unit(random), unit(random) * 0.2f) * reach);
        }
        for (const Search& s : searches)
            for (const Vector3& target : targets) {
                const float expected = PlainClosestParam(*spline, target, s.iterations, s.from, s.to, s.step);
                // Compared for equality, without a tolerance. ASSERT stops at the first
                // difference, because one cause would repeat over many of the 44 targets.
                ASSERT_EQ(spline->GetClosestPointParam(target, s.iterations, s.from, s.to, s.step), expected)
                    << "target " << target.x << ", " << target.y << ", " << target.z << " step " << s.step;
            }
    }
}

TEST_F(SplineTest, ClosestPointTiesKeepTheSmallerParameter) {
    Spline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}}, Mode::Linear);
    // Zero near x = 3 and near x = 7, one elsewhere.
    const auto twoWells = [](const Vector3& p) {
        return (std::fabs(p.x - 3.0f) < 0.05f || std::fabs(p.x - 7.0f) < 0.05f) ? 0.0f : 1.0f;
    };
    EXPECT_NEAR(spline->RefineClosestParam(twoWells, 0, 0.0f, 1.0f, 0.01f), 0.3f, 1e-5f);
    const auto flat = [](const Vector3&) { return 1.0f; };
    // When every sample is equally far, the first one stays, which is the lower bound of the range
    // and not 0.
    EXPECT_NEAR(spline->RefineClosestParam(flat, 0, 0.2f, 1.0f, 0.1f), 0.2f, 1e-6f);
}

TEST_F(SplineTest, OrientationInEachRotationMode) {
    // A straight spline along +x whose nodes are rolled a quarter turn about x.
    Spline* spline = MakeSpline({{0, 0, 0}, {5, 0, 0}});
    // Both nodes get the same turn, so the up direction is the same all along the curve and one
    // expected value serves every parameter.
    for (int i = 0; i < 2; ++i) Node(spline, i)->set_Rotation(Quaternion::Euler(90, 0, 0));
    const Vector3 nodeUp = Node(spline, 0)->transform()->up();

    struct Case {
        const char* name;
        Spline::RotationMode rotation;
        Spline::NormalMode normal;
        Vector3 forward;
        Vector3 up;
    };
    // In the tangent mode the normal mode makes no difference: the same up of the nodes is
    // expected with a fixed up and with node up. Forward is +x, the direction of the line.
    const Case cases[] = {
        {"none is identity", Spline::RotationMode::None, Spline::NormalMode::FixedUp, Vector3::forward(),
         Vector3::up()},
        {"tangent looks along the curve, up from the nodes even with a fixed up", Spline::RotationMode::Tangent,
         Spline::NormalMode::FixedUp, Vector3::right(), nodeUp},
        {"tangent with node up normals", Spline::RotationMode::Tangent, Spline::NormalMode::NodeUp, Vector3::right(),
         nodeUp},
        {"nodes blends the node rotations", Spline::RotationMode::Nodes, Spline::NormalMode::FixedUp,
         Quaternion::Euler(90, 0, 0) * Vector3::forward(), nodeUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spline->rotationMode = c.rotation;
        spline->normalMode = c.normal;
        for (float p : {0.0f, 0.5f, 1.0f}) {
            const Quaternion q = spline->GetOrientationOnSpline(p);
            ExpectNear(q * Vector3::forward(), c.forward, 1e-4f);
            ExpectNear(q * Vector3::up(), c.up, 1e-4f);
        }
    }

    // Two nodes on one point leave a zero tangent, which gives no direction to look along.
    Spline* point = MakeSpline({{1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(point->GetOrientationOnSpline(0.5f), Quaternion::identity()) << "no tangent: identity";
}

TEST_F(SplineTest, NodeRotationsBlendFromFirstToLast) {
    for (Mode mode : {Mode::Hermite, Mode::Linear}) {
        SCOPED_TRACE(int(mode));
        Spline* spline = MakeSpline({{0, 0, 0}, {5, 0, 0}}, mode);
        spline->rotationMode = Spline::RotationMode::Nodes;
        Node(spline, 1)->set_Rotation(Quaternion::Euler(0, 90, 0));
        // The blend is divided by its squared length, so between the nodes it
        // is near unit length only: compare directions.
        const auto angleFrom = [&](float p, const Quaternion& q) {
            // Normalised first, because the angle between quaternions is meaningful for unit ones,
            // and the blend is not quite of unit length here.
            return Quaternion::Angle(spline->GetOrientationOnSpline(p).normalized(), q);
        };
        EXPECT_LT(angleFrom(0.0f, Quaternion::identity()), 0.1f);
        EXPECT_LT(angleFrom(1.0f, Quaternion::Euler(0, 90, 0)), 0.1f);
        // Halfway from 0 to 90 degrees is 45. The tolerance of 3 degrees allows for a blend of
        // components that does not turn at an even rate.
        EXPECT_NEAR(angleFrom(0.5f, Quaternion::identity()), 45.0f, 3.0f);
    }
}

TEST_F(SplineTest, NormalInEachNormalMode) {
    // Names where the expected normal comes from. The two node answers depend on rotations that
    // are set later in the loop, so the table cannot hold them as vectors.
    enum class Expect { Given, NodeDirection, NodeUp };
    struct Case {
        const char* name;
        Mode mode;
        Spline::NormalMode normal;
        Vector3 upVector;
        Expect expect;
        Vector3 given;
    };
    const Case cases[] = {
        {"fixed up is normalised", Mode::Hermite, Spline::NormalMode::FixedUp, {0, 2, 0}, Expect::Given, {0, 1, 0}},
        {"fixed up of zero is zero", Mode::Hermite, Spline::NormalMode::FixedUp, {0, 0, 0}, Expect::Given, {0, 0, 0}},
        {"node direction in world space",
         Mode::Linear,
         Spline::NormalMode::NodeDirection,
         {0, 1, 0},
         Expect::NodeDirection,
         {}},
        {"node direction with hermite",
         Mode::Hermite,
         Spline::NormalMode::NodeDirection,
         {0, 1, 0},
         Expect::NodeDirection,
         {}},
        {"node up", Mode::Linear, Spline::NormalMode::NodeUp, {0, 1, 0}, Expect::NodeUp, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline* spline = MakeSpline({{0, 0, 0}, {0, 5, 0}, {0, 9, 0}}, c.mode);
        // All nodes get the same rotation and direction, so the answer at 0.4 does not depend on
        // which nodes are read or how they are weighted. The direction is 2 long and the expected
        // vector 1, which checks that it is normalised as well as turned into world space.
        for (int i = 0; i < 3; ++i) {
            Node(spline, i)->set_Rotation(Quaternion::Euler(30, 60, 0));
            Node(spline, i)->direction = {2, 0, 0};
        }
        spline->normalMode = c.normal;
        spline->upVector = c.upVector;
        const SplineNode* node = Node(spline, 0);
        const Vector3 expected = c.expect == Expect::NodeDirection ? Quaternion::Euler(30, 60, 0) * Vector3::right()
                                 : c.expect == Expect::NodeUp      ? node->transform()->up()
                                                                   : c.given;
        ExpectNear(spline->GetNormalToSpline(0.4f), expected, 1e-4f);
    }
}

TEST_F(SplineTest, InterpolatesNodeCustomValues) {
    Spline* spline = MakeSpline({{0, 0, 0}, {4, 0, 0}}, Mode::Linear);
    Node(spline, 1)->set_CustomValue(10.0f);
    // The first node keeps its value of 0, so halfway to 10 is 5.
    EXPECT_NEAR(spline->GetCustomValueOnSpline(0.5f), 5.0f, 1e-4f);
    EXPECT_NEAR(spline->GetCustomValueOnSpline(1.0f), 10.0f, 1e-4f);
}

TEST_F(SplineTest, RebuildsByItsUpdateMode) {
    struct Case {
        const char* name;
        Spline::UpdateMode mode;
        int deltaFrames;
        float deltaTime;
        int moveBeforeFrame;  // 0: nothing moves
        std::set<int> rebuildFrames;
        bool moveSplineObject = false;  // move the nodes' parent instead of a node
    };
    // A frame lasts 0.02 s, so an interval of 0.05 s is first passed in frame 3, at 0.06. The next
    // rebuild is due in frame 6 and not 5, so the excess of 0.01 is dropped, not carried over.
    // Splines that watch their nodes rebuild in frame 1 because the fresh placement counts as a
    // change.
    const Case cases[] = {
        {"never", Spline::UpdateMode::Never, 1, 0.1f, 5, {}},
        {"every frame", Spline::UpdateMode::EveryFrame, 1, 0.1f, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"every third frame", Spline::UpdateMode::EveryNthFrame, 3, 0.1f, 0, {3, 6, 9}},
        {"every 0th frame never", Spline::UpdateMode::EveryNthFrame, 0, 0.1f, 0, {}},
        {"every 0.05 s of real time", Spline::UpdateMode::TimeInterval, 1, 0.05f, 0, {3, 6, 9}},
        {"when nodes changed: their placement, then a move", Spline::UpdateMode::WhenNodesChanged, 1, 0.1f, 5, {1, 5}},
        {"when nodes changed: moving their parent moves them",
         Spline::UpdateMode::WhenNodesChanged,
         1,
         0.1f,
         5,
         {1, 5},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        Spline* spline = MakeSpline({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
        spline->updateMode = c.mode;
        spline->deltaFrames = c.deltaFrames;
        spline->deltaTime = c.deltaTime;
        std::set<int> rebuilt;
        for (int frame = 1; frame <= 9; ++frame) {
            if (frame == c.moveBeforeFrame) {
                // Moving the spline's own object leaves the nodes' local positions alone; only
                // their world positions change, and that has to be noticed too.
                Transform* moved = c.moveSplineObject ? spline->transform() : Node(spline, 1)->transform();
                moved->set_position(moved->position() + Vector3{0, 2, 0});
            }
            // Read after the move and just before the step, so a difference means a rebuild done
            // by the frame itself.
            const uint64_t before = spline->Revision();
            fresh.Step(0.02f);
            if (spline->Revision() != before) rebuilt.insert(frame);
        }
        EXPECT_EQ(rebuilt, c.rebuildFrames);
    }
}

TEST_F(SplineTest, RebuildsAreNeverMissedWithinAFrame) {
    struct Case {
        const char* name;
        std::function<void(Spline&)> early;  // before every spline component
        std::function<void(Spline&)> late;   // after them and the events check
        int eventsInFrame;
        int eventsNextFrame;
        bool movedNodeInCurveAtFrameEnd;
    };
    const auto moveNode = [](Spline& s) { Node(&s, 2)->transform()->set_position({8, 3, 0}); };
    // The first case rebuilds and then moves a node within the same script, so the finished
    // rebuild is stale by the time the node is polled, and a second one must follow in that frame.
    // However many rebuilds precede the events check, it raises one event; a rebuild after the
    // check is reported a frame later.
    const Case cases[] = {
        {"rebuild, then a node move, then the node's poll",
         [&](Spline& s) {
             s.UpdateSpline();
             moveNode(s);
         },
         nullptr, 1, 0, true},
        {"a rebuild after the events check", nullptr, [](Spline& s) { s.UpdateSpline(); }, 0, 1, false},
        {"two rebuilds in one frame",
         [](Spline& s) {
             s.UpdateSpline();
             s.UpdateSpline();
         },
         nullptr, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        Spline* spline = MakeSpline({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
        spline->updateMode = Spline::UpdateMode::WhenNodesChanged;
        auto* events = spline->gameObject()->AddComponent<SplineEvents>();
        int raised = 0;
        // Counts the events; the count is set back to 0 before each step that is judged.
        events->AddSplineChangedListener(Action<>([&] { ++raised; }));
        auto* early = GameObject::Create("Early")->AddComponent<SplineEarlyScript>();
        auto* late = GameObject::Create("Late")->AddComponent<SplineLateScript>();
        fresh.Run(3, 0.02f);  // the nodes' placement and the events' start frame pass
        raised = 0;

        // The scripts act in this one frame. Without the check they would act again in the second
        // step and spoil the count for the next frame.
        const int frame = Time::frameCount() + 1;
        early->onUpdate = [&] {
            if (Time::frameCount() == frame && c.early) c.early(*spline);
        };
        late->onUpdate = [&] {
            if (Time::frameCount() == frame && c.late) c.late(*spline);
        };
        fresh.Step(0.02f);
        EXPECT_EQ(raised, c.eventsInFrame);
        if (c.movedNodeInCurveAtFrameEnd) {
            // Node 2 is the last node, so the end of the curve shows whether its move reached the
            // rebuilt spline.
            ExpectNear(spline->GetPositionOnSpline(1.0f), {8, 3, 0}, 1e-4f);
            // Nothing may be left pending, or the next frame would rebuild once more and raise an
            // event that the case does not expect.
            EXPECT_FALSE(spline->NodesChanged());
        }
        raised = 0;
        fresh.Step(0.02f);
        EXPECT_EQ(raised, c.eventsNextFrame);
    }
}

TEST_F(SplineTest, AllNodesOnOnePointGiveThatPointNeverNaN) {
    // At the origin the curve measures exactly 0; elsewhere float rounding of
    // the weights leaves a length of a few ulps, which must not upset the
    // table either.
    const Vector3 elsewhere{2, 3, 4};
    Spline* rounded = MakeSpline({elsewhere, elsewhere, elsewhere});
    for (float p : {0.0f, 0.3f, 1.0f}) ExpectNear(rounded->GetPositionOnSpline(p), elsewhere, 1e-5f);

    const Vector3 point{0, 0, 0};
    Spline* spline = MakeSpline({point, point, point});
    EXPECT_EQ(spline->Length(), 0.0f);
    // Three nodes make two segments, so the table has twice the accuracy in entries.
    const int n = spline->SegmentCount() * spline->accuracy;
    ASSERT_EQ(int(spline->lengthData.subLengths.size()), n);
    for (int i = 0; i < n; ++i) {
        // With a total of 0 no sub-step has a share to claim, so each gets an equal one: for 10
        // sub-steps, lengths of 0.1 and starts at 0, 0.1, 0.2 and so on. Dividing by the total
        // would fill the table with NaN.
        EXPECT_DOUBLE_EQ(spline->lengthData.subLengths[size_t(i)], 1.0 / n);
        EXPECT_DOUBLE_EQ(spline->lengthData.subStarts[size_t(i)], double(i) / n);
    }
    for (float p : {0.0f, 0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(p);
        const SegmentParameter sp = spline->ToSegmentParameter(p);
        EXPECT_FALSE(std::isnan(sp.t));
        ExpectNear(spline->GetPositionOnSpline(p), point, 1e-5f);
    }
    // The division by a length of 0 must give 0 here, neither infinity nor NaN.
    EXPECT_EQ(spline->DistanceToParameter(1.0f), 0.0f);
    EXPECT_FALSE(std::isnan(spline->GetClosestPointParam({0, 0, 0}, 3, 0.0f, 1.0f, 0.01f)));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(std::isnan(Node(spline, i)->parameterTable().GetOrCreate(spline).position()));
}

TEST_F(SplineTest, AFailedRebuildEmptiesTheSplineButKeepsLengthAndStamp) {
    Spline* spline = MakeSpline({{0, 0, 0}, {4, 0, 0}, {8, 0, 0}});
    Frames(2);
    spline->UpdateSpline();
    const float length = spline->Length();
    const int frame = spline->lastUpdateFrame;
    const uint64_t revision = spline->Revision();
    // Lets the frame number move on, so that a failed rebuild which still wrote its frame would be
    // caught below.
    Frames(1);
    // One node is too few for a Hermite segment, so this rebuild has nothing to build.
    spline->nodes.resize(1);
    spline->UpdateSpline();
    EXPECT_FALSE(spline->HasNodes());
    EXPECT_EQ(spline->Length(), length);
    EXPECT_EQ(spline->lastUpdateFrame, frame);
    // Revision stays the same although the spline is now empty, so code that watches the revision
    // alone does not see this change; HasNodes does.
    EXPECT_EQ(spline->Revision(), revision);
    EXPECT_EQ(spline->GetPositionOnSpline(0.5f), Vector3::zero());
}

TEST_F(SplineTest, SkipsEmptyEntriesOfTheNodeList) {
    Spline* spline = MakeSpline(PointsAlongX(4));
    SplineNode* doomed = Node(spline, 2);
    // The list becomes node 0, an empty entry, node 1, the doomed node and node 3. Once the doomed
    // one is destroyed, the usable entries are 0, 2 and 4, and they must keep that order.
    spline->nodes.insert(spline->nodes.begin() + 1, Ref<SplineNode>());
    Object::DestroyImmediate(doomed->gameObject());
    spline->UpdateSpline();
    ASSERT_EQ(spline->liveNodes.size(), 3u);
    EXPECT_EQ(spline->liveNodes[0], spline->nodes[0]);
    EXPECT_EQ(spline->liveNodes[1], spline->nodes[2]);
    EXPECT_EQ(spline->liveNodes[2], spline->nodes[4]);
    for (const auto& node : spline->liveNodes) EXPECT_EQ(node->spline, spline) << "owners are assigned on awake";
}

TEST_F(SplineTest, AddsAndInsertsNodeObjects) {
    Spline* spline = MakeSpline({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}}, Mode::Linear);
    SplineNode* first = Node(spline, 0);
    SplineNode* second = Node(spline, 1);
    SplineNode* last = Node(spline, 2);

    GameObject* added = spline->AddSplineNode();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(spline->nodes.back().get(), added->GetComponent<SplineNode>());
    EXPECT_EQ(added->GetComponent<SplineNode>()->spline, spline);
    EXPECT_EQ(added->transform()->parent(), nullptr);
    EXPECT_EQ(spline->liveNodes.size(), 4u) << "rebuilt";
    // Each part of this test removes what it added, so the next one starts from the three first
    // nodes again.
    spline->RemoveSplineNode(added);

    // With an empty entry at the end, the new node has to follow the last real one at index 2 and
    // so lands at index 3, before the empty entry. Removing it leaves the empty entry last, where
    // pop_back takes it away.
    spline->nodes.push_back(Ref<SplineNode>());
    GameObject* appended = spline->AddSplineNode();
    EXPECT_EQ(spline->nodes[3].get(), appended->GetComponent<SplineNode>()) << "after the last node, not the front";
    spline->RemoveSplineNode(appended);
    spline->nodes.pop_back();

    // Null means that no node precedes the new one, so it goes to the front.
    GameObject* front = spline->InsertSplineNodeAfter(nullptr);
    EXPECT_EQ(spline->nodes.front().get(), front->GetComponent<SplineNode>());
    spline->RemoveSplineNode(front);

    struct Case {
        const char* name;
        float p;
        SplineNode* before;  // the node the new one follows; null: at the front
    };
    // The line is 10 long with nodes at 0, 2 and 10, so 0.5 is x = 5, between the second and the
    // last node. At the start the new node goes before the first one, and past the end after the
    // last.
    const Case cases[] = {
        {"inside the second segment", 0.5f, second},
        {"at the start", 0.0f, nullptr},
        {"past the end", 1.5f, last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* inserted = spline->InsertSplineNodeAt(c.p);
        auto* node = inserted->GetComponent<SplineNode>();
        // The place is looked up in the list itself, so the check depends on the order of the
        // nodes and not on where the new one stands in the world.
        const auto at = std::find(spline->nodes.begin(), spline->nodes.end(), Ref<SplineNode>(node));
        ASSERT_NE(at, spline->nodes.end());
        if (c.before)
            EXPECT_EQ(std::prev(at)->get(), c.before);
        else
            EXPECT_EQ(at, spline->nodes.begin());
        spline->RemoveSplineNode(node);
        // Removal clears the owner but leaves the node object alive, so it can still be read here.
        EXPECT_EQ(node->spline, nullptr);
    }
    EXPECT_EQ(spline->nodes.size(), 3u);
    EXPECT_EQ(spline->nodes[0].get(), first);
}

TEST_F(SplineTest, RefusesToInsertAfterAForeignNodeBeforeMakingAnything) {
    Spline* spline = MakeSpline(PointsAlongX(3));
    Spline* other = MakeSpline(PointsAlongX(3));
    const auto before = spline->nodes;
    // Caught by hand instead of with EXPECT_THROW, because the message is checked as well.
    try {
        spline->InsertSplineNodeAfter(Node(other, 1));
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("Spline"), std::string::npos) << e.what();
    }
    EXPECT_EQ(spline->nodes, before);
    // Looks for an object under the default name, which would be left behind if the node were made
    // before the argument was checked.
    EXPECT_EQ(GameObject::Find("New Game Object"), nullptr) << "no node object was made";
}

TEST_F(SplineTest, RemovingANodeOutsideTheListStillClearsItsOwnerAndRebuilds) {
    Spline* spline = MakeSpline(PointsAlongX(3));
    Spline* other = MakeSpline(PointsAlongX(3));
    SplineNode* foreign = Node(other, 0);
    const uint64_t revision = spline->Revision();
    spline->RemoveSplineNode(foreign);
    EXPECT_EQ(foreign->spline, nullptr);
    // The rebuild happens although the list did not change, so a new revision does not prove that
    // the nodes differ.
    EXPECT_NE(spline->Revision(), revision);
    EXPECT_EQ(spline->nodes.size(), 3u);
    EXPECT_NE(GameObject::Find("Node 0"), nullptr) << "removal never destroys";

    GameObject* bare = GameObject::Create("Bare");
    // An object without a node component is accepted too and leaves the list as it was.
    spline->RemoveSplineNode(bare);
    EXPECT_EQ(spline->nodes.size(), 3u);
}

TEST_F(SplineTest, WritesEachNodesPlaceOnTheSpline) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        Mode mode;
        bool closed;
        std::vector<float> positions;
        std::vector<float> lengths;
    };
    // A node's length is that of the segment it starts, as a share of the whole. The last node of
    // an open spline starts none and has 0, while on a loop it starts the closing segment. Of 7
    // Bezier nodes 0, 3 and 6 are knots; handles 1 and 2 take the position of knot 0, handles 4
    // and 5 that of knot 3, and all four have length 0.
    const Case cases[] = {
        {"open: the last node is at exactly 1",
         {{0, 0, 0}, {1, 0, 0}, {4, 0, 0}},
         Mode::Linear,
         false,
         {0, 0.25f, 1},
         {0.25f, 0.75f, 0}},
        {"closed: the last node starts the closing segment",
         {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}},
         Mode::Linear,
         true,
         {0, 0.25f, 0.5f, 0.75f},
         {0.25f, 0.25f, 0.25f, 0.25f}},
        {"bezier handles copy their knot",
         PointsAlongX(7),
         Mode::Bezier,
         false,
         {0, 0, 0, 0.5f, 0.5f, 0.5f, 1},
         {0.5f, 0, 0, 0.5f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline* spline = MakeSpline(c.points, c.mode, c.closed);
        for (size_t i = 0; i < c.positions.size(); ++i) {
            const SplineNodeParameters& record = Node(spline, int(i))->parameterTable().GetOrCreate(spline);
            EXPECT_NEAR(record.position(), c.positions[i], 1e-5f) << i;
            EXPECT_NEAR(record.length(), c.lengths[i], 1e-5f) << i;
        }
    }
}

TEST_F(SplineTest, ANodeSharedByTwoSplinesKeepsOnePlacePerSpline) {
    Spline* a = MakeSpline({{0, 0, 0}, {2, 0, 0}, {10, 0, 0}}, Mode::Linear);
    Spline* b = MakeSpline({{-8, 0, 0}, {12, 0, 0}}, Mode::Linear);
    SplineNode* shared = Node(a, 1);
    b->nodes.insert(b->nodes.begin() + 1, Ref<SplineNode>(shared));
    // The second spline now runs through x = -8, 2 and 12, so the shared node is 10 of 20 units
    // along it, while on the first it is 2 of 10. Writing one record must not overwrite the other.
    b->UpdateSpline();
    EXPECT_NEAR(shared->parameterTable().GetOrCreate(a).position(), 0.2f, 1e-5f);
    EXPECT_NEAR(shared->parameterTable().GetOrCreate(b).position(), 0.5f, 1e-5f);
}

TEST_F(SplineTest, FindsTheSegmentThatHoldsAParameter) {
    Spline* spline = MakeSpline({{0, 0, 0}, {4, 0, 0}, {6, 0, 0}, {10, 0, 0}}, Mode::Linear);
    struct Case {
        const char* name;
        float p;
        int startNode;
    };
    // Nodes lie at 0, 0.4, 0.6 and 1. A parameter on a border goes to the segment that ends there,
    // in line with the sub-step search, and values outside the range go to the first or last
    // segment.
    const Case cases[] = {
        {"a node's parameter is in the earlier segment", 0.4f, 0},
        {"inside the middle segment", 0.5f, 1},
        {"below 0 clamps to the first", -1.0f, 0},
        {"above 1 clamps to the last", 2.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto segment = spline->GetSegmentAt(c.p);
        ASSERT_TRUE(segment.has_value());
        EXPECT_EQ(segment->StartNode(), Node(spline, c.startNode));
        EXPECT_EQ(segment->EndNode(), Node(spline, c.startNode + 1));
    }
    // With one node left there is no segment to return, so the answer is an empty optional and not
    // a segment without nodes.
    spline->nodes.resize(1);
    spline->UpdateSpline();
    EXPECT_FALSE(spline->GetSegmentAt(0.5f).has_value());
}

TEST_F(SplineTest, SceneFilesAuthorSplinesThatAreBuiltBeforeAnyStart) {
    testing_support::TempContent content;
    // The probe comes first in the file and refers to a spline further down, and the spline refers
    // to nodes that are its own children, so the references have to be resolved after the objects
    // exist.
    const auto path = content.Write("scenes/path.scene.json", R"({"format": 1, "objects": [
        {"id": "probe", "name": "Probe", "components": [
            {"type": "SplineStartProbe", "fields": {"spline": {"ref": "path", "component": "Spline"}}}]},
        {"id": "path", "name": "Path", "components": [
            {"type": "Spline", "fields": {"interpolationMode": "Linear", "updateMode": "WhenNodesChanged",
             "nodes": [{"ref": "n0", "component": "SplineNode"}, {"ref": "n1", "component": "SplineNode"},
                       {"ref": "n2", "component": "SplineNode"}]}}],
         "children": [
            {"id": "n0", "name": "N0", "position": [0, 0, 0], "components": [{"type": "SplineNode"}]},
            {"id": "n1", "name": "N1", "position": [4, 0, 0],
             "components": [{"type": "SplineNode", "fields": {"customValue": 2, "tension": 0.25}}]},
            {"id": "n2", "name": "N2", "position": [10, 0, 0], "components": [{"type": "SplineNode"}]}]}]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
    // The message is evaluated only if the check fails, so the list of problems is not read when
    // the load went well.
    EXPECT_TRUE(report.ok()) << report.problems.front();
    // Start runs in this frame and stores what the probe sees; the checks below read those stored
    // values.
    Frames(1);

    auto* probe = GameObject::Find("Probe")->GetComponent<SplineStartProbe>();
    auto* spline = GameObject::Find("Path")->GetComponent<Spline>();
    // The nodes stand at 0, 4 and 10, so a spline built in time measures 10 with its middle at x =
    // 5. One built after the probe's Start would not have given these values.
    EXPECT_FLOAT_EQ(probe->lengthAtStart, 10.0f);
    ExpectNear(probe->middleAtStart, {5, 0, 0}, 1e-4f);
    EXPECT_EQ(spline->interpolationMode, Mode::Linear);
    EXPECT_EQ(spline->updateMode, Spline::UpdateMode::WhenNodesChanged);
    SplineNode* middle = Node(spline, 1);
    EXPECT_EQ(middle->customValue, 2.0f);
    EXPECT_EQ(middle->tension, 0.25f);
    // The file does not name the owner in the node's fields; the spline assigns it.
    EXPECT_EQ(middle->spline, spline);
}

}  // namespace
