/*
 * Checks the search that turns a screen tap into positions on spline paths: which candidates are
 * accepted, in what order they come and which keys they get. The fixture lays out three paths,
 * lets them settle and projects one tap point; the tests then compare FindTargets, which returns
 * an ordered map, with FindClosestTarget, which returns a single position or nothing. A null
 * collection searches the paths of the scene, while a pointer to a vector restricts the search to
 * its entries.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PathNetFixture.h"
#include "game/pathnet/TargetSearchSettings.h"

namespace pathnet_test {
namespace {

using game::SplinePosition;
using game::TargetSearchSettings;

// Three flat paths from x -5 to 5 at y 0, 1 and 3.
class TapTargetTest : public PathNetTest {
protected:
    void SetUp() override {
        low = MakePath({"Low", {{-5, 0}, {5, 0}}});
        mid = MakePath({"Mid", {{-5, 1}, {5, 1}}});
        high = MakePath({"High", {{-5, 3}, {5, 3}}});
        Settle();
        // The tap lies 0.2 below Mid, 0.8 above Low and 2.2 below High, so the distances differ
        // clearly and the order does not hang on rounding.
        tap = ScreenOf({2, 0.8f, 0});
    }

    std::vector<std::string> Names(const Intersector::TargetMap& map) const {
        std::vector<std::string> out;
        for (const auto& [key, target] : map) out.push_back(target.Spline()->gameObject()->name());
        return out;
    }

    // Measured at z 0, where the fixture's paths and the tap lie. It converts world distances into
    // the pixel distances that the search works with.
    float PixelsPerMetre() const { return ScreenOf({0, 1, 0}).y - ScreenOf({0, 0, 0}).y; }

    SplineIntersector* low = nullptr;
    SplineIntersector* mid = nullptr;
    SplineIntersector* high = nullptr;
    Vector2 tap;
};

TEST_F(TapTargetTest, CandidatesComeNearestFirstWithKeysOfTheWeightedDistance) {
    const auto map = Intersector::FindTargets(nullptr, nullptr, tap);
    EXPECT_EQ(Names(map), (std::vector<std::string>{"Mid", "Low", "High"}));
    const float unit = PixelsPerMetre();
    const float expected[] = {0.2f, 0.8f, 2.2f};
    for (size_t i = 0; i < map.Count(); ++i) {
        // Equal weights are stored as root two, so Mid's key is 1.414 * 0.2 * unit rather than the
        // plain pixel distance.
        EXPECT_NEAR(map.KeyAt(i), std::sqrt(2.0f) * expected[i] * unit, 0.05f) << "candidate " << i;
        EXPECT_NEAR(map.ValueAt(i).Position().x, 2.0f, 0.01f) << "candidate " << i;
    }
    auto closest = Intersector::FindClosestTarget(nullptr, nullptr, tap);
    ASSERT_TRUE(closest);
    EXPECT_EQ(closest->Spline(), mid->spline.get());
}

TEST_F(TapTargetTest, PathsThatIgnoreTapsOrRefuseTheTagYieldNothing) {
    struct Case {
        const char* name;
        bool ignoreTaps;
        const char* allowedTag;
        const char* searchTag;
        const char* closest;
    } cases[] = {
        {"plain", false, "", "", "Mid"},
        {"ignores taps", true, "", "", "Low"},
        {"other tag", false, "Player", "Sheep", "Low"},
        {"same tag", false, "Sheep", "Sheep", "Mid"},
        {"no search tag", false, "Player", "", "Mid"},
    };
    for (const Case& c : cases) {
        // Both fields are written in each pass, so no case inherits the setting of the one before.
        // When Mid is refused, Low is the next nearest.
        mid->ignoreTaps = c.ignoreTaps;
        mid->allowedTag = c.allowedTag;
        TargetSearchSettings settings(c.searchTag, false, false, Mathf::Infinity, 1, 1);
        auto closest = Intersector::FindClosestTarget(nullptr, &settings, tap);
        ASSERT_TRUE(closest) << c.name;
        EXPECT_EQ(closest->Spline()->gameObject()->name(), c.closest) << c.name;
    }
}

TEST_F(TapTargetTest, TheNearestSearchAcceptsOnlyKeysBelowTheMaximumWhichAreRootTwoTimesTheDistance) {
    // With Mid out, Low is the nearest. High is 2.2 / 0.8 = 2.75 times as far away, beyond the
    // largest maximum tried, so the counts stay at 0 or 1.
    mid->ignoreTaps = true;
    const float lowDistance = 0.8f * PixelsPerMetre();
    struct Case {
        float maxDistance;
        bool nearestFound;
        size_t allFound;
    } cases[] = {
        {lowDistance * 1.2f, false, 1},  // true distance below, weighted key above
        {lowDistance * 1.5f, true, 1},
        {lowDistance * 0.9f, false, 0},
    };
    for (const Case& c : cases) {
        TargetSearchSettings settings("", false, false, c.maxDistance, 1, 1);
        // The two searches compare the maximum with different values: this one with the weighted
        // key, FindTargets with the plain distance. A maximum of 1.2 times Low's distance
        // therefore fails here, as 1.414 > 1.2, but passes there.
        EXPECT_EQ(bool(Intersector::FindClosestTarget(nullptr, &settings, tap)), c.nearestFound) << c.maxDistance;
        EXPECT_EQ(Intersector::FindTargets(nullptr, &settings, tap).Count(), c.allFound) << c.maxDistance;
    }
}

TEST_F(TapTargetTest, EqualKeysKeepCandidateOrder) {
    // Two paths in the same place: the same key, exactly.
    SplineIntersector* up = MakePath({"Up", {{-5, 5}, {5, 5}}, 20.0f});
    SplineIntersector* down = MakePath({"Down", {{-5, 5}, {5, 5}}, 20.0f});
    Settle();
    const std::vector<Intersector*> both{up, down};
    const Vector2 centre = ScreenOf({2, 0, 20});
    const auto map = Intersector::FindTargets(&both, nullptr, centre);
    ASSERT_EQ(map.Count(), 2u);
    EXPECT_EQ(Names(map), (std::vector<std::string>{"Up", "Down"}));
    // Equal keys do not replace each other in the map: the later candidate's key is raised by one
    // step, which also keeps it behind the earlier one.
    EXPECT_EQ(map.KeyAt(1), map.KeyAt(0) + Intersector::kKeyRaise);
    EXPECT_EQ(Intersector::FindClosestTarget(&both, nullptr, centre)->Spline(), up->spline.get());
}

TEST_F(TapTargetTest, ATapBeyondTheUsableRangeYieldsTheRangeEnd) {
    low->parameterRange = {0.2f, 0.8f};
    low->UpdateActiveRange();
    const std::vector<Intersector*> only{low};
    const auto map = Intersector::FindTargets(&only, nullptr, ScreenOf({4.5f, 0, 0}));
    ASSERT_EQ(map.Count(), 1u);
    // The tap at x 4.5 would be parameter 0.95, past the range. Its end at 0.8 lies at x = -5 +
    // 0.8 * 10 = 3.
    EXPECT_FLOAT_EQ(map.ValueAt(0).Parameter(), 0.8f);
    EXPECT_NEAR(map.ValueAt(0).Position().x, 3.0f, 1e-4f);
}

TEST_F(TapTargetTest, HiddenCandidatesCountOnlyWithoutTheSightTest) {
    // Placed at the tap's x and Mid's height, nearer the camera than the paths, so it hides Mid
    // there but leaves Low in view.
    MakeOccluder({2, 1, -1}, {1, 0.5f, 0.2f});
    struct Case {
        bool checkLineOfSight;
        const char* closest;
    } cases[] = {{false, "Mid"}, {true, "Low"}};
    for (const Case& c : cases) {
        TargetSearchSettings settings("", c.checkLineOfSight, false, Mathf::Infinity, 1, 1);
        EXPECT_EQ(Intersector::FindClosestTarget(nullptr, &settings, tap)->Spline()->gameObject()->name(), c.closest)
            << "line of sight " << c.checkLineOfSight;
    }
}

TEST_F(TapTargetTest, AnEmptyCollectionYieldsNothing) {
    // A collection without entries differs from a null one: it finds nothing instead of falling
    // back to the scene.
    const std::vector<Intersector*> none;
    EXPECT_FALSE(Intersector::FindClosestTarget(&none, nullptr, tap));
    EXPECT_TRUE(Intersector::FindTargets(&none, nullptr, tap).empty());
}

TEST_F(TapTargetTest, EachIntersectorFamilySearchesOnlyItsOwnKind) {
    // At y 0.75 this path is 0.05 from the tap, so it comes first in a search that includes its
    // kind. Its absence from Mid's results shows the filter by kind.
    MakePath<EndRayIntersector>({"End", {{-5, 0.75f}, {5, 0.75f}}});
    Settle();
    EXPECT_EQ(Names(mid->FindAllTargets(nullptr, tap)), (std::vector<std::string>{"Mid", "Low", "High"}));
    EXPECT_EQ(Names(Intersector::FindTargets(nullptr, nullptr, tap)),
              (std::vector<std::string>{"End", "Mid", "Low", "High"}));
    auto* endRay = GameObject::Find("End")->GetComponent<EndRayIntersector>();
    EXPECT_EQ(Names(endRay->FindAllTargets(nullptr, tap)), (std::vector<std::string>{"End"}));
}

TEST(TargetSearchSettingsTest, WeightsAreStoredNormalisedAndDoubled) {
    const float root2 = std::sqrt(2.0f);
    EXPECT_NEAR(TargetSearchSettings::Default().Weights().x, root2, 1e-6f);
    TargetSearchSettings copy;
    EXPECT_NEAR(copy.Weights().y, root2, 1e-6f);
    EXPECT_EQ(copy.MaxDistance(), Mathf::Infinity);
    EXPECT_FALSE(copy.CheckLineOfSight());
    // The vector (3, 4) has length 5, so it becomes (0.6, 0.8) and, doubled, (1.2, 1.6). Equal
    // weights give 0.7071 * 2 = root two in the same way.
    TargetSearchSettings wide("", false, false, 10, 3, 4);
    EXPECT_NEAR(wide.Weights().x, 1.2f, 1e-6f);
    EXPECT_NEAR(wide.Weights().y, 1.6f, 1e-6f);
}

}  // namespace
}  // namespace pathnet_test
