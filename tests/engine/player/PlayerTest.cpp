#include <gtest/gtest.h>

#include "engine/player/Player.h"
#include "engine/scene/Json.h"
#include "support/TempContent.h"

using namespace engine;

namespace {

TEST(Player, RunsASceneHeadlessAndDumpsWorldPositions) {
    testing_support::TempContent content;
    content.Write("scenes/s.scene.json", R"({"objects": [
        {"name": "Parent", "position": [10, 0, 0], "children": [{"name": "Child", "position": [1, 2, 3]}]}]})");
    auto out = content.root() / "out.json";
    PlayerOptions options;
    ASSERT_FALSE(PlayerOptions::Parse({"--headless", "--scene", (content.root() / "scenes/s.scene.json").string(),
                                       "--frames", "5", "--dump-scene", out.string()},
                                      options));
    Player player(options);
    EXPECT_EQ(player.Run(), 0);
    auto text = ReadTextFile(out.string());
    ASSERT_TRUE(text);
    auto dump = ParseJson(*text);
    ASSERT_TRUE(dump);
    const Value* parent = nullptr;
    for (const Value& o : dump->Find("objects")->asArray())
        if (o.Find("name")->asString() == "Parent") parent = &o;
    ASSERT_NE(parent, nullptr);
    const Value& child = parent->Find("children")->asArray().at(0);
    EXPECT_EQ(*child.Find("worldPosition"), Value(Value::Array{Value(11.0f), Value(2.0f), Value(3.0f)}));
}

TEST(Player, ASceneThatCannotBeReadExitsWithOne) {
    testing_support::TempContent content;
    content.Write("scenes/broken.scene.json", "{ not json");
    for (std::string scene : {(content.root() / "scenes/broken.scene.json").string(), std::string("no-such-scene")}) {
        PlayerOptions options;
        ASSERT_FALSE(PlayerOptions::Parse({"--headless", "--scene", scene, "--frames", "1"}, options));
        Player player(options);
        EXPECT_EQ(player.Run(), 1) << scene;
    }
}

}  // namespace
