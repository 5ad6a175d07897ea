// Level 10 played headless through the real player with its own script: the
// birds sit on the rope hung from the front hill until the hill is raised,
// then fly to the far rope and land there; the companion walks behind the
// character over the raised hill, its animator following its walker, and the
// clouds drift to their goals together once walking is back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/player/Player.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/animation/CreatureAnimator.h"
#include "game/walkers/Bird.h"
#include "game/walkers/MoveOnSpline.h"
#include "support/ShippedScenes.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

// Plays the level from its start in a new player for each moment of interest and inspects the
// scene that run leaves behind, so no sample continues an earlier one. Play turns a length in
// seconds and a frame length into player arguments, and the tests hold its result in scope while
// they look objects up by type, name or tag. The scene list and the log are global, so the
// constructor prepares both before a run and the destructor empties the scene list again.
class BirdsOnTheWireLevelTest : public ::testing::Test {
protected:
    BirdsOnTheWireLevelTest() {
        Debug::ClearLogs();
        testing_support::UseShippedScenes();
    }
    ~BirdsOnTheWireLevelTest() override { BuildList::set_scenes({}); }

    std::unique_ptr<Player> Play(double seconds, double dt) {
        // Adding 0.5 before the cast rounds to the nearest frame, because a quotient just under a
        // whole number would lose one: 3.5 s gives 210 frames at 1/60 s and 35 at 0.1 s.
        std::vector<std::string> args = {
            "--scene",    "10-birds-on-the-wire",
            "--input",    (Assets::contentRoot() / "input/10-birds-on-the-wire.input.json").string(),
            "--headless", "--no-render",
            "--frames",   std::to_string(static_cast<int>(seconds / dt + 0.5)),
            "--fixed-dt", std::to_string(dt),
            "--data-dir", data.root().string()};
        PlayerOptions options;
        // The checks here are non-fatal because gtest's ASSERT macros return without a value,
        // which a function returning the player can't do.
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        auto player = std::make_unique<Player>(options);
        EXPECT_EQ(player->Run(), 0);
        return player;
    }

    // Gives an empty list when the scene has no spawner, and skips entries whose object is gone.
    static std::vector<game::Bird*> Birds() {
        std::vector<game::Bird*> birds;
        auto* spawner = FindObjectOfType<game::BirdSpawner>();
        if (!spawner) return birds;
        for (const Ref<GameObject>& go : spawner->birds)
            if (go) birds.push_back(go->GetComponentInChildren<game::Bird>());
        return birds;
    }

    testing_support::TempDataFolder data;
};

TEST_F(BirdsOnTheWireLevelTest, RaisingTheHillScaresTheBirdsToTheFarRopeAndTheCompanionFollows) {
    // One smooth and one coarse frame length; the outcome has to be the same for both, apart from
    // the animator check at 3.5 s.
    for (double dt : {1.0 / 60.0, 0.1}) {
        SCOPED_TRACE(dt);
        {
            auto player = Play(0.9, dt);
            const auto birds = Birds();
            // Fatal on a wrong count, since the loop below would check nothing on an empty list.
            ASSERT_EQ(birds.size(), 4u);
            for (game::Bird* bird : birds) {
                EXPECT_FALSE(bird->flying);
                EXPECT_LT(bird->transform()->position().y, 0.0f) << "on the near rope over the front hill";
            }
            auto* companion = GameObject::Find("Companion");
            ASSERT_NE(companion, nullptr);
            EXPECT_FALSE(companion->GetComponent<Animator>()->GetBool(game::CreatureAnimator::kWalking));
            // The cloud has not left its starting place yet, which gives the drift checked at 8 s
            // its meaning.
            EXPECT_NEAR(GameObject::Find("Cloud A")->transform()->position().x, -4.2f, 1e-4f);
        }
        {
            auto player = Play(3.5, dt);
            auto* companion = GameObject::Find("Companion");
            auto* walker = companion->GetComponent<game::MoveOnSpline>();
            ASSERT_TRUE(walker->IsWalking()) << "following the character over the hill";
            // With long frames the companion catches up with its goal between
            // re-targets and may have stood for the frame that ends the run.
            if (dt < 0.05) {
                EXPECT_TRUE(companion->GetComponent<Animator>()->GetBool(game::CreatureAnimator::kWalking));
            }
            EXPECT_FALSE(companion->GetComponentInChildren<SpriteRenderer>()->flipX) << "it faces the way it walks";
        }
        {
            auto player = Play(8.0, dt);
            for (game::Bird* bird : Birds()) {
                EXPECT_FALSE(bird->flying);
                EXPECT_GT(bird->transform()->position().y, 2.0f) << "landed on the far rope";
                EXPECT_LT(bird->transform()->position().x, -2.0f);
            }
            const float character = GameObject::FindWithTag("Player")->transform()->position().x;
            const float companion = GameObject::Find("Companion")->transform()->position().x;
            EXPECT_LT(companion, character) << "behind the character, who walks right";
            // Together with the check above this keeps the companion in a band 2.5 units wide:
            // with the character at x = 4 it has to be between 1.5 and 4.
            EXPECT_GT(companion, character - 2.5f);
            for (const char* cloud : {"Cloud A", "Cloud B"}) {
                const Vector3 at = GameObject::Find(cloud)->transform()->position();
                const Vector3 goal = GameObject::Find((std::string(cloud) + " Goal").c_str())->transform()->position();
                EXPECT_LT(Vector3::Distance(at, goal), 1e-3f) << cloud << " drifted to its goal once walking was back";
            }
        }
        int exceptions = 0;
        // The log was cleared once, before the first run, so this looks back over the runs at both
        // frame lengths.
        for (const auto& e : Debug::RecentLogs()) exceptions += e.type == LogType::Exception ? 1 : 0;
        EXPECT_EQ(exceptions, 0);
    }
}

}  // namespace
