// The build list's scenes as content/build.json gives them, for tests that
// play the shipped levels: an earlier test of the same program may have
// replaced the list the engine read. Only the scenes are set; the layers and
// anti-aliasing stay unset, as the tests expect.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneManager.h"

namespace testing_support {

inline void UseShippedScenes() {
    auto build =
        engine::ParseJson(engine::ReadTextFile((engine::Assets::contentRoot() / "build.json").string()).value_or(""));
    ASSERT_TRUE(build);
    std::vector<std::string> scenes;
    for (const engine::Value& s : build->Find("scenes")->asArray()) scenes.push_back(s.asString());
    engine::BuildList::set_scenes(scenes);
}

}  // namespace testing_support
