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

const Value* Find(const Value::Array& objects, const std::string& name) {
    for (const Value& o : objects) {
        if (o.Find("name")->asString() == name) return &o;
        if (const Value* children = o.Find("children"))
            if (const Value* found = Find(children->asArray(), name)) return found;
    }
    return nullptr;
}

Vector3 At(const Value& dump, const std::string& name) {
    const Value* o = Find(dump.Find("objects")->asArray(), name);
    if (!o) {
        ADD_FAILURE() << "no " << name << " in the dump";
        return {};
    }
    const auto& p = o->Find("worldPosition")->asArray();
    return {p.at(0).asFloat(), p.at(1).asFloat(), p.at(2).asFloat()};
}

TEST(HookSampleScene, TheInputScriptSteersTheHookPullsTheChainAndFlicksTheCrate) {
    const std::string content = Assets::contentRoot().string();
    testing_support::TempDataFolder data;
    auto dump = testing_support::PlayAndDump(content + "/scenes/hook-sample.scene.json",
                                             content + "/input/hook-sample.input.json", "2.5", data);
    ASSERT_TRUE(dump);

    // Held for 0.45 s at up to a hundredth of the ten-unit rail a step.
    const Vector3 hook = At(*dump, "Hook");
    EXPECT_GT(hook.x, 1.5f);
    EXPECT_LT(hook.x, 3.5f);
    EXPECT_NEAR(hook.y, 3, 1e-3) << "on its rail";
    EXPECT_EQ(At(*dump, "Link 0"), Vector3(-2, 1, 0)) << "never the nearest link";
    EXPECT_LT(At(*dump, "Link 1").y, 0.8f);
    EXPECT_LT(At(*dump, "Link 2").y, 0.8f);
    const Vector3 crate = At(*dump, "Flick Crate");
    EXPECT_GT(crate.x, -3.9f);
    EXPECT_GT(crate.y, -0.9f);
}

}  // namespace
