/*
 * Runs whole levels through the player itself, headless, and judges them by the scene dump written
 * at exit. Each test writes a level and an input script into a temporary folder, runs 70 frames
 * and looks up objects and components in the parsed dump by name and type. The touches start with
 * a 6-pixel move that starts the drag, followed by two moves of 5 pixels that shape the hill. The
 * walking lock count must be back at 0 at the end, however the touch finished.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/player/Player.h"
#include "engine/scene/Json.h"
#include "game/shaping/ShapingScene.h"

namespace shaping_test {
namespace {

// Searches depth first, an object before its children, and returns the first match or null. The
// pointer leads into the given tree, which must stay alive while it is used.
const Value* FindObject(const Value& objects, const std::string& name) {
    for (const Value& o : objects.asArray()) {
        if (o.Find("name")->asString() == name) return &o;
        if (const Value* children = o.Find("children"))
            if (const Value* found = FindObject(*children, name)) return found;
    }
    return nullptr;
}

// Looks at this object's own components, not at those of its children, and returns null if there
// is none of that type.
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
    // A false result means the arguments were accepted.
    ASSERT_FALSE(PlayerOptions::Parse(
        {"--headless", "--no-render", "--scene", scene.string(), "--input", script.string(), "--frames", "70",
         "--dump-scene", dump.string(), "--data-dir", (content.root() / "data").string()},
        options));
    // The release at 0.90 s has to fall within the 70 frames, since the dump shows the state after
    // the last of them.
    EXPECT_EQ(Player(options).Run(), 0);
    auto text = ReadTextFile(dump.string());
    ASSERT_TRUE(text);
    auto parsed = ParseJson(*text);
    ASSERT_TRUE(parsed);
    const Value* objects = parsed->Find("objects");
    ASSERT_NE(objects, nullptr);
    const Value* hill = FindObject(*objects, "Hill");
    ASSERT_NE(hill, nullptr);
    // Searched from the hill's own children, because node names are not unique across a level with
    // more hills.
    const Value* handle = FindObject(*hill->Find("children"), "Node 1");
    ASSERT_NE(handle, nullptr);
    // An array in the order x, y, z, so index 1 is the height.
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

// A headless run of a two-hill level (Left's handle at (166.4, 307.2), Right's
// at (857.6, 307.2) on screen) with the script, and the scene dumped at exit.
class TwoHillTouchScript : public testing::Test {
protected:
    // Takes the script's events as JSON text without the surrounding brackets. A dump that can't
    // be read or parsed gives an empty Value, so tests check for "objects" before they call the
    // lookups below, which dereference without checks.
    Value Run(const std::string& events) {
        const auto scene =
            content.Write("scenes/level.scene.json", SceneText({Hill("Left", -4.5f), Hill("Right", 4.5f, 0.5f)}));
        const auto script = content.Write("touches.input.json", "{\"events\": [" + events + "]}");
        const auto dump = content.root() / "dump.json";
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(
            {"--headless", "--no-render", "--scene", scene.string(), "--input", script.string(), "--frames", "70",
             "--dump-scene", dump.string(), "--data-dir", (content.root() / "data").string()},
            options));
        EXPECT_EQ(Player(options).Run(), 0);
        auto parsed = ParseJson(ReadTextFile(dump.string()).value_or(""));
        return parsed ? *parsed : Value();
    }
    // Goes through the named hill first, as both hills have a "Node 1".
    static float HandleY(const Value& dump, const std::string& hill) {
        const Value* h = FindObject(*dump.Find("objects"), hill);
        return FindObject(*h->Find("children"), "Node 1")->Find("worldPosition")->asArray().at(1).asFloat();
    }
    // Returns a reference into the dump, so the dump must be kept in a variable while the fields
    // are read.
    static const Value& Fields(const Value& dump, const std::string& object, const std::string& type) {
        return *FindComponent(*FindObject(*dump.Find("objects"), object), type)->Find("fields");
    }
    static double WalkingLocks(const Value& dump) {
        return Fields(dump, "Game Controller", "GameController").Find("walkingLockCount")->asDouble();
    }
    // 0.911 world units, what the two 5-pixel moves add up to; each is 0.456, below the one-unit
    // step limit, so neither is cut.
    static constexpr float kTenPixels = 10.0f / 768.0f * 70.0f;

    testing_support::TempContent content;
};

// The fingers move in opposite directions, so mixing up their movements or their hills would show
// in the heights. Left ends at about -0.089 and Right at -1.911, both within the limits.
TEST_F(TwoHillTouchScript, TwoFingersShapeTwoHillsAtOnce) {
    const Value dump = Run(R"(
        {"t": 0.70, "touch": 0, "phase": "began", "x": 166, "y": 307},
        {"t": 0.70, "touch": 1, "phase": "began", "x": 858, "y": 307},
        {"t": 0.75, "touch": 0, "phase": "moved", "x": 166, "y": 313},
        {"t": 0.75, "touch": 1, "phase": "moved", "x": 858, "y": 301},
        {"t": 0.80, "touch": 0, "phase": "moved", "x": 166, "y": 318},
        {"t": 0.80, "touch": 1, "phase": "moved", "x": 858, "y": 296},
        {"t": 0.85, "touch": 0, "phase": "moved", "x": 166, "y": 323},
        {"t": 0.85, "touch": 1, "phase": "moved", "x": 858, "y": 291},
        {"t": 0.90, "touch": 0, "phase": "ended"},
        {"t": 0.90, "touch": 1, "phase": "ended"})");
    ASSERT_NE(dump.Find("objects"), nullptr);
    // Only the 10 pixels from 313 to 323 count; the first 6 started the drag.
    EXPECT_NEAR(HandleY(dump, "Left"), -1.0f + kTenPixels, 1e-3);
    EXPECT_NEAR(HandleY(dump, "Right"), -1.0f - kTenPixels, 1e-3);
    EXPECT_EQ(WalkingLocks(dump), 0.0);
}

// The second finger lands 40 pixels to the side and then travels 77 pixels down. If any of that
// reached the hill, Left would end lower than the first finger's 0.911 units put it. The first
// finger stays down until after the second has gone, so its hold has to survive that release as
// well.
TEST_F(TwoHillTouchScript, ASecondFingerLandingBesideAHeldHillLeavesItToTheFirst) {
    const Value dump = Run(R"(
        {"t": 0.70, "touch": 0, "phase": "began", "x": 166, "y": 307},
        {"t": 0.75, "touch": 0, "phase": "moved", "x": 166, "y": 313},
        {"t": 0.80, "touch": 0, "phase": "moved", "x": 166, "y": 318},
        {"t": 0.85, "touch": 0, "phase": "moved", "x": 166, "y": 323},
        {"t": 0.85, "touch": 1, "phase": "began", "x": 206, "y": 277},
        {"t": 0.90, "touch": 1, "phase": "moved", "x": 206, "y": 250},
        {"t": 0.95, "touch": 1, "phase": "moved", "x": 206, "y": 200},
        {"t": 0.95, "touch": 0, "phase": "stationary"},
        {"t": 1.00, "touch": 1, "phase": "ended"},
        {"t": 1.05, "touch": 0, "phase": "ended"})");
    ASSERT_NE(dump.Find("objects"), nullptr);
    EXPECT_NEAR(HandleY(dump, "Left"), -1.0f + kTenPixels, 1e-3);
    // Right was never touched and keeps its starting height, so the stray finger did not reach
    // another hill either.
    EXPECT_NEAR(HandleY(dump, "Right"), -1.0f, 1e-3);
    EXPECT_EQ(WalkingLocks(dump), 0.0);
}

// The script has no "ended" event: the cancel alone must finish the drag and give back the lock,
// or the player could not walk afterwards. The height is checked first, because a drag that never
// began would also leave the lock at 0.
TEST_F(TwoHillTouchScript, ACanceledTouchEndsItsDragAndReleasesTheWalkingLock) {
    const Value dump = Run(R"(
        {"t": 0.70, "touch": 0, "phase": "began", "x": 166, "y": 307},
        {"t": 0.75, "touch": 0, "phase": "moved", "x": 166, "y": 313},
        {"t": 0.80, "touch": 0, "phase": "moved", "x": 166, "y": 318},
        {"t": 0.85, "touch": 0, "phase": "moved", "x": 166, "y": 323},
        {"t": 0.90, "touch": 0, "phase": "canceled"})");
    ASSERT_NE(dump.Find("objects"), nullptr);
    EXPECT_NEAR(HandleY(dump, "Left"), -1.0f + kTenPixels, 1e-3) << "the drag happened";
    EXPECT_EQ(Fields(dump, "Left", "ShapeableHill").Find("dragging")->asBool(), false);
    EXPECT_EQ(WalkingLocks(dump), 0.0);
}

}  // namespace
}  // namespace shaping_test
