#include "game/walkers/MoveOnSpline.h"

#include <gtest/gtest.h>

#include "game/splines/Spline.h"
#include "game/splines/SplineTestSupport.h"
#include "game/walkers/SplineWalkOffset.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

class MoveOnSplineTest : public testing_support::WorldTest {
protected:
    Spline* MakeLine(const std::string& name, float y = 0.0f) {
        return MakeSpline(SplineSpec{{{0, y, 0}, {10, y, 0}}, Spline::InterpolationMode::Linear, false, name});
    }

    MoveOnSpline* MakeWalker(Spline* spline, const Vector3& at) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->set_position(at);
        auto* walker = go->AddComponent<MoveOnSpline>();
        walker->SetSpline(spline, false);
        return walker;
    }
};

TEST_F(MoveOnSplineTest, StandsHalfItsHeightAboveItsSpline) {
    Spline* line = MakeLine("Path");
    MoveOnSpline* walker = MakeWalker(line, {4, 0, 0});
    walker->transform()->set_localScale({1, 3, 1});
    walker->offset = {0.5f, 7, 2};
    Frames(1);
    ExpectNear(walker->offset, {0.5f, 1.5f, 0}, 1e-6f);
    // Found by the closest-point search from an off-curve point: to about 1e-3.
    ExpectNear(walker->transform()->position(), {4, 1.5f, 0}, 1e-3f);

    MoveOnSpline* placed = MakeWalker(line, {6, 2, 0});
    placed->offsetFromPosition = true;
    Frames(1);
    SCOPED_TRACE("an offset from the position wins");
    ExpectNear(placed->offset, {0, 2, 0}, 1e-3f);
}

TEST_F(MoveOnSplineTest, TakesTheOffsetOfEachNewSpline) {
    struct Case {
        const char* name;
        bool apply;
        bool hasWalkOffset;
        bool additive;
        Vector3 offset;
    };
    const Case cases[] = {
        {"replaced", true, true, false, {0, 2, 0}},
        {"added", true, true, true, {0, 2.5f, 0}},
        {"no walk offset keeps its own", true, false, false, {0, 0.5f, 0}},
        {"not applied", false, true, false, {0, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        Spline* from = MakeLine("From");
        Spline* to = MakeLine("To", 5.0f);
        if (c.hasWalkOffset) {
            auto* walkOffset = to->gameObject()->AddComponent<SplineWalkOffset>();
            walkOffset->offset = {0, 2, 0};
            walkOffset->additive = c.additive;
        }
        MoveOnSpline* walker = MakeWalker(from, {3, 0.5f, 0});
        walker->applySplineOffset = c.apply;
        fresh.Run(1, 0.02f);
        ASSERT_NEAR(walker->offset.y, 0.5f, 1e-6f);
        int changed = 0;
        walker->splineChanged.AddListener(Action<>([&] { ++changed; }));

        walker->SetSplineAndParameter(to, 0.5f);
        ExpectNear(walker->offset, c.offset, 1e-6f);
        EXPECT_EQ(changed, 1);
        walker->SnapTo(SplinePosition(to, 0.6f));
        ExpectNear(walker->offset, c.offset, 1e-6f);
        EXPECT_EQ(changed, 1);
    }
}

TEST_F(MoveOnSplineTest, TellsWhetherAHillCarriesIt) {
    Spline* hill = MakeLine("Hill");
    Spline* ridge = MakeLine("Ridge");
    ridge->transform()->SetParent(hill->transform());
    Spline* sibling = MakeLine("Sibling");
    sibling->transform()->SetParent(hill->transform());
    GameObject* plain = GameObject::Create("Plain");
    Spline* inPlain = MakeLine("InPlain");
    inPlain->transform()->SetParent(plain->transform());
    Spline* cousin = MakeLine("Cousin");
    cousin->transform()->SetParent(plain->transform());
    Spline* elsewhere = MakeLine("Elsewhere");

    MoveOnSpline* onRidge = MakeWalker(ridge, {1, 0, 0});
    MoveOnSpline* onInPlain = MakeWalker(inPlain, {1, 0, 0});
    MoveOnSpline* nowhere = MakeWalker(nullptr, {1, 0, 0});
    struct Case {
        const char* name;
        const MoveOnSpline* walker;
        const Component* hill;
        bool expected;
    };
    const Case cases[] = {
        {"its own spline", onRidge, ridge, true},
        {"the spline above its own", onRidge, hill, true},
        {"a sibling under a spline", onRidge, sibling, true},
        {"a sibling under a plain object", onInPlain, cousin, false},
        {"an unrelated spline", onRidge, elsewhere, false},
        {"no spline of its own", nowhere, hill, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.walker->IsOnSpline(c.hill, true), c.expected);
        EXPECT_EQ(c.walker->IsOnSpline(c.hill, false), c.expected);
    }
}

}  // namespace
