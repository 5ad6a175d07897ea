/*
 * Checks single nodes on a path: which nodes count as neighbours, what a move between two nodes
 * costs, how partners are linked, and when nodes are released. The fixture lets the paths start,
 * wipes the crossings found then, and places its own nodes by hand, so the parameters are exact.
 * Most checks ask a node for its neighbours and turn the list into a short string of indices. The
 * same node is held by its path's list and by the fixture, and several tests depend on which of
 * the two lets go first.
 */
#include <gtest/gtest.h>

#include "PathNetFixture.h"
#include "game/framework/Exceptions.h"
#include "game/pathnet/Intersection.h"

namespace pathnet_test {
namespace {

// One 10 m path with nodes at 0.25, 0.5 and 0.75; the node at 0.5 crosses a
// second path.
class IntersectionTest : public PathNetTest {
protected:
    // Settle comes before the clearing because the paths find their crossings on the first frame.
    // Cleared earlier, the lists would fill again behind the hand-made nodes.
    void SetUp() override {
        path = MakePath({"Path", {{0, 0}, {10, 0}}});
        other = MakePath({"Other", {{5, -5}, {5, 5}}, 0.0f});
        Settle();
        path->ClearIntersections();
        other->ClearIntersections();
        for (float p : {0.25f, 0.5f, 0.75f}) nodes.push_back(Add(path, p));
        partner = other->AddIntersection(-1, nodes[1], 0.5f, {5, 0, 0}, {});
        // The partner got nodes[1] as its other when it was made, but nodes[1] was added with
        // none, so the link back has to be set here.
        nodes[1]->SetOther(partner);
    }

    std::shared_ptr<Intersection> Add(Intersector* on, float p) {
        return on->AddIntersection(1, nullptr, p, on->spline->GetPositionOnSpline(p), {});
    }

    // Keeps the order of the list and ends each entry with a space, so "partner 0 2 " also checks
    // that the partner comes first. A node the fixture doesn't hold adds nothing to the string.
    std::string Names(const Intersector::NodeList& list) const {
        std::string out;
        for (const auto& n : list) {
            if (n == partner) out += "partner ";
            for (size_t i = 0; i < nodes.size(); ++i)
                if (n == nodes[i]) out += std::to_string(i) + " ";
        }
        return out;
    }

    SplineIntersector* path = nullptr;
    SplineIntersector* other = nullptr;
    // These are owning references: a node stays alive after its path's list is cleared until its
    // entry here is dropped too.
    std::vector<std::shared_ptr<Intersection>> nodes;
    std::shared_ptr<Intersection> partner;
};

// With nodes at 0.25, 0.5 and 0.75, a temporary at 0.6 has node 1 below and node 2 above:
// direction 1 gives "2 ", -1 gives "1 ", and 0 and 10 give both. A temporary exactly at 0.5 gets
// only the stored node there, whatever the direction.
TEST_F(IntersectionTest, NeighboursFollowTheDirectionAndThePlace) {
    struct Case {
        const char* place;
        float parameter;  // < 0: the stored node at 0.5 itself
        int direction;
        const char* expected;
    } cases[] = {
        {"stored node", -1, 0, "partner 0 2 "}, {"stored node", -1, 1, "partner 2 "},
        {"stored node", -1, -1, "partner 0 "},  {"stored node", -1, 10, "partner 0 2 "},
        {"before the first", 0.1f, 0, "0 "},    {"before the first", 0.1f, 1, "0 "},
        {"before the first", 0.1f, -1, ""},     {"before the first", 0.1f, 10, "0 "},
        {"on a node", 0.5f, 0, "1 "},           {"on a node", 0.5f, 1, "1 "},
        {"on a node", 0.5f, -1, "1 "},          {"on a node", 0.5f, 10, "1 "},
        {"between nodes", 0.6f, 0, "1 2 "},     {"between nodes", 0.6f, 1, "2 "},
        {"between nodes", 0.6f, -1, "1 "},      {"between nodes", 0.6f, 10, "1 2 "},
        {"after the last", 0.9f, 0, "2 "},      {"after the last", 0.9f, 1, ""},
        {"after the last", 0.9f, -1, "2 "},     {"after the last", 0.9f, 10, "2 "},
    };
    for (const Case& c : cases) {
        path->direction = c.direction;
        Intersection temporary(0, path, c.parameter);
        // Binds to one of the two nodes without copying. For the stored cases the temporary is
        // built with parameter -1 but not asked anything.
        Intersection& node = c.parameter < 0 ? *nodes[1] : temporary;
        EXPECT_EQ(Names(node.GetNeighbours(false, false)), c.expected) << c.place << ", direction " << c.direction;
    }
}

// Side -1 looks below the parameter, 1 above it and 0 both ways, and the return value is the
// number of nodes added. A node exactly at the parameter counts for side 1: at 0.5 it gives node
// 1, not node 2.
TEST_F(IntersectionTest, AddNeighboursAtTakesOnlyTheSideAskedFor) {
    struct Case {
        int side;
        float parameter;
        int count;
        const char* expected;
    } cases[] = {{-1, 0.6f, 1, "1 "}, {1, 0.6f, 1, "2 "}, {0, 0.6f, 2, "1 2 "}, {1, 0.5f, 1, "1 "}, {-1, 0.1f, 0, ""}};
    for (const Case& c : cases) {
        Intersector::NodeList list;
        EXPECT_EQ(path->AddNeighboursAt(list, c.side, c.parameter), c.count)
            << "side " << c.side << " at " << c.parameter;
        EXPECT_EQ(Names(list), c.expected) << "side " << c.side << " at " << c.parameter;
    }
}

TEST_F(IntersectionTest, CachedNeighboursAreReturnedUntilRebuilt) {
    // A copy, so the later rebuild can't change it. Node 0 has only node 1 beside it, on the
    // higher side, so direction -1 leaves nothing in a rebuilt list.
    const auto first = nodes[0]->GetNeighbours(false, false);
    path->direction = -1;
    EXPECT_EQ(nodes[0]->GetNeighbours(true, false), first);
    EXPECT_NE(nodes[0]->GetNeighbours(false, false), first);
}

TEST_F(IntersectionTest, CostsAlongThePathUseTheStartSectionAndAcrossTheWorldDistance) {
    auto a = Add(path, 0.1f);  // 1 m
    auto b = Add(path, 0.4f);  // 4 m
    // Added after both nodes were made, so the cost has to take the factors from the path when it
    // is asked for.
    AddSection(path, 2.0f, 1.5f);
    EXPECT_FLOAT_EQ(a->GetCost(b.get()), 2.25f) << "3 m / 2 * 1.5";
    EXPECT_FLOAT_EQ(b->GetCost(a.get()), 2.25f);
    EXPECT_FLOAT_EQ(a->GetCost(a.get()), 0.0f);
    // Also 3 m away from nodes[1], so the section factors would turn this into 2.25 as well; 3.0
    // shows they are left out.
    auto across = Add(other, 0.8f);  // (5, 3, 0)
    EXPECT_NEAR(nodes[1]->GetCost(across.get()), 3.0f, 1e-4f) << "the world distance, whatever the factors";
    EXPECT_THROW(a->GetCost(nullptr), game::NullReferenceError);
}

TEST_F(IntersectionTest, APartnerAtNearlyTheSameDepthIsLinkedWithoutASightTest) {
    // The partner node sits on a path behind an occluder; only the depth
    // difference decides whether the pair is tested.
    struct Case {
        float depth;
        bool linked;
    } cases[] = {{0.005f, true}, {0.5f, false}};
    for (const Case& c : cases) {
        // No frame runs inside the loop, so this path doesn't start and the only crossing between
        // the two is the pair linked by hand below.
        SplineIntersector* behind = MakePath({"Behind", {{4, -5}, {6, 5}}, c.depth});
        GameObject* occluder = MakeOccluder({5, 0, -2}, {4, 4, 0.5f});
        auto node = Add(path, 0.3f);
        auto far = behind->AddIntersection(-1, node, 0.5f, {5, 0, c.depth}, {});
        node->SetOther(far);
        const auto& list = node->GetNeighbours(false, true);
        EXPECT_EQ(std::find(list.begin(), list.end(), far) != list.end(), c.linked) << "depth " << c.depth;
        // The occluder hides the pair at both depths, so the link at 0.005 can't come from the
        // pair being visible.
        EXPECT_FALSE(node->IsPairVisible()) << "depth " << c.depth;
        Object::DestroyImmediate(occluder);
        Object::DestroyImmediate(behind->gameObject());
    }
}

TEST_F(IntersectionTest, ANodeNeverMovesAndComparesByParameter) {
    EXPECT_THROW(nodes[0]->set_Parameter(0.3f), game::NotSupportedError);
    EXPECT_THROW(nodes[0]->set_Spline(other->spline.get()), game::NotSupportedError);
    EXPECT_EQ(nodes[0]->CompareTo(nodes[1].get()), -1);
    EXPECT_EQ(nodes[1]->CompareTo(nodes[0].get()), 1);
    EXPECT_EQ(nodes[1]->CompareTo(nodes[1].get()), 0);
    // Null sorts before any node.
    EXPECT_EQ(nodes[1]->CompareTo(nullptr), 1);
    EXPECT_THROW(Intersection(0, nullptr, 0.5f), game::NullReferenceError);
}

TEST_F(IntersectionTest, ATemporaryNodeCachesItsPlaceOnScreen) {
    Intersection temporary(0, path, 0.5f);
    EXPECT_NEAR(temporary.WorldPoint().x, 5.0f, 1e-4f);
    const Vector2 screen = ScreenOf({5, 0, 0});
    EXPECT_NEAR(temporary.ScreenPoint().x, screen.x, 1e-3f);
    // A node built straight from a path and a parameter has no partner, and its depth difference
    // is then zero instead of an error.
    EXPECT_EQ(temporary.GetOther(), nullptr);
    EXPECT_EQ(temporary.GetDepthDelta(), 0.0f);
}

TEST_F(IntersectionTest, APartnerRemovedFromItsListIsGone) {
    EXPECT_EQ(nodes[1]->GetOther(), partner);
    // The fixture still owns the partner, so the node is alive; GetOther returns null because the
    // partner has left its path's list.
    other->ClearIntersections();
    EXPECT_EQ(nodes[1]->GetOther(), nullptr);
    EXPECT_EQ(Names(nodes[1]->GetNeighbours(false, false)), "0 2 ");
    EXPECT_THROW(nodes[1]->OtherIgnoreTaps(), game::NullReferenceError);
}

// Each partner caches a neighbour list that can name the other. If those lists owned their nodes,
// the pair would form a cycle and outlive the last outside reference.
TEST_F(IntersectionTest, PartnersWithCachedNeighboursDoNotKeepEachOtherAlive) {
    nodes[1]->GetNeighbours(false, false);
    partner->GetNeighbours(false, false);
    std::weak_ptr<Intersection> middle = nodes[1], across = partner;
    nodes.clear();
    partner.reset();
    path->ClearIntersections();
    other->ClearIntersections();
    EXPECT_TRUE(middle.expired());
    EXPECT_TRUE(across.expired());
}

TEST_F(IntersectionTest, TheCachedNeighboursLeaveOutDestroyedNodes) {
    auto temporary = Add(path, 0.9f);
    EXPECT_EQ(Names(temporary->GetNeighbours(false, false)), "2 ");
    nodes[2].reset();
    // The path held the last owning reference to node 2, so this destroys it. The temporary also
    // leaves the list but lives on through the local pointer, with its cached neighbours.
    path->ClearIntersections();
    EXPECT_EQ(temporary->GetNeighbours(true, false).size(), 0u);
}

}  // namespace
}  // namespace pathnet_test
