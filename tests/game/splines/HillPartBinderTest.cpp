/*
 * Checks how a HillPartBinder makes a child hill follow the hill above it. The fixture holds one
 * parent hill on a ridge and adds children that have no spline of their own, so a spline they have
 * after a sync must come from the parent. Cases call SyncParameters directly or let the first
 * frame do it, then compare the child's fields and mesh. Without a hill above, a warning is logged
 * and the child keeps its values.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "game/framework/debug/DebugLogger.h"
#include "game/splines/HillPartBinder.h"
#include "game/splines/HillTestSupport.h"
#include "support/TestWorld.h"

using namespace engine;
using namespace hills_test;
using game::HillPartBinder;

namespace {

class HillPartBinderTest : public testing_support::WorldTest {
protected:
    HillPartBinderTest() {
        game::DebugLogger::set_Enabled(true);
        game::DebugLogger::set_Level(game::DebugLogger::kMessageLevel);
    }

    SplineMeshHillSettings* settings = MakeSettings();
    game::Spline* ridge = splines_test::MakeSpline(splines_test::PointsAlongX(5));
    // Declared last, since its initialiser uses both the settings and the ridge.
    SplineMeshHill* parent = MakeHill(ridge, {TwoLayers(), 4, 2.0f, "Parent"}, settings);

    // A child hill without a spline, with a binder.
    HillPartBinder* Child(Transform* under, int rangeLink) {
        // The null spline lets a test see that the binder supplied one.
        SplineMeshHill* child = MakeHill(nullptr, {{Layer(1.0f)}, 4, 1.0f, "Child"}, settings);
        child->transform()->SetParent(under);
        auto* binder = child->gameObject()->AddComponent<HillPartBinder>();
        binder->rangeLink = rangeLink;
        return binder;
    }
};

TEST_F(HillPartBinderTest, TheChildDrawsTheRangeItsLinkNames) {
    parent->rangeMode = 2;
    parent->rangeStart = 0.2f;
    parent->rangeEnd = 0.6f;
    struct Case {
        const char* name;
        int link;
        float start, end;
    };
    // The parent's range of 0.2 to 0.6 splits the ridge in three, and links 0, 1 and 2 pick the
    // middle, the start and the end. With link 5 the range 0 to 1 is the child's own, while spline
    // and range mode are still copied.
    const Case cases[] = {
        {"the same range", 0, 0.2f, 0.6f},
        {"the part before", 1, 0.0f, 0.2f},
        {"the part after", 2, 0.6f, 1.0f},
        {"an unknown link keeps the child's range", 5, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HillPartBinder* binder = Child(parent->transform(), c.link);
        binder->SyncParameters();
        SplineMeshHill* child = binder->hill.get();
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(binder->parentHill.get(), parent);
        EXPECT_EQ(child->spline.get(), ridge);
        EXPECT_EQ(child->rangeMode, 2);
        EXPECT_FLOAT_EQ(child->rangeStart, c.start);
        EXPECT_FLOAT_EQ(child->rangeEnd, c.end);
        ASSERT_NE(child->Mesh(), nullptr) << "rebuilt";
        // The ridge is 4 units long, so a start of 0.6 puts the first vertex at x = 2.4.
        EXPECT_NEAR(child->Mesh()->vertices()[0].x, 4.0f * c.start, 0.02f);
    }
}

TEST_F(HillPartBinderTest, ChosenValuesAreCopied) {
    auto* texture = World::current().Create<Texture2D>(2, 2);
    parent->texture = Ref(texture);
    parent->uvRemap = {true, 0.1f, 0.9f, 0.2f, 0.8f};
    parent->uvScale = {3, 4};
    parent->uvOffset = {0.5f, 0.25f};
    parent->size = {1, 7};
    parent->noUInset = parent->noVInset = parent->flipU = true;
    struct Case {
        const char* name;
        bool materials, uv, size, insets, flip;
    };
    const Case cases[] = {
        {"the defaults", true, false, false, true, true},
        {"everything", true, true, true, true, true},
        {"nothing", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HillPartBinder* binder = Child(parent->transform(), 0);
        binder->copyMaterials = c.materials;
        binder->copyUv = c.uv;
        binder->copySize = c.size;
        binder->copyInsets = c.insets;
        binder->copyFlipU = c.flip;
        binder->SyncParameters();
        const SplineMeshHill& child = *binder->hill;
        EXPECT_EQ(child.texture.get() == texture, c.materials);
        // The remap goes with the materials switch, not with the uv one.
        EXPECT_EQ(child.uvRemap.enabled, c.materials);
        // The child has one layer, so one material; without the copy none have been made.
        EXPECT_EQ(child.materials.size(), c.materials ? 1u : 0u) << "materials made again";
        EXPECT_EQ(child.uvScale == Vector2(3, 4), c.uv);
        EXPECT_EQ(child.uvOffset == Vector2(0.5f, 0.25f), c.uv);
        EXPECT_EQ(child.size.y == 7.0f, c.size);
        EXPECT_EQ(child.noUInset && child.noVInset, c.insets);
        EXPECT_EQ(child.flipU, c.flip);
    }
}

TEST_F(HillPartBinderTest, TheGrandparentsHillIsFollowedWhenTheParentHasNone) {
    GameObject* group = GameObject::Create("Group");
    group->transform()->SetParent(parent->transform());
    HillPartBinder* binder = Child(group->transform(), 2);
    // No direct sync here: the binder does it in its first frame.
    Frames(1);
    EXPECT_EQ(binder->parentHill.get(), parent);
    EXPECT_EQ(binder->hill->spline.get(), ridge);
}

TEST_F(HillPartBinderTest, WithoutAHillAboveItWarnsOnceAndChangesNothing) {
    GameObject* top = GameObject::Create("Top");
    GameObject* middle = GameObject::Create("Middle");
    middle->transform()->SetParent(top->transform());
    HillPartBinder* binder = Child(middle->transform(), 2);
    // Read from the object, because binder->hill stays null when no hill is found above.
    SplineMeshHill* child = binder->GetComponent<SplineMeshHill>();
    child->rangeStart = 0.3f;
    binder->SyncParameters();
    EXPECT_EQ(CountLogs(LogType::Warning, "Middle"), 1);
    EXPECT_EQ(child->spline.get(), nullptr);
    EXPECT_FLOAT_EQ(child->rangeStart, 0.3f);
    EXPECT_EQ(binder->parentHill.get(), nullptr);
    EXPECT_EQ(binder->hill.get(), nullptr);
}

TEST_F(HillPartBinderTest, ABinderWithoutAParentWarnsToo) {
    SplineMeshHill* lone = MakeHill(nullptr, {{Layer(1.0f)}}, settings);
    auto* binder = lone->gameObject()->AddComponent<HillPartBinder>();
    binder->SyncParameters();
    // With no parent to name, the warning is found by the text HillPartBinder.
    EXPECT_EQ(CountLogs(LogType::Warning, "HillPartBinder"), 1);
}

}  // namespace
