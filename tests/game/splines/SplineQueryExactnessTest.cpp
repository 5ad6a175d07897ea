// Position queries and the arc-length table keep the control values of each
// segment between calls. Whatever they keep, every answer must be the very
// double and float the interpolator gives from the nodes as they read now.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/framework/Exceptions.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineNode.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

using Mode = Spline::InterpolationMode;
using Tangents = Spline::TangentMode;

class SplineQueryExactnessTest : public testing_support::WorldTest {};

// Compares bytes, not values: 0.0 and -0.0 count as different, and a NaN equals a NaN with the
// same bits. The == operator would answer both the other way round, and would hide a change of
// sign.
bool SameBits(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

// What a query computes without anything kept: the interpolator reading the
// nodes.
Vector3 FromTheNodes(const Spline& spline, float p, int order) {
    // The segment lookup is the spline's own and is not recomputed here, so this helper judges the
    // evaluation alone. SearchedParameter checks the lookup separately.
    const SegmentParameter sp = spline.ToSegmentParameter(p);
    // The interpolator, the closed flag and liveNodes are read at the moment of the call. Order 0
    // gives the position, 1 the tangent and 2 the second derivative, as Mismatches pairs them.
    return spline.interpolator->InterpolatePosition(sp.t, spline, sp.index, spline.IsClosedLoop(), spline.liveNodes,
                                                    order);
}

// Parameters all along the spline, beyond both ends, and on both sides of
// every sub-step start, where a query changes segment or sub-step.
std::vector<float> ParametersOf(const Spline& spline) {
    std::vector<float> out;
    // Runs from about -0.003 to 1.006 in 1007 steps. As 997 is prime, samples between 0 and 1 do
    // not land on simple fractions such as 0.2, where sub-step borders tend to lie.
    for (int k = -3; k <= 1003; ++k) out.push_back(float(k) / 997.0f);
    for (double start : spline.lengthData.subStarts) {
        // Narrowing the double start to float may round it to either side of the true border, so
        // the neighbours below and above are added too. The targets -1 and 2 lie outside the
        // range, which lets even 0 and 1 move both ways.
        const float p = float(start);
        out.insert(out.end(), {std::nextafter(p, -1.0f), p, std::nextafter(p, 2.0f)});
    }
    return out;
}

// The number of queries that differ from the nodes, in any order.
int Mismatches(const Spline& spline) {
    int bad = 0;
    // The three kinds of query take turns at the same parameter, so whatever one of them keeps is
    // in place when the next one runs.
    for (float p : ParametersOf(spline)) {
        if (!SameBits(spline.GetPositionOnSpline(p), FromTheNodes(spline, p, 0))) ++bad;
        if (!SameBits(spline.GetTangentToSpline(p), FromTheNodes(spline, p, 1))) ++bad;
        if (!SameBits(spline.GetSecondDerivative(p), FromTheNodes(spline, p, 2))) ++bad;
    }
    return bad;
}

// One combination of the settings that choose the basis, the ends and the tangents. Name labels a
// failing combination, with the enums printed as their integers.
struct Shape {
    Mode mode;
    bool closed;
    Tangents tangents;
    bool nodeTension;
    std::string Name() const {
        return "mode " + std::to_string(int(mode)) + (closed ? " closed" : " open") + " tangents " +
               std::to_string(int(tangents)) + (nodeTension ? " node tensions" : "");
    }
};

// Every combination: 4 modes, open and closed, 3 tangent modes, tensions from the spline or from
// the nodes, which makes 48 shapes.
std::vector<Shape> AllShapes() {
    std::vector<Shape> out;
    for (Mode mode : {Mode::Hermite, Mode::Bezier, Mode::BSpline, Mode::Linear})
        for (bool closed : {false, true})
            for (Tangents tangents : {Tangents::Normalized, Tangents::Raw, Tangents::NodeForward})
                for (bool nodeTension : {false, true}) out.push_back({mode, closed, tangents, nodeTension});
    return out;
}

// Seven nodes (two whole Bezier segments) off every axis, each turned and
// with a tension of its own.
Spline* MakeShape(const Shape& shape) {
    Spline* spline = MakeSpline(
        {{0, 0, 0}, {2, 1.5f, 0.5f}, {4.5f, -0.5f, 1}, {7, 2, -1}, {9, 0.25f, 0.75f}, {11.5f, 3, 0}, {14, 1, -2}},
        shape.mode, shape.closed);
    spline->tangentMode = shape.tangents;
    spline->useNodeTension = shape.nodeTension;
    // Rotation and tension grow with the index, from no turn and 0.3 at node 0 to (60, 150, 0) and
    // 1.2 at node 6, so reading the wrong node's value shows in the result.
    for (int i = 0; i < 7; ++i) {
        Node(spline, i)->transform()->set_rotation(Quaternion::Euler(Vector3{10.0f * float(i), 25.0f * float(i), 0}));
        Node(spline, i)->tension = 0.3f + 0.15f * float(i);
    }
    // MakeSpline built the spline before the tangent mode, tensions and rotations were set. This
    // rebuild makes the length table match them.
    spline->UpdateSpline();
    return spline;
}

TEST_F(SplineQueryExactnessTest, QueriesGiveWhatTheNodesGiveThroughEveryChange) {
    // Each change is made after queries have read the spline, and none but
    // the rebuild rebuilds it: what was kept must not outlive what it read.
    for (const Shape& shape : AllShapes()) {
        SCOPED_TRACE(shape.Name());
        Spline* spline = MakeShape(shape);
        // The changes pile up on one spline, so their order matters: each entry acts on the state
        // left by those before it.
        const struct Change {
            const char* name;
            std::function<void()> apply;
        } changes[] = {
            {"as built", [] {}},
            {"an inner node moved",
             [&] {
                 Node(spline, 3)->set_Position({7, 2.5f, -1});
             }},
            {"the first node moved",
             [&] {
                 Node(spline, 0)->set_Position({-1, 0.5f, 0});
             }},
            {"the last node moved",
             [&] {
                 Node(spline, 6)->set_Position({15, 1, -2.5f});
             }},
            {"a node moved back where it was",
             [&] {
                 // Node 3 is back at its built position while nodes 0 and 6 stay moved, so neither
                 // the first nor the latest kept values would fit.
                 Node(spline, 3)->set_Position({7, 2, -1});
             }},
            {"a node turned",
             [&] {
                 Node(spline, 2)->transform()->set_rotation(Quaternion::Euler(Vector3{0, 80, 30}));
             }},
            {"a node's tension", [&] { Node(spline, 1)->tension = 1.7f; }},
            {"the spline's tension", [&] { spline->tension = 0.9f; }},
            {"node tensions switched", [&] { spline->useNodeTension = !spline->useNodeTension; }},
            {"the tangent mode", [&] { spline->tangentMode = Tangents::NodeForward; }},
            {"the whole spline moved and turned",
             [&] {
                 spline->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(Vector3{0, 40, 0}));
             }},
            {"the basis reads other nodes",
             [&] {
                 // The interpolator object stays the same and just its offsets change, so
                 // comparing the pointer to it would not reveal this.
                 const std::array<int, 4> offsets{0, 1, 1, 2};
                 spline->interpolator->set_NodeOffsets(offsets);
             }},
            {"another basis", [&] { spline->interpolator = std::make_unique<BSplineInterpolator>(); }},
            {"the mode changed but not yet built", [&] { spline->interpolationMode = Mode::Bezier; }},
            {"a rebuild", [&] { spline->UpdateSpline(); }},
            {"a node moved after the rebuild",
             [&] {
                 Node(spline, 5)->set_Position({11, 4, 1});
             }},
        };
        // Mismatches both checks the present change and leaves every segment freshly read for the
        // next one. The steps from the changed basis up to the rebuild run with settings the last
        // build did not use.
        for (const Change& change : changes) {
            change.apply();
            EXPECT_EQ(Mismatches(*spline), 0) << change.name;
        }
    }
}

TEST_F(SplineQueryExactnessTest, AQueryOverADestroyedNodeStillFails) {
    Spline* spline = MakeShape({Mode::Hermite, false, Tangents::Raw, false});
    // Reads all segments first, so values for the segments around node 3 can already be kept when
    // that node goes.
    EXPECT_EQ(Mismatches(*spline), 0);
    Object::DestroyImmediate(Node(spline, 3)->gameObject());
    // Segments away from the node still answer; those that read it fail as
    // the interpolator does, however often they were read before.
    EXPECT_TRUE(SameBits(spline->GetPositionOnSpline(0.02f), FromTheNodes(*spline, 0.02f, 0)));
    // By straight chords node 3 lies about 0.48 along the spline, so 0.5 and 0.45 fall in the
    // segments that start or end at it. The first segment, holding 0.02, reads no node beyond node
    // 2.
    EXPECT_THROW(spline->GetPositionOnSpline(0.5f), NullReferenceError);
    EXPECT_THROW(FromTheNodes(*spline, 0.5f, 0), NullReferenceError);
    EXPECT_THROW(spline->GetTangentToSpline(0.45f), NullReferenceError);
}

// The sub-step search as a plain binary search over the table.
SegmentParameter SearchedParameter(const Spline& spline, double p) {
    // The end is local 1 of the last segment, not local 0 of a segment after it, because no
    // segment starts at the last node.
    const SegmentParameter end{1.0, spline.LastSegmentStart()};
    if (p <= 0.0) return {0.0, 0};
    if (p > 1.0) return end;
    const auto& starts = spline.lengthData.subStarts;
    // lower_bound gives the first start that is not below p, and the entry before it is the last
    // start strictly below. A p equal to a start thus belongs to the earlier sub-step: with starts
    // 0, 0.25, 0.5, a p of 0.25 is sub-step 0 at its far end.
    const auto above = std::lower_bound(starts.begin(), starts.end(), p);
    // The first start is 0, so a p above 0 passes it. The search stays at the front for NaN, which
    // fails every comparison, and for an empty table; both answer the end.
    if (above == starts.begin()) return end;
    const size_t i = size_t(above - starts.begin()) - 1, acc = size_t(spline.lengthData.accuracy());
    // Sub-steps are stored segment after segment. On a Bezier spline of node step 3 with accuracy
    // 5, sub-step 7 is in segment 1, which starts at node 3, and its local parameter is (2 +
    // within) / 5.
    const int index = spline.NodeStep() * int(i / acc);
    if (index >= spline.NodeCount() - 1) return end;
    const double length = spline.lengthData.subLengths[i];
    // A sub-step of no length would divide 0 by 0; its start stands for the whole of it.
    const double within = length > 0.0 ? (p - starts[i]) / length : 0.0;
    return {(double(i % acc) + within) / double(acc), index};
}

TEST_F(SplineQueryExactnessTest, FindsTheSubStepABinarySearchFinds) {
    // Sub-steps of very different lengths put most parameters far from where
    // an even share of the length would, on both sides.
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        int accuracy;
    } cases[] = {
        {"even", PointsAlongX(6, 2.0f), 5},
        {"short then long", {{0, 0, 0}, {0.05f, 0, 0}, {0.1f, 0.02f, 0}, {30, 0, 0}, {60, 5, 0}}, 5},
        {"long then short", {{0, 0, 0}, {40, 0, 0}, {40.1f, 0.1f, 0}, {40.2f, 0, 0}, {40.3f, 0.1f, 0}}, 7},
        {"one sub-step per segment", {{0, 0, 0}, {1, 0, 0}, {50, 0, 0}, {51, 1, 0}}, 1},
        {"all on one point", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, 5},
    };
    // In "short then long" the first two of four segments hold roughly 0.1 of 60 units, so half of
    // the 20 sub-steps crowd below a parameter of about 0.002.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spline* spline = MakeSpline(c.points);
        spline->accuracy = c.accuracy;
        // The accuracy is the number of sub-steps per segment. It was set after MakeSpline had
        // built the table, so the table must be built again.
        spline->UpdateSpline();
        std::vector<double> ps{-1.0, 0.0, 1.0, 2.0, std::nan("")};
        for (int k = 1; k < 4000; ++k) ps.push_back(double(k) / 4000.0);
        for (double start : spline->lengthData.subStarts)
            ps.insert(ps.end(), {std::nextafter(start, -1.0), start, std::nextafter(start, 2.0)});
        int bad = 0;
        for (double p : ps) {
            const SegmentParameter found = spline->ToSegmentParameter(p), expected = SearchedParameter(*spline, p);
            if (found.index != expected.index || !SameBits(found.t, expected.t)) ++bad;
        }
        EXPECT_EQ(bad, 0);
    }
}

// The table built from the nodes: each sub-step's chords between points
// evaluated by the interpolator, summed in the same order.
struct Table {
    std::vector<double> lengths, starts;
    double total = 0.0;
};

Table TableFromTheNodes(const Spline& spline) {
    Table out;
    const int acc = spline.accuracy, step = spline.NodeStep();
    for (int s = 0; s < spline.SegmentCount(); ++s) {
        for (int k = 0; k < acc; ++k) {
            // Five chords measure each sub-step: at accuracy 5 a sub-step spans 0.2 of the segment
            // and h is 0.04.
            const double from = double(k) / acc, to = double(k + 1) / acc, h = 0.2 / acc;
            auto at = [&](double t) {
                return spline.interpolator->InterpolatePosition(t, spline, s * step, spline.IsClosedLoop(),
                                                                spline.liveNodes, 0);
            };
            Vector3 previous = at(from);
            double length = 0.0;
            // Repeated adding of h rounds, so the limit lies half a step past the end: the fifth
            // point is kept and a sixth is not. With accuracy 1, t runs 0.2 to 1.0 against a limit
            // of 1.1. The points must come from the same additions to match bit for bit.
            for (double t = from + h; t < to + h * 0.5; t += h) {
                const Vector3 current = at(t);
                const double dx = double(current.x) - double(previous.x), dy = double(current.y) - double(previous.y),
                             dz = double(current.z) - double(previous.z);
                length += std::sqrt(dx * dx + dy * dy + dz * dz);
                previous = current;
            }
            out.lengths.push_back(length);
            out.total += length;
        }
    }
    out.starts.assign(out.lengths.size(), 0.0);
    for (size_t i = 0; i < out.lengths.size(); ++i) {
        // Lengths become shares of the total before the starts sum them; dividing finished sums
        // instead would round differently. The spline needs a length above 0, since the total
        // divides.
        out.lengths[i] /= out.total;
        if (i + 1 < out.lengths.size()) out.starts[i + 1] = out.starts[i] + out.lengths[i];
    }
    return out;
}

void ExpectTableFromTheNodes(const Spline& spline) {
    const Table expected = TableFromTheNodes(spline);
    const SplineLengthData& table = spline.lengthData;
    EXPECT_TRUE(SameBits(table.total, expected.total)) << table.total << " " << expected.total;
    // The loop indexes both tables, so a difference in size must stop here. ASSERT leaves just
    // this helper; the calling test goes on.
    ASSERT_EQ(table.subLengths.size(), expected.lengths.size());
    ASSERT_EQ(table.subStarts.size(), expected.starts.size());
    for (size_t i = 0; i < expected.lengths.size(); ++i) {
        EXPECT_TRUE(SameBits(table.subLengths[i], expected.lengths[i])) << "sub-step " << i;
        EXPECT_TRUE(SameBits(table.subStarts[i], expected.starts[i])) << "sub-step " << i;
    }
}

TEST_F(SplineQueryExactnessTest, TheLengthTableSumsWhatTheNodesGive) {
    for (const Shape& shape : AllShapes()) {
        for (int accuracy : {1, 5, 8}) {
            SCOPED_TRACE(shape.Name() + " accuracy " + std::to_string(accuracy));
            Spline* spline = MakeShape(shape);
            spline->accuracy = accuracy;
            spline->UpdateSpline();
            ExpectTableFromTheNodes(*spline);
            // Measured again without a rebuild, after the segments were read.
            EXPECT_EQ(Mismatches(*spline), 0);
            // The nodes change but no rebuild follows, so Calculate must measure them as they read
            // now and not from values kept by the queries above. The new tension of node 0 counts
            // in shapes that use node tensions.
            Node(spline, 4)->set_Position({9, -1, 2});
            Node(spline, 0)->tension = 2.0f;
            spline->lengthData.Calculate(*spline);
            ExpectTableFromTheNodes(*spline);
        }
    }
}

}  // namespace
