/*
 * Runs the whole player headless from its first build scene and checks that the loading scene
 * carries it into a level, or stays open when there is none. One fixture uses the real content's
 * build list; the other copies the real start and loading scenes into temporary content and
 * generates small levels around them. RunHeadless plays a fixed number of frames and hands back
 * the living player, so that tests can inspect its world, the loading screen and the logs
 * afterwards. Build list and logs are static, so they are set or cleared around the runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneManager.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LoadingScreen.h"
#include "support/TempContent.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

// A missing file fails the test but still returns an empty string: the function returns a value,
// and a fatal assertion is only possible in a function returning void.
std::string ReadContent(const std::filesystem::path& root, const std::string& relative) {
    auto text = ReadTextFile((root / relative).string());
    EXPECT_TRUE(text) << relative;
    return text ? *text : std::string();
}

// The build list as content/build.json gives it; an earlier test of the same
// program may have replaced the one the engine read.
void UseBuildListOf(const std::filesystem::path& root) {
    // A fatal assertion leaves only this function, not the test that called it, which is why the
    // caller checks the number of scenes again.
    auto build = ParseJson(ReadContent(root, "build.json"));
    ASSERT_TRUE(build);
    std::vector<std::string> scenes;
    for (const Value& s : build->Find("scenes")->asArray()) scenes.push_back(s.asString());
    BuildList::set_scenes(scenes);
}

// Matches by substring, so the text may be just the fixed start of a message. It counts since the
// last ClearLogs, as far as the recent logs reach.
int Count(LogType type, const std::string& text) {
    int n = 0;
    for (const auto& e : Debug::RecentLogs())
        if (e.type == type && e.message.find(text) != std::string::npos) ++n;
    return n;
}

// The player is returned rather than dropped because it gives access to the world the tests read;
// it must stay in scope while they do.
std::unique_ptr<Player> RunHeadless(const testing_support::TempDataFolder& data, int frames) {
    PlayerOptions options;
    EXPECT_FALSE(PlayerOptions::Parse(
        {"--headless", "--no-render", "--frames", std::to_string(frames), "--data-dir", data.root().string()},
        options));
    auto player = std::make_unique<Player>(options);
    EXPECT_EQ(player->Run(), 0);
    return player;
}

class BootScenesTest : public ::testing::Test {
protected:
    BootScenesTest() { Debug::ClearLogs(); }
    ~BootScenesTest() override { BuildList::set_scenes({}); }

    testing_support::TempDataFolder data;
};

TEST_F(BootScenesTest, TheBuildBootsThroughTheLoadingSceneIntoTheFirstLevel) {
    UseBuildListOf(Assets::contentRoot());
    // Index 0 is the start scene and 1 the loading scene, so a level to boot into needs at least a
    // third scene.
    ASSERT_GT(SceneManager::sceneCountInBuildSettings(), 2);
    auto player = RunHeadless(data, 120);
    World& world = player->world();
    EXPECT_EQ(world.activeScene().buildIndex(), 2);
    ASSERT_TRUE(game::LoadingScreen::instance());
    // The loading screen sits in the resident scene, which is how it survives the change from the
    // loading scene to the level.
    EXPECT_EQ(game::LoadingScreen::instance()->gameObject()->scene(), &world.residentScene());
    EXPECT_TRUE(game::SavedSettings::mixer()) << "the loading screen hands its mixer over";
    EXPECT_TRUE(std::filesystem::exists(data.Path("settings.json")));
    EXPECT_EQ(Count(LogType::Log, "loaded scene " + world.activeScene().name()), 1);
    EXPECT_EQ(Count(LogType::Error, "cannot load"), 0);
}

// The real start and loading scenes, with a build and level list of one's own.
class BootWithLevelsTest : public BootScenesTest {
protected:
    BootWithLevelsTest() {
        for (const char* file :
             {"scenes/Boot.scene.json", "scenes/Loading.scene.json", "audio/game.mixer.json", "textures/white.png"})
            content.Write(file, ReadContent(real, file));
    }
    // Each level is added to the build and to the level list in the same order, so an index means
    // the same scene in both. With "01-meadow" and "02-river" both hold four entries, and
    // "01-meadow" is index 2.
    void Build(const std::vector<std::string>& levels) {
        std::vector<std::string> scenes{"scenes/Boot.scene.json", "scenes/Loading.scene.json"};
        std::string names = R"(["Boot", "Loading")";
        for (const std::string& level : levels) {
            content.Write("scenes/" + level + ".scene.json", R"({"objects": [{"name": "Ground"}]})");
            scenes.push_back("scenes/" + level + ".scene.json");
            names += ", \"" + level + "\"";
        }
        content.Write("levels/LevelList.asset.json",
                      R"({"type": "LevelList", "fields": {"levelScenes": )" + names + "]}}");
        BuildList::set_scenes(scenes);
    }

    // Members are initialised in the order of declaration, so the real root is read before the
    // temporary content is set up, and the constructor can then copy from one to the other.
    std::filesystem::path real = Assets::contentRoot();
    testing_support::TempContent content;
};

TEST_F(BootWithLevelsTest, TheLoadingSceneResumesTheSavedLevel) {
    struct Case {
        const char* name;
        const char* settings;  // null: first run
        const char* scene;
    } cases[] = {
        {"first run", nullptr, "01-meadow"},
        {"saved level 2", R"({"highestLevel": 2, "currentLevel": 2})", "02-river"},
        {"saved level without a scene", R"({"currentLevel": 8})", "01-meadow"},
    };
    Build({"01-meadow", "02-river"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Debug::ClearLogs();
        // A run writes its own settings file, so the one left by the previous case has to go
        // before a first run can be played.
        std::filesystem::remove(data.Path("settings.json"));
        if (c.settings) data.Write("settings.json", c.settings);
        auto player = RunHeadless(data, 120);
        EXPECT_EQ(player->world().activeScene().name(), c.scene);
        EXPECT_EQ(game::SavedSettings::GetCurrentLevel(), game::LoadingScreen::LevelNumberOf(c.scene));
        EXPECT_EQ(Count(LogType::Log, std::string("loaded scene ") + c.scene), 1);
    }
}

// With only the start and loading scenes, the list has indexes 0 and 1. Asking for the first level
// at index 2 logs one exception, and the loading scene, index 1, stays active.
TEST_F(BootWithLevelsTest, ABuildWithoutLevelsWaitsInTheLoadingScene) {
    Build({});
    ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
    auto player = RunHeadless(data, 120);
    World& world = player->world();
    EXPECT_EQ(world.activeScene().name(), game::LoadingScreen::kLoadingSceneName);
    EXPECT_EQ(world.activeScene().buildIndex(), 1);
    ASSERT_TRUE(game::LoadingScreen::instance());
    EXPECT_EQ(game::LoadingScreen::instance()->gameObject()->scene(), &world.residentScene());
    EXPECT_TRUE(game::SavedSettings::mixer()) << "the loading screen hands its mixer over";
    EXPECT_TRUE(std::filesystem::exists(data.Path("settings.json")));
    EXPECT_EQ(Count(LogType::Exception, "the level list has no scene at index 2 (it lists 2)"), 1);
    EXPECT_EQ(Count(LogType::Error, "cannot load"), 0);
}

TEST_F(BootWithLevelsTest, AnEmptyLevelListNeitherHangsNorCrashes) {
    Build({});
    // Replaces the two-entry list that Build wrote, while the build list keeps its two scenes; the
    // message therefore counts 0 instead of 2.
    content.Write("levels/LevelList.asset.json", R"({"type": "LevelList", "fields": {}})");
    auto player = RunHeadless(data, 90);
    EXPECT_EQ(player->world().activeScene().name(), "Loading");
    EXPECT_EQ(Count(LogType::Exception, "the level list has no scene at index 2 (it lists 0)"), 1);
}

}  // namespace
