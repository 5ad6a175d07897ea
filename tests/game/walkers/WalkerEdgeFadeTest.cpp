/*
 * Checks a walker through its IPathWalker interface: the fade range is empty without a hill and
 * with a hill whose edgeFadeWidth is untouched, and becomes the path's parameter range once a
 * width is set.
 */
#include <gtest/gtest.h>

#include "game/framework/IPathWalker.h"
#include "game/splines/SplineMeshHill.h"
#include "tests/game/walkers/WalkerNetFixture.h"

namespace {

using namespace walkers_test;

class WalkerEdgeFadeTest : public WalkerNetTest {};

TEST_F(WalkerEdgeFadeTest, TheFadeRangeIsTheCrossingRangeOfAHillThatFades) {
    Intersector* path = Flat("Ridge", 0, 0);
    MoveOnSpline* walker = Walker(path, 0.3f);
    Frames(1);
    game::IPathWalker& seen = *walker;
    EXPECT_FLOAT_EQ(seen.GetPathParameter(), 0.3f);
    EXPECT_EQ(&seen.SplineChangedEvent(), &walker->splineChanged);
    EXPECT_FALSE(seen.GetEdgeFadeRange().has_value()) << "a path without a hill";

    auto* hill = path->gameObject()->AddComponent<game::SplineMeshHill>();
    EXPECT_FALSE(seen.GetEdgeFadeRange().has_value()) << "a hill that does not fade";
    hill->edgeFadeWidth = 0.5f;
    const auto range = seen.GetEdgeFadeRange();
    ASSERT_TRUE(range.has_value());
    // The width of 0.5 switches the range on but does not shrink it.
    EXPECT_EQ(*range, path->GetParameterRange());
}

}  // namespace
