// The panel's endless ping-pong along the content's looping path.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/camera/LoopingTweenGuiHelper.h"
#include "game/tween/TweenManager.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LoopingTweenGuiHelper;

namespace {

class LoopingTweenGuiHelperTest : public testing_support::WorldTest {
protected:
    // The tween manager is static and the tween under test never ends, so the manager is reset
    // before and after; otherwise the tween could run on into another test.
    LoopingTweenGuiHelperTest() { game::TweenManager::Reset(); }
    ~LoopingTweenGuiHelperTest() override { game::TweenManager::Reset(); }
};

TEST_F(LoopingTweenGuiHelperTest, TheTargetRunsThePathThereAndBackForEver) {
    GameObject* mover = GameObject::Create("Mover");
    mover->transform()->set_position({-3.0f, 0.0f, 0.0f});
    GameObject* look = GameObject::Create("Look");
    look->transform()->set_position({0.0f, 0.0f, -5.0f});
    auto* helper = GameObject::Create("Panel")->AddComponent<LoopingTweenGuiHelper>();
    helper->pathTarget = Ref(mover->transform());
    helper->lookTarget = Ref(look->transform());
    Frames(1);
    ASSERT_TRUE(helper->pathTween);
    EXPECT_EQ(helper->tween, helper->pathTween) << "the panel controls it";
    // An iteration count of -1 stands for no end.
    EXPECT_EQ(helper->pathTween->iterations(), -1);
    // The path's nodes run from (0, 0, 0) to (6, 1.5, 0), relative to the
    // start.
    Frames(240);
    // The path is relative to the start, so its far end lies at -3 + 6 = 3 in x and 0 + 1.5 in y,
    // reached after 240 frames.
    EXPECT_NEAR(mover->transform()->position().x, 3.0f, 0.05f);
    EXPECT_NEAR(mover->transform()->position().y, 1.5f, 0.05f);
    Frames(240);
    // A loop that began again from the start would be at x = 3 once more here; being at -3 shows
    // that it ran back.
    EXPECT_NEAR(mover->transform()->position().x, -3.0f, 0.05f) << "and back";
    EXPECT_NEAR(mover->transform()->position().y, 0.0f, 0.05f);
}

}  // namespace
