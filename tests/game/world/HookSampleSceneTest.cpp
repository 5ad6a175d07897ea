// The hook sample, run by the player headless with its input script: holding
// the handle with the finger to its right runs the hook along its rail to
// the right, the chain links it passes are pulled down towards the handle,
// and a drag on the crate flicks it up and to the right.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/math/Vector3.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

using testing_support::DumpedPosition;

TEST(HookSampleScene, TheInputScriptSteersTheHookPullsTheChainAndFlicksTheCrate) {
    const std::string content = Assets::contentRoot().string();
    testing_support::TempDataFolder data;
    auto dump = testing_support::PlayAndDump(content + "/scenes/hook-sample.scene.json",
                                             content + "/input/hook-sample.input.json", "2.5", data);
    ASSERT_TRUE(dump);

    // Held for 0.45 s at up to a hundredth of the ten-unit rail a step.
    const Vector3 hook = DumpedPosition(*dump, "Hook");
    EXPECT_GT(hook.x, 1.5f);
    EXPECT_LT(hook.x, 3.5f);
    EXPECT_NEAR(hook.y, 3, 1e-3) << "on its rail";
    EXPECT_EQ(DumpedPosition(*dump, "Link 0"), Vector3(-2, 1, 0)) << "never the nearest link";
    EXPECT_LT(DumpedPosition(*dump, "Link 1").y, 0.8f);
    EXPECT_LT(DumpedPosition(*dump, "Link 2").y, 0.8f);
    const Vector3 crate = DumpedPosition(*dump, "Flick Crate");
    EXPECT_GT(crate.x, -3.9f);
    EXPECT_GT(crate.y, -0.9f);
}

}  // namespace
