// The three-shot level run by the player, headless, with its input script:
// a tap blends from the first shot to the second, a second tap sends the
// character into a shot zone, which blends to the third shot and sends the
// character on to its goal there.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/math/Vector3.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

// The world position of the named root object in a scene dump.
Vector3 WorldPosition(const Value& dump, const std::string& name) {
    for (const Value& o : dump.Find("objects")->asArray()) {
        if (o.Find("name")->asString() != name) continue;
        const Value::Array& p = o.Find("worldPosition")->asArray();
        return Vector3(p.at(0).asFloat(), p.at(1).asFloat(), p.at(2).asFloat());
    }
    ADD_FAILURE() << "no " << name << " in the dump";
    return Vector3();
}

TEST(CameraShotsScene, TheCameraTakesEachShotInTurn) {
    struct Case {
        const char* name;
        const char* seconds;
        float cameraX;
        float characterX;
    } cases[] = {
        {"before the first tap: the first shot", "1.0", 0.0f, 14.0f},
        {"after the first tap: the second shot", "3.5", 16.0f, 14.0f},
        {"the character walks towards the zone", "5.5", 16.0f, 19.6f},
        {"after the zone: the third shot, the character at its goal", "11.0", 32.0f, 30.0f},
    };
    const std::string content = Assets::contentRoot().string();
    testing_support::TempDataFolder data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dump = testing_support::PlayAndDump(content + "/scenes/camera-shots.scene.json",
                                                 content + "/input/camera-shots.input.json", c.seconds, data);
        ASSERT_TRUE(dump);
        const Vector3 camera = WorldPosition(*dump, "Game Camera");
        EXPECT_NEAR(camera.x, c.cameraX, 1e-3f);
        EXPECT_NEAR(camera.y, 0.0f, 1e-3f);
        EXPECT_NEAR(WorldPosition(*dump, "Character").x, c.characterX, 0.1f);
    }
}

}  // namespace
