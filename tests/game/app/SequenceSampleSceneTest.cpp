// The scene-sequence sample run headless through the real player with its
// input script: the opening clip takes the controls and walks the player to
// x = 1, so the tap at 0.5 s that points back left is refused; once the
// player has arrived the clip gives the controls back, and the tap at 6 s
// walks the player right to x = 5.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

const Value* Fields(const Value& dump, const std::string& object, const std::string& type) {
    for (const Value& o : dump.Find("objects")->asArray()) {
        if (o.Find("name")->asString() != object) continue;
        for (const Value& c : o.Find("components")->asArray())
            if (c.Find("type")->asString() == type) return c.Find("fields");
    }
    return nullptr;
}

float PlayerX(const Value& dump) {
    for (const Value& o : dump.Find("objects")->asArray())
        if (o.Find("name")->asString() == "Player") return o.Find("worldPosition")->asArray().at(0).asFloat();
    ADD_FAILURE() << "no player in the dump";
    return 0.0f;
}

TEST(SequenceSampleScene, TheOpeningTakesControlWalksThePlayerAndGivesControlBack) {
    struct Case {
        const char* name;
        const char* seconds;
        bool controls;
        float minX, maxX;
    };
    const Case cases[] = {
        {"walking to the sequence's target, the left tap refused", "1.0", false, -3.9f, 0.0f},
        {"arrived: the clip has given the controls back", "5.5", true, 0.95f, 1.05f},
        {"the tap after the sequence walks the player", "10.0", true, 4.9f, 5.05f},
    };
    const std::string content = Assets::contentRoot().string();
    testing_support::TempDataFolder data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dump = testing_support::PlayAndDump(content + "/scenes/sequence-sample.scene.json",
                                                 content + "/input/sequence-sample.input.json", c.seconds, data);
        ASSERT_TRUE(dump);
        const Value* controller = Fields(*dump, "Game Controller", "GameController");
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->Find("controlEnabled")->asBool(), c.controls);
        EXPECT_EQ(controller->Find("walkingEnabled")->asBool(), c.controls);
        const float x = PlayerX(*dump);
        EXPECT_GE(x, c.minX);
        EXPECT_LE(x, c.maxX);
    }
}

}  // namespace
