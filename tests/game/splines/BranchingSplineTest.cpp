/*
 * Moves a position through networks of splines that meet at shared nodes and checks where it ends
 * up. The fixture builds splines that hold the same SplineNode object, gathers them in a
 * BranchingSpline and hands Advance a chooser that picks one of the options at a junction. Results
 * are read from the BranchingSplineParameter, which Advance changes in place, and from the options
 * the chooser saved. Other cases cover open ends, missing splines or choosers, the limit on
 * passes, the node queries and the key-driven mover.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "game/framework/Exceptions.h"
#include "game/splines/BranchingSpline.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using game::BranchChooser;
using game::BranchingSpline;
using game::BranchingSplineParameter;
using game::BranchingSplineTestMover;
using game::BranchOption;
using game::Spline;
using game::SplineNode;
using splines_test::MakeSpline;

namespace {

// A linear spline through existing nodes (shared ones included) and new
// ones made at the given points, in order.
struct Point {
    // When set, this node itself joins the list and `at` is ignored, which is why junctions are
    // written {j, {}}; when null, a new node is made at `at`.
    SplineNode* shared = nullptr;
    Vector3 at;
};

class BranchingSplineTest : public testing_support::WorldTest {
protected:
    Spline* Through(const std::string& name, const std::vector<Point>& points) {
        World::current().BeginBatch();
        GameObject* go = GameObject::Create(name);
        auto* spline = go->AddComponent<Spline>();
        spline->interpolationMode = Spline::InterpolationMode::Linear;
        for (const Point& p : points) {
            SplineNode* node = p.shared;
            if (!node) {
                GameObject* n = GameObject::Create(name + " node");
                n->transform()->set_position(p.at);
                node = n->AddComponent<SplineNode>();
            }
            spline->nodes.emplace_back(node);
        }
        World::current().EndBatch();
        return spline;
    }
    SplineNode* NewNode(Vector3 at) {
        GameObject* n = GameObject::Create("Junction");
        n->transform()->set_position(at);
        return n->AddComponent<SplineNode>();
    }
    BranchingSpline* Network(std::vector<Spline*> splines) {
        auto* network = GameObject::Create("Network")->AddComponent<BranchingSpline>();
        for (Spline* s : splines) network->splines.emplace_back(s);
        return network;
    }
    // Takes the first option and remembers what was offered.
    BranchChooser First() {
        // The lambda captures the fixture, so it must not outlive the test. Each call overwrites
        // `offered`, so after several junctions only the last set of options is left; front()
        // needs a list that is not empty.
        return [this](const BranchingSplineParameter&, const std::vector<BranchOption>& options) {
            offered = options;
            return options.front();
        };
    }
    std::vector<BranchOption> offered;
};

TEST_F(BranchingSplineTest, AcrossASharedEndNodeThePositionLeavesTheNodeOnTheOtherSpline) {
    struct Case {
        const char* name;
        bool otherStartsThere;
        bool reversedAfter;
    };
    // B joins the same two points in both rows, and only its node order differs. Leaving the node
    // means a rising parameter when B starts there and a falling one when B ends there, so only
    // the second row expects reversed.
    const Case cases[] = {
        {"the other spline starts at the node", true, false},
        {"the other spline ends at the node", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplineNode* j = NewNode({10, 0, 0});
        Spline* a = Through("A", {{nullptr, {0, 0, 0}}, {j, {}}});
        Spline* b = c.otherStartsThere ? Through("B", {{j, {}}, {nullptr, {10, 10, 0}}})
                                       : Through("B", {{nullptr, {10, 10, 0}}, {j, {}}});
        BranchingSpline* network = Network({a, b});
        // A is 10 units long, so 0.5 is x = 5 and a distance of 10 carries the position past the
        // node.
        BranchingSplineParameter position(a, 0.5f);
        network->Advance(position, First(), 10.0f);
        EXPECT_EQ(position.spline.get(), b);
        EXPECT_EQ(position.reversed, c.reversedAfter);
        ASSERT_EQ(offered.size(), size_t(1));
        // Five units on A, the other five on B away from the node.
        splines_test::ExpectNear(network->GetPosition(position), {10, 5, 0}, 0.02f);
        EXPECT_EQ(network->depth, 0);
    }
}

TEST_F(BranchingSplineTest, AMiddleJunctionOffersBothWaysOfTheOtherSplineAndTheWayOn) {
    SplineNode* j = NewNode({5, 0, 0});
    Spline* a = Through("A", {{nullptr, {0, 0, 0}}, {j, {}}, {nullptr, {10, 0, 0}}});
    Spline* b = Through("B", {{nullptr, {5, -5, 0}}, {j, {}}, {nullptr, {5, 5, 0}}});
    BranchingSpline* network = Network({a, b});
    // Parameter 0.25 of A is x = 2.5; reaching the junction at x = 5 takes 2.5 of the 5 units and
    // leaves 2.5 for the chosen branch.
    BranchingSplineParameter position(a, 0.25f);
    network->Advance(
        position,
        [&](const BranchingSplineParameter&, const std::vector<BranchOption>& options) {
            offered = options;
            return options[2];
        },
        5.0f);
    ASSERT_EQ(offered.size(), size_t(3));
    // The way on along the current spline comes first, then the other spline forwards, then
    // reversed. The way back along A is not offered.
    EXPECT_EQ(offered[0].spline.get(), a);
    EXPECT_FALSE(offered[0].reversed);
    EXPECT_EQ(offered[1].spline.get(), b);
    EXPECT_FALSE(offered[1].reversed);
    EXPECT_EQ(offered[2].spline.get(), b);
    EXPECT_TRUE(offered[2].reversed);
    // Chose B backwards: 2.5 units towards (5, -5).
    EXPECT_EQ(position.spline.get(), b);
    splines_test::ExpectNear(network->GetPosition(position), {5, -2.5f, 0}, 0.02f);
}

TEST_F(BranchingSplineTest, OpenEndsStopTheTravelAndDropTheRest) {
    Spline* a = MakeSpline(splines_test::PointsAlongX(3), Spline::InterpolationMode::Linear);
    BranchingSpline* network = Network({a});
    // Three points one unit apart make a spline 2 units long, so 50 overshoots in each row. Which
    // end is reached depends on the sign of the distance and on `reversed`: either one alone turns
    // the travel towards 0.
    const struct {
        float from, distance, to;
        bool reversed;
    } cases[] = {{0.5f, 50.0f, 1.0f, false}, {0.5f, -50.0f, 0.0f, false}, {0.5f, 50.0f, 0.0f, true}};
    for (const auto& c : cases) {
        // The second argument means forwards, hence the negation.
        BranchingSplineParameter position(a, !c.reversed, c.from);
        network->Advance(position, First(), c.distance);
        EXPECT_NEAR(position.parameter, c.to, 1e-4f) << c.distance << (c.reversed ? " reversed" : "");
        EXPECT_EQ(network->depth, 0);
    }
}

TEST_F(BranchingSplineTest, AnUnlistedSplineGivesWayToTheFirstListedOneAtAClampedParameter) {
    Spline* a = MakeSpline(splines_test::PointsAlongX(3));
    Spline* other = MakeSpline(splines_test::PointsAlongX(2));
    BranchingSpline* network = Network({a});
    const struct { Spline* spline; } cases[] = {{other}, {nullptr}};
    for (const auto& c : cases) {
        BranchingSplineParameter position(c.spline, 1.5f);
        // The parameter 1.5 is brought back into 0 to 1, giving 1.0 on the new spline.
        network->ValidateParameter(position);
        EXPECT_EQ(position.spline.get(), a);
        EXPECT_FLOAT_EQ(position.parameter, 1.0f);
    }
    // With no splines there is nothing to fall back on: the queries give zero, identity and 0, and
    // Advance leaves the position on its unlisted spline.
    BranchingSpline* empty = Network({});
    BranchingSplineParameter position(other, 0.5f);
    splines_test::ExpectNear(empty->GetPosition(position), Vector3::zero(), 0.0f);
    EXPECT_EQ(empty->GetOrientation(position), Quaternion::identity());
    EXPECT_FLOAT_EQ(empty->GetCustomValue(position), 0.0f);
    empty->Advance(position, First(), 3.0f);
    EXPECT_EQ(position.spline.get(), other) << "nothing to move on";
}

TEST_F(BranchingSplineTest, AZeroDistanceAtAJunctionStepsTowardsThePreviousKnotAndStops) {
    SplineNode* j = NewNode({5, 0, 0});
    Spline* a = Through("A", {{nullptr, {0, 0, 0}}, {j, {}}, {nullptr, {10, 0, 0}}});
    Spline* b = Through("B", {{nullptr, {5, -5, 0}}, {j, {}}, {nullptr, {5, 5, 0}}});
    BranchingSpline* network = Network({a, b});
    BranchingSplineParameter position(a, 0.5f);
    network->Advance(position, First(), 0.0f);
    EXPECT_EQ(position.spline.get(), a);
    // The knot before 0.5 is at 0, so the gap is 0.5 and the step is the kJunctionStep share of
    // it. A distance of zero thus still changes the parameter, on the backward side.
    EXPECT_NEAR(position.parameter, 0.5f - 0.5f * BranchingSpline::kJunctionStep, 1e-6f);
}

TEST_F(BranchingSplineTest, TwelvePassesAreTheMostOneAdvanceDoes) {
    // Every knot costs two passes: one at the node, one in the segment after it.
    Spline* a = MakeSpline(splines_test::PointsAlongX(21), Spline::InterpolationMode::Linear);
    BranchingSpline* network = Network({a});
    BranchingSplineParameter position(a, 0.0f);
    network->Advance(position, First(), 20.0f);
    // Twelve passes at two per knot cover 6 segments of one unit, so 6 of the 20 units are
    // travelled and 14 are lost.
    EXPECT_NEAR(position.parameter, 6.0f / 20.0f, 1e-4f) << "the rest of the distance is dropped";
    EXPECT_EQ(network->depth, 0);
    network->Advance(position, First(), 1.0f);
    EXPECT_NEAR(position.parameter, 7.0f / 20.0f, 1e-3f) << "the next advance starts afresh";
}

TEST_F(BranchingSplineTest, ASplineOfNoLengthDoesNotMove) {
    // Both nodes lie on one point, so a distance divided by the length would give no finite
    // parameter.
    Spline* a = MakeSpline({{1, 1, 0}, {1, 1, 0}});
    BranchingSpline* network = Network({a});
    BranchingSplineParameter position(a, 0.5f);
    network->Advance(position, First(), 3.0f);
    EXPECT_TRUE(std::isfinite(position.parameter));
    splines_test::ExpectNear(network->GetPosition(position), {1, 1, 0}, 1e-5f);
}

TEST_F(BranchingSplineTest, AMissingChooserOrAChoiceOfNoSplineIsAnError) {
    SplineNode* j = NewNode({10, 0, 0});
    Spline* a = Through("A", {{nullptr, {0, 0, 0}}, {j, {}}});
    Spline* b = Through("B", {{j, {}}, {nullptr, {10, 10, 0}}});
    BranchingSpline* network = Network({a, b});
    BranchingSplineParameter position(a, 0.5f);
    EXPECT_THROW(network->Advance(position, nullptr, 10.0f), game::NullReferenceError);
    // A default BranchOption carries no spline. The same position is used again, so the failed
    // first call must leave it where this one still reaches the junction.
    EXPECT_THROW(network->Advance(
                     position, [](auto&, auto&) { return BranchOption(); }, 10.0f),
                 game::NullReferenceError);
    // The count must be back at zero although both calls left by an exception.
    EXPECT_EQ(network->depth, 0);
}

TEST_F(BranchingSplineTest, NodeQueriesFindKnotsNeighboursAndSplines) {
    SplineNode* j = NewNode({5, 0, 0});
    Spline* a = Through("A", {{nullptr, {0, 0, 0}}, {j, {}}, {nullptr, {10, 0, 0}}});
    Spline* b = Through("B", {{j, {}}, {nullptr, {5, 5, 0}}});
    // A is listed twice, and GetSplinesContaining below returns it twice, in list order.
    BranchingSpline* network = Network({a, b, a});
    EXPECT_EQ(BranchingSpline::FindNodeAt(*a, 0.5f), j);
    EXPECT_EQ(BranchingSpline::FindNodeAt(*a, 0.4f), nullptr);
    EXPECT_EQ(BranchingSpline::FindNodeAt(*b, 0.0f), j);
    EXPECT_EQ(BranchingSpline::FindNodeAt(*b, 1e-30f), nullptr) << "at 0 only an exact 0 matches";

    // Slot 0 holds the node before and slot 1 the node after; a missing neighbour is null, as
    // before the first knot of B.
    const auto around = BranchingSpline::GetNeighbourNodes(*a, j);
    EXPECT_EQ(around[0], a->liveNodes[0].get());
    EXPECT_EQ(around[1], a->liveNodes[2].get());
    const auto start = BranchingSpline::GetNeighbourNodes(*b, j);
    EXPECT_EQ(start[0], nullptr);
    EXPECT_EQ(start[1], b->liveNodes[1].get());
    const auto stranger = BranchingSpline::GetNeighbourNodes(*b, a->liveNodes[0].get());
    EXPECT_EQ(stranger[0], nullptr);
    EXPECT_EQ(stranger[1], j) << "the first knot for a node the spline does not hold";

    EXPECT_TRUE(BranchingSpline::IsMiddleNode(*a, j));
    EXPECT_FALSE(BranchingSpline::IsMiddleNode(*b, j));
    // The answer is also true for a node B does not hold, so true alone does not prove that the
    // node is on the spline.
    EXPECT_TRUE(BranchingSpline::IsMiddleNode(*b, a->liveNodes[0].get()));
    EXPECT_EQ(network->GetSplinesContaining(j), (std::vector<Spline*>{a, b, a}));
    // Two turns cancel: reversed with a negative distance is forwards again, reversed with a
    // positive one is not.
    EXPECT_TRUE(BranchingSpline::MovesForward(false, 1.0f));
    EXPECT_TRUE(BranchingSpline::MovesForward(true, -1.0f));
    EXPECT_FALSE(BranchingSpline::MovesForward(true, 1.0f));
}

TEST_F(BranchingSplineTest, TheTestMoverRunsWhileTheArrowKeysAreHeld) {
    Spline* a = MakeSpline({{0, 0, 0}, {100, 0, 0}}, Spline::InterpolationMode::Linear);
    BranchingSpline* network = Network({a});
    auto* mover = GameObject::Create("Mover")->AddComponent<BranchingSplineTestMover>();
    mover->branchingSpline = Ref(network);
    Frames(1);
    splines_test::ExpectNear(mover->transform()->position(), {0, 0, 0}, 1e-5f);
    InputInjector::Key(KeyCode::UpArrow, true);
    Frames(30, 0.1f);
    InputInjector::Key(KeyCode::UpArrow, false);
    Frames(1, 0.1f);
    const float x = mover->transform()->position().x;
    // Thirty frames of 0.1 s are 3 s, so 30 units at this speed. One frame is worth 1 unit, and
    // the tolerance of 1.01 lets the key take effect a frame early or late.
    EXPECT_NEAR(x, 30.0f, 1.01f) << "ten units a second";
    InputInjector::Key(KeyCode::DownArrow, true);
    Frames(10, 0.1f);
    InputInjector::Key(KeyCode::DownArrow, false);
    Frames(1, 0.1f);
    EXPECT_NEAR(mover->transform()->position().x, x - 10.0f, 1.01f);
}

}  // namespace
