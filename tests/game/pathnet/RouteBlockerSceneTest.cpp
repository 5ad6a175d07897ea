// The route blocker sample run by the player headless with its input script:
// a tap at the far end of the lower path, whose middle a crate blocks, sends
// the character round over the arch path and back down to the tapped place.
// With the crate's blocker switched off the same tap walks straight along.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

const Value* Object(const Value& dump, const std::string& name) {
    for (const Value& o : dump.Find("objects")->asArray())
        if (o.Find("name")->asString() == name) return &o;
    ADD_FAILURE() << "no " << name << " in the dump";
    return nullptr;
}

// The name of the path the character stands on, and its world x.
struct Standing {
    std::string path;
    float x = 0.0f;
};

std::optional<Standing> RunSample(const std::string& sceneText, float seconds) {
    const std::string content = Assets::contentRoot().string();
    testing_support::TempDataFolder data;
    const std::string scene = data.Path("sample.scene.json").string();
    std::ofstream(scene, std::ios::binary) << sceneText;
    auto dump = testing_support::PlayAndDump(scene, content + "/input/route-blocker-sample.input.json",
                                             std::to_string(seconds), data);
    if (!dump) return std::nullopt;
    const Value* player = Object(*dump, "Player");
    if (!player) return std::nullopt;
    std::string splineId;
    for (const Value& c : player->Find("components")->asArray())
        if (c.Find("type")->asString() == "PlayerCharacter")
            splineId = c.Find("fields")->Find("spline")->Find("ref")->asString();
    Standing out;
    out.x = player->Find("worldPosition")->asArray().at(0).asFloat();
    for (const Value& o : dump->Find("objects")->asArray())
        if (o.Find("id") && o.Find("id")->asString() == splineId) out.path = o.Find("name")->asString();
    return out;
}

TEST(RouteBlockerScene, TheCrateSendsTheCharacterRoundOverTheArch) {
    const std::string content = Assets::contentRoot().string();
    auto sample = ReadTextFile(content + "/scenes/route-blocker-sample.scene.json");
    ASSERT_TRUE(sample);
    const std::string blocking = *sample;
    std::string open = *sample;
    const std::string component = R"({"type": "RouteBlocker"})";
    const size_t at = open.find(component);
    ASSERT_NE(at, std::string::npos);
    open.replace(at, component.size(), R"({"type": "RouteBlocker", "enabled": false})");

    struct Case {
        const char* name;
        const std::string& scene;
        float seconds;
        const char* path;
        float minX, maxX;
    };
    const Case cases[] = {
        {"blocked, half way: over the arch", blocking, 4.0f, "Arch Path", -2.8f, 2.8f},
        {"blocked, at the end: back down at the tapped place", blocking, 12.0f, "Lower Path", 4.95f, 5.05f},
        {"open, half way: already past the crate on the lower path", open, 4.0f, "Lower Path", 0.5f, 5.05f},
        {"open, at the end: at the tapped place", open, 12.0f, "Lower Path", 4.95f, 5.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto standing = RunSample(c.scene, c.seconds);
        ASSERT_TRUE(standing);
        EXPECT_EQ(standing->path, c.path);
        EXPECT_GE(standing->x, c.minX);
        EXPECT_LE(standing->x, c.maxX);
    }
}

}  // namespace
