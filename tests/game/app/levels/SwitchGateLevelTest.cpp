// Level 06 played through the real player headless: the exit and the row of
// lamps appear only once the character has walked onto the switch zone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneManager.h"
#include "game/framework/HierarchyBuilder.h"
#include "game/framework/TagFilteredTrigger.h"
#include "support/ShippedScenes.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

// Both tests play the same level with the same recorded input. The difference is whether the tap
// that leads onto the switch is kept, so what they find can be put down to the switch.
class SwitchGateLevelTest : public ::testing::Test {
protected:
    SwitchGateLevelTest() {
        Debug::ClearLogs();
        testing_support::UseShippedScenes();
    }
    ~SwitchGateLevelTest() override { BuildList::set_scenes({}); }

    // The level's script, without its first tap (the one on the switch) when asked.
    std::string Script(bool withSwitchTap) {
        // Events are told apart by their time: without the switch tap, those with t below 1.0 are
        // dropped. One at 0.5 would go, one at exactly 1.0 stays.
        auto events = ParseJson(*ReadTextFile((Assets::contentRoot() / "input/06-switch-gate.input.json").string()));
        EXPECT_TRUE(events);
        // The comma goes in front of each event but the first, which keeps the joined text a valid
        // JSON array.
        std::string kept;
        for (const Value& e : events->Find("events")->asArray())
            if (withSwitchTap || e.Find("t")->asDouble() >= 1.0)
                kept += (kept.empty() ? "" : ",\n") + WriteJson(e, false);
        // The script is written to the temporary folder, so the shipped one stays unchanged and
        // the path holds while the fixture lives.
        data.Write("script.input.json", "{\"events\": [\n" + kept + "\n]}");
        return data.Path("script.input.json").string();
    }

    std::unique_ptr<Player> Run(const std::string& script, int frames) {
        std::vector<std::string> args{"--scene",    "06-switch-gate",    "--input",  script,
                                      "--headless", "--no-render",       "--frames", std::to_string(frames),
                                      "--data-dir", data.root().string()};
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        auto player = std::make_unique<Player>(options);
        EXPECT_EQ(player->Run(), 0);
        return player;
    }

    testing_support::TempDataFolder data;
};

TEST_F(SwitchGateLevelTest, SteppingOnTheSwitchOpensTheExitAndLaysTheLamps) {
    // The run lasts 180 frames, enough for the walk to the switch.
    auto player = Run(Script(true), 3 * 60);
    auto* trigger = FindObjectOfType<game::TagFilteredTrigger>();
    ASSERT_NE(trigger, nullptr);
    // The character must still be standing in the zone when the run ends, since current is read
    // afterwards.
    ASSERT_TRUE(trigger->current);
    EXPECT_EQ(trigger->current->gameObject()->name(), "Player");
    // The same lookup gives null in the other test, so finding the exit here shows that the switch
    // brought it out.
    GameObject* exit = GameObject::Find("Level Exit");
    ASSERT_NE(exit, nullptr);
    auto* lamps = FindObjectOfType<game::HierarchyBuilder>();
    ASSERT_NE(lamps, nullptr);
    Transform* chain = lamps->transform()->Find(game::HierarchyBuilder::kContainerName);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->childCount(), 6);
    EXPECT_EQ(chain->GetChild(0)->name(), "Lamp(Clone) (0)");
}

TEST_F(SwitchGateLevelTest, WithoutTheSwitchTheExitStaysShut) {
    // At 1260 frames this is seven times the other run, so the exit is shown not to appear merely
    // with time. The unchanged scene name shows that the level was not completed either.
    auto player = Run(Script(false), 21 * 60);
    EXPECT_EQ(player->world().activeScene().name(), "06-switch-gate");
    EXPECT_EQ(GameObject::Find("Level Exit"), nullptr);
    EXPECT_EQ(FindObjectOfType<game::HierarchyBuilder>(), nullptr);
    // The trigger itself is there from the start, and what must be empty is its current occupant.
    EXPECT_FALSE(FindObjectOfType<game::TagFilteredTrigger>()->current);
}

}  // namespace
