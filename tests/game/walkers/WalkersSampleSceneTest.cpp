// The walkers' sample scene run headless through the real player with its
// input script: the player walks towards the greeter, which greets it
// head-on; the player walks back, and 2 s later the greeter turns and walks
// on until it turns again near the right edge of the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/math/Vector3.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;
using testing_support::DumpedFields;
using testing_support::FindDumped;

float WorldX(const Value& object) { return object.Find("worldPosition")->asArray().at(0).asFloat(); }

TEST(WalkersSampleScene, TheGreeterGreetsThePlayerAndTurnsAtTheScreenEdge) {
    struct Case {
        const char* name;
        const char* seconds;
        bool greeting;
        int facing;
        // The greeter's x lies in this range.
        float minX, maxX;
    };
    // The orthographic camera shows x from -6.67 to 6.67: 95 % of the width
    // is x = 6.0.
    const Case cases[] = {
        {"walking towards the player", "1.0", false, -1, 0.5f, 2.5f},
        {"met head-on: greeting, both stopped", "2.5", true, -1, -2.0f, 1.0f},
        {"the player walked back: still waiting", "4.5", true, -1, -2.0f, 1.0f},
        {"2 s after the player left: turned, walking on", "6.5", false, 1, 0.5f, 4.0f},
        {"near the right edge: turned back", "10.0", false, -1, 3.0f, 6.1f},
    };
    const std::string content = Assets::contentRoot().string();
    testing_support::TempDataFolder data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dump = testing_support::PlayAndDump(content + "/scenes/walkers-sample.scene.json",
                                                 content + "/input/walkers-sample.input.json", c.seconds, data);
        ASSERT_TRUE(dump);
        const Value* greeter = FindDumped(dump->Find("objects")->asArray(), "Greeter");
        ASSERT_NE(greeter, nullptr);
        const Value* walker = DumpedFields(*greeter, "ScreenBoundWalker");
        ASSERT_NE(walker, nullptr);
        EXPECT_EQ(walker->Find("greeting")->asBool(), c.greeting);
        EXPECT_EQ(walker->Find("facing")->asInt(), c.facing);
        const float x = WorldX(*greeter);
        EXPECT_GE(x, c.minX);
        EXPECT_LE(x, c.maxX);
    }
}

}  // namespace
