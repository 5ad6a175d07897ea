// The player character in a level run headless through the real player:
// the two-hill test level (a front hill crossing a back hill, an unconnected
// path above them, a tap blocker in front of the front hill) with scripted
// taps, read back from the scene dump and the haptic stand-in's record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/math/Vector3.h"
#include "engine/player/Player.h"
#include "engine/scene/Json.h"
#include "game/app/native/HapticStandIn.h"
#include "support/TempContent.h"

namespace walkers_test {
namespace {

using namespace engine;

constexpr int kTapBlockerLayer = 22;

const Value* FindObject(const Value& dump, const std::string& name) {
    for (const Value& o : dump.Find("objects")->asArray())
        if (o.Find("name")->asString() == name) return &o;
    return nullptr;
}

const Value* FindComponent(const Value& object, const std::string& type) {
    for (const Value& c : object.Find("components")->asArray())
        if (c.Find("type")->asString() == type) return &c;
    return nullptr;
}

Vector3 WorldPosition(const Value& object) {
    const auto& p = object.Find("worldPosition")->asArray();
    return {p[0].asFloat(), p[1].asFloat(), p[2].asFloat()};
}

struct Tap {
    int frame;
    float x, y;
};

class PlayerCharacterSceneTest : public testing::Test {
protected:
    // Runs the level with the taps and returns its dump; keeps the pulses its
    // world felt in `pulses`.
    std::optional<Value> Run(const std::vector<Tap>& taps, int frames) {
        std::string events;
        for (const Tap& t : taps) {
            if (!events.empty()) events += ",\n";
            events += R"({"frame": )" + std::to_string(t.frame) + R"(, "pointer": 0, "phase": "down", "x": )" +
                      std::to_string(t.x) + R"(, "y": )" + std::to_string(t.y) + "},\n";
            events += R"({"frame": )" + std::to_string(t.frame + 2) + R"(, "pointer": 0, "phase": "up", "x": )" +
                      std::to_string(t.x) + R"(, "y": )" + std::to_string(t.y) + "}";
        }
        const auto script = content.Write("input/taps.input.json", "{\"events\": [\n" + events + "\n]}");
        const char* root = std::getenv("RIDGEWAY_CONTENT");
        EXPECT_NE(root, nullptr);
        if (!root) return std::nullopt;
        const std::string scene = std::string(root) + "/scenes/test-two-hills.scene.json";
        const auto dump = content.root() / "dump.json";
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(
            {"--headless", "--no-render", "--scene", scene, "--input", script.string(), "--frames",
             std::to_string(frames), "--data-dir", (content.root() / "data").string(), "--dump-scene", dump.string()},
            options));
        Player player(options);
        // The project names its tap-blocking layer, in the player's world;
        // scene files refer to it.
        LayerMask::SetLayerName(kTapBlockerLayer, "TapBlocker");
        EXPECT_EQ(player.Run(), 0);
        pulses.clear();
        for (const auto& p : game::HapticStandIn::Pulses()) pulses.push_back(p.type);
        auto text = ReadTextFile(dump.string());
        if (!text) return std::nullopt;
        return ParseJson(*text);
    }

    testing_support::TempContent content;
    std::vector<int> pulses;
};

// 76.8 pixels per unit, world (0, 0) at the screen's centre.
constexpr float ScreenX(float x) { return 512.0f + x * 76.8f; }
constexpr float ScreenY(float y) { return 384.0f + y * 76.8f; }

TEST_F(PlayerCharacterSceneTest, ATapWalksTheCharacterOrIsRefused) {
    struct Case {
        const char* name;
        std::vector<Tap> taps;
        // Where the character ends, on which hill, and the pulses felt.
        const char* hill;
        Vector3 at;
        std::vector<int> pulses;
    };
    const Vector3 start{-4.0f, -1.8333333f, 0.0f};
    const Case cases[] = {
        {"a tap on the back hill: walks there over the crossing",
         {{40, ScreenX(3), ScreenY(-2)}},
         "Back Hill",
         {3.0f, -1.5f, 2.0f},
         {}},
        {"a tap on the tap blocker: refused, nothing felt", {{40, ScreenX(3), ScreenY(0)}}, "Front Hill", start, {}},
        {"a tap on the unconnected path: refused with the error pulse",
         {{40, ScreenX(0), ScreenY(3.5f)}},
         "Front Hill",
         start,
         {6}},
        {"all three in turn",
         {{40, ScreenX(3), ScreenY(0)}, {60, ScreenX(0), ScreenY(3.5f)}, {80, ScreenX(3), ScreenY(-2)}},
         "Back Hill",
         {3.0f, -1.5f, 2.0f},
         {6}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto dump = Run(k.taps, 500);
        ASSERT_TRUE(dump);
        const Value* player = FindObject(*dump, "Player");
        const Value* hill = FindObject(*dump, k.hill);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(hill, nullptr);
        const Value* character = FindComponent(*player, "PlayerCharacter");
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->Find("fields")->Find("spline")->Find("ref")->asString(), hill->Find("id")->asString());
        const Vector3 at = WorldPosition(*player);
        EXPECT_LT(Vector3::Distance(at, k.at), 0.05f) << at.x << ", " << at.y << ", " << at.z;
        EXPECT_EQ(pulses, k.pulses);
    }
}

}  // namespace
}  // namespace walkers_test
