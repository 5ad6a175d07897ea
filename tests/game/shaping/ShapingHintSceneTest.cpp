// The shaping hint sample (level 02's scene with a hint on its hill) run by
// the player headless with its input script: the hand plays two seconds
// after start, a short reshaping across the second play's time holds it back
// until the release, and a longer one ends the hint for good.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "support/PlayedScene.h"
#include "support/TempDataFolder.h"

namespace {

using namespace engine;

// What one run looks like at its end, with defaults that match an idle hint. In the expected rows
// below, playing and handShown change together.
struct HintState {
    bool locked = false;
    bool playing = false;
    bool handShown = false;
    bool finished = false;
    // Counts finished plays: it is still 0 during the first one and 1 in the pause after it.
    int playCount = 0;
};

// Plays the sample from its start for the given time and reads the state from the scene dump made
// at the end. Returns nothing if the run gave no dump.
std::optional<HintState> RunSample(float seconds) {
    const std::string content = Assets::contentRoot().string();
    // A data folder of its own keeps saved data of one run out of the next.
    testing_support::TempDataFolder data;
    auto dump =
        testing_support::PlayAndDump(content + "/scenes/shaping-hint-sample.scene.json",
                                     content + "/input/shaping-hint-sample.input.json", std::to_string(seconds), data);
    if (!dump) return std::nullopt;
    HintState out;
    bool found = false;
    // Looks at the dump's top-level objects; the hand group is then sought among the hill's direct
    // children.
    for (const Value& o : dump->Find("objects")->asArray()) {
        const std::string name = o.Find("name")->asString();
        for (const Value& c : o.Find("components")->asArray()) {
            const std::string type = c.Find("type")->asString();
            if (name == "Game Controller" && type == "GameController")
                out.locked = c.Find("fields")->Find("walkingLockCount")->asInt() != 0;
            if (name != "Front Hill") continue;
            if (type == "Animator") out.playing = c.Find("enabled")->asBool();
            if (type == "ShapingHint") {
                found = true;
                out.finished = c.Find("fields")->Find("finished")->asBool();
                out.playCount = c.Find("fields")->Find("playCount")->asInt();
            }
        }
        if (name == "Front Hill")
            for (const Value& child : o.Find("children")->asArray())
                if (child.Find("name")->asString() == "Hint") out.handShown = child.Find("active")->asBool();
    }
    // Without this check a missing hint would read as a default state, which equals the row for
    // the idle time before the first play.
    EXPECT_TRUE(found) << "no hint on the hill";
    return out;
}

TEST(ShapingHintScene, TheHandPlaysAfterTheIdleTimeAndNotWhileShaping) {
    struct Case {
        float seconds;
        const char* name;
        HintState expected;
    };
    // The rows are moments of one timeline. The play due at 5.4 s waits for the release and runs
    // by 6.0 s, so the count reaches 2 before the second reshaping; from 10.5 s on, nothing
    // changes.
    const Case cases[] = {
        {1.5f, "idle, before the first play", {false, false, false, false, 0}},
        {2.5f, "the first play", {false, true, true, false, 0}},
        {4.0f, "the pause after it", {false, false, false, false, 1}},
        {5.4f, "reshaping when the second play is due: held back", {true, false, false, false, 1}},
        {6.0f, "released: the held-back play runs", {false, true, true, false, 1}},
        {8.4f, "reshaping again in the pause", {true, false, false, false, 2}},
        {10.5f, "that reshaping lasted long enough: over for good", {false, false, false, true, 2}},
        {20.0f, "no play comes after", {false, false, false, true, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row replays the script from time zero, so no row depends on the one before it.
        const auto state = RunSample(c.seconds);
        // Stops here when there was no dump, since the state is dereferenced below.
        ASSERT_TRUE(state);
        EXPECT_EQ(state->locked, c.expected.locked);
        EXPECT_EQ(state->playing, c.expected.playing);
        EXPECT_EQ(state->handShown, c.expected.handShown);
        EXPECT_EQ(state->finished, c.expected.finished);
        EXPECT_EQ(state->playCount, c.expected.playCount);
    }
}

}  // namespace
