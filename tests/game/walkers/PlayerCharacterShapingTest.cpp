// The player character in the hill-shaping level (loaded from a scene file,
// touches through the real frame loop): a tap while another finger shapes a
// hill waits one frame for walking to be allowed, and walks only when the
// hill is let go by then.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/input/InputInjector.h"
#include "game/pathnet/RouteFinder.h"
#include "game/shaping/ShapingScene.h"
#include "game/walkers/PlayerCharacter.h"

namespace walkers_test {
namespace {

using namespace engine;
using game::PlayerCharacter;

// Farther than twice the drag threshold: letting the hill go is no tap.
constexpr float kDragPixels = 30.0f;

struct ShapingCase {
    const char* name;
    bool shaping;
    // Frames after the tap's release that the hill is let go.
    int letGoAfter;
    bool walks;
};

void PrintTo(const ShapingCase& c, std::ostream* os) { *os << c.name; }

// A fresh level per case: the world belongs to the fixture.
class PlayerCharacterShapingTest : public shaping_test::ShapingTest, public testing::WithParamInterface<ShapingCase> {
protected:
    // The player on the road behind the hill, 2.5 m from its left end.
    PlayerCharacter* PlacePlayer() {
        Object::Destroy(GameObject::FindWithTag("Player"));
        input.Frames(1);
        World& w = World::current();
        w.BeginBatch();
        GameObject* go = GameObject::Create("Character");
        go->set_tag("Player");
        auto* player = go->AddComponent<PlayerCharacter>();
        player->isPlayer = true;
        player->halfHeightOffset = false;
        go->AddComponent<game::RouteFinder>()->raycastVisibility = false;
        w.EndBatch();
        player->SetSplineAndParameter(Get<game::Spline>("Road"), 2.5f / 13.0f);
        controller->InvokeOnPlayerChanged();
        input.Frames(1);
        return player;
    }
};

TEST_P(PlayerCharacterShapingTest, ATapWhileAHillIsShapedWalksOnlyIfTheHillIsLetGoByTheNextFrame) {
    const ShapingCase& k = GetParam();
    Load({shaping_test::Hill("Hill"), shaping_test::Road()});
    PlayerCharacter* player = PlacePlayer();
    const Vector2 handle = shaping_test::ScreenOf(Handle("Hill")->transform()->position());
    if (k.shaping) {
        InputInjector::Touch(1, TouchPhase::Began, handle);
        input.Frames(1);
        InputInjector::Touch(1, TouchPhase::Moved, handle + Vector2(0, kDragPixels));
        input.Frames(1);
        ASSERT_TRUE(Get<game::ShapeableHill>("Hill")->dragging);
        ASSERT_EQ(controller->walkingLockCount, 1);
    }
    // A tap on the road, 4 m right of the middle.
    const Vector2 tap = shaping_test::ScreenOf({4.0f, -0.5f, 2.0f});
    InputInjector::Touch(0, TouchPhase::Began, tap);
    input.Frames(1);
    InputInjector::Touch(0, TouchPhase::Ended, tap);
    input.Frames(1);
    EXPECT_EQ(player->IsWalking(), !k.shaping) << "a locked tap waits";
    for (int i = 1; i <= k.letGoAfter; ++i) {
        if (i == k.letGoAfter) InputInjector::Touch(1, TouchPhase::Ended, handle + Vector2(0, kDragPixels));
        input.Frames(1);
    }
    EXPECT_EQ(controller->walkingLockCount, 0);
    input.Frames(2);
    EXPECT_EQ(player->IsWalking(), k.walks);
    for (int i = 0; i < 600 && player->IsWalking(); ++i) input.Frames(1);
    const float x = player->transform()->position().x;
    if (k.walks) {
        EXPECT_NEAR(x, 4.0f, 0.05f);
    } else {
        EXPECT_NEAR(x, -4.0f, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerCharacterShapingTest,
                         testing::Values(ShapingCase{"NoHillHeldWalksAtOnce", false, 0, true},
                                         ShapingCase{"TheHillLetGoInTheNextFrameWalks", true, 1, true},
                                         ShapingCase{"TheHillLetGoAFrameLaterDropsTheTap", true, 2, false}),
                         [](const testing::TestParamInfo<ShapingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace walkers_test
