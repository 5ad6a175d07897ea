/*
 * Builds small object trees with splines in them and checks which splines a registry collects when
 * it awakes, and in which order. Splines under the registry's own object come first, and the
 * parent is searched when there are none. Later additions go through Add, which drops duplicates
 * and nulls, and lookups ignore destroyed splines. A registry that finds nothing reports it in the
 * log, so the fixture keeps logging on while a test runs.
 */
#include <gtest/gtest.h>

#include "game/framework/debug/DebugLogger.h"
#include "game/splines/Spline.h"
#include "game/splines/SplineRegistry.h"
#include "game/splines/SplineTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace game;
using namespace splines_test;

namespace {

class SplineRegistryTest : public testing_support::WorldTest {
protected:
    // The last test counts logged messages, so logging has to be on whatever the build type. The
    // destructor returns to the build's default, not to the value found here.
    SplineRegistryTest() { DebugLogger::set_Enabled(true); }
    ~SplineRegistryTest() override { DebugLogger::set_Enabled(Debug::isDebugBuild()); }

    // Hangs a two-node spline under the parent. The order of the calls becomes the child order
    // that the expected names rely on.
    static Spline* Under(GameObject* parent, const std::string& name) {
        Spline* spline = MakeSpline(SplineSpec{PointsAlongX(2), Spline::InterpolationMode::Hermite, false, name});
        spline->transform()->SetParent(parent->transform());
        return spline;
    }
};

TEST_F(SplineRegistryTest, FillsFromItsObjectAndChildrenOrElseFromItsParent) {
    struct Case {
        const char* name;
        bool splineOnParent;
        bool childSplines;
        bool searchChildren;
        std::vector<std::string> expected;  // object names, in order
    };
    const Case cases[] = {
        {"two child splines, in child order", false, true, false, {"First", "Second"}},
        {"children win over the parent", true, true, false, {"First", "Second"}},
        {"the parent's spline alone", true, false, false, {"Parent"}},
        {"every spline under the parent, its own first", true, false, true, {"Parent", "Sibling"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case keeps the objects of the previous case out of this one.
        engine::World fresh;
        GameObject* parent =
            c.splineOnParent
                ? MakeSpline(SplineSpec{PointsAlongX(2), Spline::InterpolationMode::Hermite, false, "Parent"})
                      ->gameObject()
                : GameObject::Create("Parent");
        // Attached before the holder, so Sibling precedes Holder among the parent's children.
        if (c.splineOnParent) Under(parent, "Sibling");
        GameObject* holder = GameObject::Create("Holder");
        holder->transform()->SetParent(parent->transform());
        if (c.childSplines) {
            Under(holder, "First");
            Under(holder, "Second");
        }
        // Set up before it awakes, as a scene file does.
        fresh.BeginBatch();
        auto* filled = holder->AddComponent<SplineRegistry>();
        filled->searchChildren = c.searchChildren;
        fresh.EndBatch();

        std::vector<std::string> names;
        for (const auto& entry : filled->splines()) names.push_back(entry.second->gameObject()->name());
        EXPECT_EQ(names, c.expected);
        // The next check reads through the result, so a null must end the test here.
        ASSERT_NE(filled->FindSpline(), nullptr);
        EXPECT_EQ(filled->FindSpline()->gameObject()->name(), c.expected.front());
    }
}

TEST_F(SplineRegistryTest, ContainsOnlyLiveRegisteredSplines) {
    Spline* mine = MakeSpline(PointsAlongX(2));
    Spline* other = MakeSpline(PointsAlongX(2));
    auto* registry = mine->gameObject()->AddComponent<SplineRegistry>();
    EXPECT_TRUE(registry->Contains(mine));
    EXPECT_FALSE(registry->Contains(other));
    EXPECT_FALSE(registry->Contains(nullptr));
    registry->Add(other);
    registry->Add(other);
    registry->Add(nullptr);
    // The registry took its own object's spline when it was added, so two adds of the other spline
    // and one of null leave 2 entries.
    EXPECT_EQ(registry->splines().size(), 2u) << "no duplicates, no nulls";
    // The raw pointer must not be used once the object is destroyed. The handle is taken while the
    // spline lives and asked for its pointer afterwards.
    const Ref<Spline> handle(other);
    Object::DestroyImmediate(other->gameObject());
    EXPECT_FALSE(registry->Contains(handle.get())) << "a destroyed spline reads as missing";
    EXPECT_EQ(registry->FindSpline(), mine);
}

TEST_F(SplineRegistryTest, AssertsWhenItFindsNoSpline) {
    GameObject::Create("Lonely")->AddComponent<SplineRegistry>();
    EXPECT_EQ(CountLogs(LogType::Exception, "found no spline"), 1);
    // The count is again 1: the one exception logged holds both the complaint and the object's
    // name.
    EXPECT_EQ(CountLogs(LogType::Exception, "Lonely"), 1) << "names the registry";
}

}  // namespace
