#include <gtest/gtest.h>

#include <string>

#include "engine/player/Player.h"
#include "engine/scene/Json.h"
#include "game/shaping/ShapingScene.h"

namespace shaping_test {
namespace {

const Value* FindObject(const Value& objects, const std::string& name) {
    for (const Value& o : objects.asArray()) {
        if (o.Find("name")->asString() == name) return &o;
        if (const Value* children = o.Find("children"))
            if (const Value* found = FindObject(*children, name)) return found;
    }
    return nullptr;
}

const Value* FindComponent(const Value& object, const std::string& type) {
    for (const Value& c : object.Find("components")->asArray())
        if (c.Find("type")->asString() == type) return &c;
    return nullptr;
}

// The player binary's own loop: the level file, an input script and the
// scene dump at exit, as a headless run from the command line makes them.
TEST(ShapingPlayer, AScriptedDragRaisesTheHillAndLeavesWalkingUnlocked) {
    testing_support::TempContent content;
    const auto scene = content.Write("scenes/level.scene.json", SceneText({Hill("Hill")}));
    // The handle at (0, -1) is at (512, 307.2) on the 1024x768 screen.
    const auto script = content.Write("drag.input.json", R"({"events": [
        {"t": 0.70, "pointer": 0, "phase": "down", "x": 512, "y": 307},
        {"t": 0.75, "pointer": 0, "phase": "move", "x": 512, "y": 313},
        {"t": 0.80, "pointer": 0, "phase": "move", "x": 512, "y": 318},
        {"t": 0.85, "pointer": 0, "phase": "move", "x": 512, "y": 323},
        {"t": 0.90, "pointer": 0, "phase": "up", "x": 512, "y": 323}]})");
    const auto dump = content.root() / "dump.json";
    PlayerOptions options;
    ASSERT_FALSE(PlayerOptions::Parse(
        {"--headless", "--no-render", "--scene", scene.string(), "--input", script.string(), "--frames", "70",
         "--dump-scene", dump.string(), "--data-dir", (content.root() / "data").string()},
        options));
    EXPECT_EQ(Player(options).Run(), 0);
    auto text = ReadTextFile(dump.string());
    ASSERT_TRUE(text);
    auto parsed = ParseJson(*text);
    ASSERT_TRUE(parsed);
    const Value* objects = parsed->Find("objects");
    ASSERT_NE(objects, nullptr);
    const Value* hill = FindObject(*objects, "Hill");
    ASSERT_NE(hill, nullptr);
    const Value* handle = FindObject(*hill->Find("children"), "Node 1");
    ASSERT_NE(handle, nullptr);
    const auto& position = handle->Find("worldPosition")->asArray();
    // Two routed moves of 5 and 5 pixels: 10 pixels of 768 at 70 units.
    EXPECT_NEAR(position.at(1).asFloat(), -1.0f + 10.0f / 768.0f * 70.0f, 1e-3);
    const Value* controller = FindComponent(*FindObject(*objects, "Game Controller"), "GameController");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Find("fields")->Find("walkingLockCount")->asDouble(), 0.0);
    const Value* shaped = FindComponent(*hill, "ShapeableHill");
    ASSERT_NE(shaped, nullptr);
    EXPECT_EQ(shaped->Find("fields")->Find("dragging")->asBool(), false);
}

}  // namespace
}  // namespace shaping_test
