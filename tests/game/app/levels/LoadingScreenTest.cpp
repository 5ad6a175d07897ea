/*
 * Checks the loading screen from its small calculations up to whole loads between generated
 * scenes. The first tests feed tables of values to LevelNumberOf and BarValue. The flow tests
 * write a build into temporary content, mostly start it with Boot, then step frames until the log
 * reports the target as loaded. Build list, logs, time scale and the resident screen are shared
 * state, so flow cases run in a loop each get a World of their own and cleared logs.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/animation/TwoColorBlend.h"
#include "game/app/SavedSettings.h"
#include "game/app/levels/LevelList.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/framework/CoroutineHost.h"
#include "game/framework/GameController.h"
#include "support/TempContent.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LevelColors;
using game::LevelList;
using game::LoadingScreen;
using game::SavedSettings;
using game::TwoColorBlend;

namespace {

// At most two characters are read, and together they must form a whole number, with a sign or
// blanks allowed. "07x" reads "07" and gives 7, "1 2" reads "1 " and gives 1, but "1a-rope" reads
// "1a" and gives 0, not 1. Whatever does not parse is 0, the same as a real "00".
TEST(LoadingScreenTest, LevelNumbersComeFromTheFirstTwoCharactersParsedLeniently) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {
        {"05-hills", 5}, {"12", 12}, {"07x", 7},     {"1a-rope", 0},  {"ab", 0},  {" 3-lake", 3},
        {"\t4", 4},      {"4 ", 4},  {"7", 7},       {"", 0},         {"+4x", 4}, {"+5", 5},
        {"-2", -2},      {"-1", -1}, {"Loading", 0}, {"+", 0},        {"-", 0},   {"+-1", 0},
        {"  9", 0},      {"1 2", 1}, {" -", 0},      {"\xD9\xA3", 0}, {"0x1", 0}, {"00-start", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadingScreen::LevelNumberOf(c.name), c.number) << "'" << c.name << "'";
}

// The expected bar is the smaller of the load's progress and elapsed divided by minimum. A
// finished load after 1 s of a 4 s minimum shows 0.25, while a slow one at 0.3 shows 0.3 although
// its ramp is long over. A minimum of 0 means no ramp, so progress alone counts.
TEST(LoadingScreenTest, TheBarNeverRunsAheadOfTheRampOrTheLoad) {
    struct Case {
        const char* name;
        float progress, elapsed, minimum, bar;
    } cases[] = {
        {"fast load, early", 1.0f, 0.25f, 1.0f, 0.25f}, {"fast load, at the minimum", 1.0f, 1.0f, 1.0f, 1.0f},
        {"slow load", 0.3f, 2.0f, 1.0f, 0.3f},          {"longer minimum", 1.0f, 1.0f, 4.0f, 0.25f},
        {"no minimum", 0.6f, 0.0f, 0.0f, 0.6f},         {"first frame", 0.9f, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LoadingScreen::BarValue(c.progress, c.elapsed, c.minimum), c.bar) << c.name;
}

class LoadingScreenWorldTest : public testing_support::WorldTest {};

// The build index, 9, differs from the number in the name on purpose: the level number comes from
// the name.
TEST_F(LoadingScreenWorldTest, TheActiveLevelIsTheActiveScenes) {
    world.SetActiveScene(world.CreateScene("08-storm", "", 9));
    EXPECT_EQ(LoadingScreen::ActiveSceneName(), "08-storm");
    EXPECT_EQ(LoadingScreen::ActiveLevelNumber(), 8);
}

// A build of the start scene, the loading scene, three levels and an
// unnumbered scene, from files. The level list leaves the unnumbered scene
// out: as a level scene it would be level 0, where a first run resumes.
class LoadingFlowTest : public testing_support::WorldTest {
protected:
    LoadingFlowTest() {
        // The order matches the build list below: "01-first" is index 2 in both and "03-third"
        // index 4. The colour table is indexed by level number instead, so entry 0 belongs to no
        // level and entry 1 is level 1.
        content.Write("levels/list.asset.json", R"({"type": "LevelList", "fields": {
            "sceneNames": ["Start", "Loading", "01-first", "02-second", "03-third"],
            "levelColors": [{"lightColor": [1, 1, 1, 1], "darkColor": [0, 0, 0, 1]},
                            {"lightColor": [1, 0, 0, 1], "darkColor": [0.5, 0, 0, 1]},
                            {"lightColor": [0, 1, 0, 1], "darkColor": [0, 0.5, 0, 1]},
                            {"lightColor": [0, 0, 1, 1], "darkColor": [0, 0, 0.5, 1]}]}})");
        content.Write("scenes/Start.scene.json",
                      R"({"objects": [{"name": "Starter", "components": [{"type": "LoadingSceneStarter"}]}]})");
        content.Write("scenes/Loading.scene.json", R"({"objects": [
            {"name": "Loading Screen", "components": [{"type": "LoadingScreen", "fields": {
                "levelList": {"asset": "levels/list.asset.json"}}}]},
            {"name": "Progress Bar", "components": [{"type": "SpriteRenderer"}, {"type": "TwoColorBlend"}]}]})");
        std::vector<std::string> build{"scenes/Start.scene.json", "scenes/Loading.scene.json"};
        for (const char* level : {"01-first", "02-second", "03-third", "Credits"}) {
            std::string path = std::string("scenes/") + level + ".scene.json";
            content.Write(path, std::string(R"({"objects": [{"name": "In )") + level + R"("}]})");
            build.push_back(path);
        }
        BuildList::set_scenes(build);
    }
    // Both values are static. Resetting the time scale here as well covers a test that stops
    // before its own reset.
    ~LoadingFlowTest() override {
        BuildList::set_scenes({});
        Time::set_timeScale(1);
    }

    // Opens only the start scene and runs no frame. Its LoadingSceneStarter moves on to the
    // loading scene once the test steps.
    void Boot() {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadNow("Start", LoadSceneMode::Single, error)) << error;
    }
    // The current world's frames: some cases run a world of their own.
    static void Step(int n) { World::current().Run(n, 1.0f / 60.0f); }
    std::string Active() const { return SceneManager::GetActiveScene().name(); }
    // Frames until the load routine reports, at most `limit`; -1 if it never does.
    int FramesUntilLoaded(const std::string& scene, int limit) {
        // Looks for the message anywhere in the logs, so a scene that was already loaded since the
        // last ClearLogs is reported after one frame. Clear the logs before waiting for the same
        // scene again. The " in " after the name keeps a longer name from matching.
        for (int frame = 1; frame <= limit; ++frame) {
            Step(1);
            if (CountLogs(LogType::Log, "loaded scene " + scene + " in ") > 0) return frame;
        }
        return -1;
    }

    testing_support::TempContent content;
    testing_support::TempDataFolder data;
};

TEST_F(LoadingFlowTest, BootResumesTheSavedLevelOrTheFirstOne) {
    struct Case {
        const char* name;
        const char* settings;  // null: first run
        const char* scene;
    } cases[] = {
        {"first run", nullptr, "01-first"},
        {"saved level 3", R"({"currentLevel": 3})", "03-third"},
        {"saved level 2", R"({"currentLevel": 2, "highestLevel": 3})", "02-second"},
        {"a level no scene has", R"({"currentLevel": 7})", "01-first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This world becomes the current one, so Step and Active work on it and not on the
        // fixture's. It ends with the case, and the next starts without a resident screen.
        World run;
        Debug::ClearLogs();
        // Each load saves its level, so without this a first run would resume the level of the
        // case before.
        std::filesystem::remove(data.Path("settings.json"));
        if (c.settings) data.Write("settings.json", c.settings);
        Boot();
        Step(1);
        EXPECT_EQ(Active(), "Loading");
        ASSERT_GT(FramesUntilLoaded(c.scene, 200), 0);
        EXPECT_EQ(Active(), c.scene);
        EXPECT_EQ(SavedSettings::GetCurrentLevel(), LoadingScreen::LevelNumberOf(c.scene));
        ASSERT_TRUE(LoadingScreen::instance());
        EXPECT_EQ(LoadingScreen::instance()->gameObject()->scene(), &run.residentScene());
        // The coroutine host is resident too: the loading scene is replaced during the load, and a
        // host living there would go with it.
        ASSERT_TRUE(game::CoroutineHost::Instance());
        EXPECT_EQ(game::CoroutineHost::Instance()->gameObject()->scene(), &run.residentScene());
    }
}

TEST_F(LoadingFlowTest, AFastLoadStillRunsForTheMinimumOfRealTime) {
    struct Case {
        const char* name;
        float timeScale;
    } cases[] = {{"normal time", 1}, {"time stopped", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World run;
        Debug::ClearLogs();
        Boot();
        // A scale of 0 stops game time, so the load can finish only if its minimum is measured in
        // real time.
        Time::set_timeScale(c.timeScale);
        // At 1/60 s a frame, the routine's one second of real time is 60
        // frames, plus the frame that shows the full bar.
        int frames = FramesUntilLoaded("01-first", 200);
        // The lower bound is the 60 frames plus the one with the full bar; the upper one leaves
        // four frames for the scene changes.
        EXPECT_GE(frames, 61);
        EXPECT_LE(frames, 65);
        EXPECT_EQ(Active(), "01-first");
        Time::set_timeScale(1);
    }
}

// Boot has run no frame, so the loading scene has not opened and no screen is resident. The load
// must still work, with a minimum of one second, or 60 frames.
TEST_F(LoadingFlowTest, WithoutAResidentScreenTheLoadUsesOneSecond) {
    Boot();
    SavedSettings::Instance();
    LoadingScreen::LoadWithLoadingScreen("02-second");
    EXPECT_FALSE(LoadingScreen::instance());
    int frames = FramesUntilLoaded("02-second", 200);
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 63);
    EXPECT_EQ(Active(), "02-second");
    EXPECT_EQ(SavedSettings::GetCurrentLevel(), 2);
}

TEST_F(LoadingFlowTest, TheBarFollowsTheRampAndEndsFull) {
    Boot();
    ASSERT_GT(FramesUntilLoaded("01-first", 200), 0);
    // A bar that outlives the scenes, so that every step of the load shows.
    GameObject* barObject = GameObject::Create("Kept Bar");
    barObject->AddComponent<SpriteRenderer>();
    auto* bar = barObject->AddComponent<TwoColorBlend>();
    // From black to white, the red channel is the bar's value itself: 0.5 means half full.
    bar->SetColorA(Color(0, 0, 0, 1));
    bar->SetColorB(Color(1, 1, 1, 1));
    Object::DontDestroyOnLoad(barObject);
    LoadingScreen* resident = LoadingScreen::instance();
    ASSERT_TRUE(resident);
    resident->progressBar = Ref(bar);
    // Half a second is 30 frames, well within the 100 that the loop below allows.
    resident->minimumDuration = 0.5f;

    // The true asks for a direct load with the resident screen, without passing through the
    // loading scene, so the bar assigned above stays in use.
    LevelList::LoadSceneByName("03-third", true);
    float start = Time::realtimeSinceStartup();
    float previousElapsed = 0;
    bool done = false;
    int fullFrames = 0;
    for (int frame = 0; frame < 100 && !done; ++frame) {
        Step(1);
        float shown = bar->spriteRenderer->color.r;
        float elapsed = Time::realtimeSinceStartup() - start;
        if (shown < 1) {
            // The bar may be no further than the time reached at the end of the frame before. In
            // the first frame that is 0, so the bar must still be empty; after 0.25 s it may show
            // at most 0.5. The small margin allows for float rounding.
            EXPECT_LE(shown, previousElapsed / 0.5f + 1e-5f) << "frame " << frame;
        } else {
            // A full bar has to be seen for at least a frame before the load is reported, which
            // the count confirms after the loop.
            ++fullFrames;
            EXPECT_GE(elapsed, 0.5f - 1e-5f) << "full only once the minimum is over";
        }
        previousElapsed = elapsed;
        done = CountLogs(LogType::Log, "loaded scene 03-third in ") > 0;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(bar->spriteRenderer->color, Color(1, 1, 1, 1));
    EXPECT_GE(fullFrames, 1);
    EXPECT_EQ(Active(), "03-third");
}

TEST_F(LoadingFlowTest, TheBarIsTintedFromTheLevelLeftToTheLevelEntered) {
    struct Case {
        const char* name;
        std::vector<LevelColors> colors;
        const char* target;
        bool tinted;
        Color a, b;
    };
    const Color red(1, 0, 0, 1), darkRed(0.5f, 0, 0, 1), green(0, 1, 0, 1), darkGreen(0, 0.5f, 0, 1);
    const Color white(1, 1, 1, 1), black(0, 0, 0, 1);
    std::vector<LevelColors> three{{white, black}, {red, darkRed}, {green, darkGreen}};
    // Colour A is the dark colour of the level before the target and B the light colour of the
    // target. For "02-second" these are entry 1's dark red and entry 2's green. Level 3 is past
    // the end of three entries, so B falls back to the last light colour. "Credits" counts as
    // level 0 and takes both from entry 0. With a single entry, level 3 has no dark colour at
    // entry 2, so nothing is tinted.
    Case cases[] = {
        {"level 1", three, "01-first", true, black, red},
        {"the last level", three, "02-second", true, darkRed, green},
        {"past the table's end: the last light colour", three, "03-third", true, darkGreen, green},
        {"no number", three, "Credits", true, black, white},
        {"an empty table", {}, "01-first", false, {}, {}},
        {"a table too short for the dark colour", {{white, black}}, "03-third", false, {}, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        World run;
        Debug::ClearLogs();
        auto* list = run.Create<LevelList>();
        list->levelScenes = {"Start", "Loading", "01-first", "02-second", "03-third"};
        list->levelColors = c.colors;
        // The bar is kept, to be read after the loading scene has gone.
        GameObject* barObject = GameObject::Create(LoadingScreen::kProgressBarName);
        barObject->AddComponent<SpriteRenderer>();
        auto* bar = barObject->AddComponent<TwoColorBlend>();
        Object::DontDestroyOnLoad(barObject);
        // An untinted bar must keep the colour it started with, so that is noted before the screen
        // can touch it.
        const Color before = bar->colorA;
        auto* screen = GameObject::Create("Screen")->AddComponent<LoadingScreen>();
        screen->levelList = Ref(list);
        // The screen starts with the target pending, as on the road by name.
        LoadingScreen::LoadViaLoadingScene(c.target);
        Step(1);
        // The loading scene brings a LoadingScreen of its own, but the one made here came first
        // and stays the instance, so the case's list and colours are the ones used.
        ASSERT_EQ(LoadingScreen::instance(), screen);
        if (c.tinted) {
            EXPECT_EQ(bar->colorA, c.a);
            EXPECT_EQ(bar->colorB, c.b);
            EXPECT_EQ(bar->spriteRenderer->color, c.a) << "colour A shows at once";
        } else {
            EXPECT_EQ(bar->colorA, before);
            EXPECT_EQ(CountLogs(LogType::Warning, "no colours for level"), 1);
        }
        ASSERT_GT(FramesUntilLoaded(c.target, 200), 0) << "the load goes on";
        EXPECT_EQ(Active(), c.target);
        if (!c.tinted) {
            // Clears the first load's message, which would end the wait at once, and its warning,
            // so that the count covers the second load alone.
            Debug::ClearLogs();
            LoadingScreen::LoadViaLoadingScene(c.target);
            ASSERT_GT(FramesUntilLoaded(c.target, 200), 0);
            EXPECT_EQ(CountLogs(LogType::Warning, "no colours for level"), 0) << "warned once";
        }
    }
}

TEST_F(LoadingFlowTest, ALaterLoadingSceneHandsOverToTheResidentScreen) {
    Boot();
    ASSERT_GT(FramesUntilLoaded("01-first", 200), 0);
    LoadingScreen* resident = LoadingScreen::instance();
    ASSERT_TRUE(resident);
    // Both the minimum and the list are changed from what the loading scene's file gives, so the
    // checks show whether the arriving copy overwrote the resident screen's settings. The new list
    // keeps the same scenes, so the load itself is unaffected.
    resident->minimumDuration = 2.0f;
    auto* otherList = world.Create<LevelList>();
    otherList->levelScenes = resident->levelList->levelScenes;
    resident->levelList = Ref(otherList);

    LevelList::LoadSceneByName("02-second", false);
    Step(2);
    EXPECT_EQ(LoadingScreen::instance(), resident);
    EXPECT_EQ(FindObjectsOfType<LoadingScreen>().size(), 1u) << "the copy destroyed itself";
    EXPECT_EQ(resident->levelList.get(), otherList);
    int frames = FramesUntilLoaded("02-second", 300);
    // Two seconds are 120 frames. Two of them ran in the Step above, and one more is allowed as
    // slack, which gives 117.
    EXPECT_GE(frames, 2 * 60 - 3) << "the resident screen's own minimum holds";
    EXPECT_EQ(Active(), "02-second");
    EXPECT_EQ(SavedSettings::GetCurrentLevel(), 2);
}

// "Credits" has no number and reads as level 0. Saving that would lose the player's place, so the
// 2 written before the boot must survive on both ways of loading.
TEST_F(LoadingFlowTest, UnnumberedTargetsKeepTheSavedLevel) {
    struct Case {
        const char* name;
        bool useLoadingScreen;
    } cases[] = {{"through the loading scene", false}, {"directly", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World run;
        Debug::ClearLogs();
        data.Write("settings.json", R"({"currentLevel": 2})");
        Boot();
        ASSERT_GT(FramesUntilLoaded("02-second", 200), 0);
        LevelList::LoadSceneByName("Credits", c.useLoadingScreen);
        ASSERT_GT(FramesUntilLoaded("Credits", 200), 0);
        EXPECT_EQ(Active(), "Credits");
        EXPECT_EQ(SavedSettings::GetCurrentLevel(), 2);
    }
}

// The loading scene as its own target would lead back to itself, so the screen goes to the first
// level instead. It does not resume the saved level, which is 3 here.
TEST_F(LoadingFlowTest, APendingLoadingSceneLoadsTheFirstLevel) {
    data.Write("settings.json", R"({"currentLevel": 3})");
    Boot();
    ASSERT_GT(FramesUntilLoaded("03-third", 200), 0);
    LoadingScreen::LoadViaLoadingScene(std::string(LoadingScreen::kLoadingSceneName));
    ASSERT_GT(FramesUntilLoaded("01-first", 200), 0);
    EXPECT_EQ(Active(), "01-first");
}

TEST_F(LoadingFlowTest, ATargetOutsideTheBuildEndsTheLoadWithAnError) {
    Boot();
    ASSERT_GT(FramesUntilLoaded("01-first", 200), 0);
    LoadingScreen::LoadViaLoadingScene(std::string("09-missing"));
    // The loading scene is in the build and opens normally; only the step from it to the target
    // fails. That happens within a few frames, without waiting for the minimum time.
    Step(5);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(CountLogs(LogType::Error, "cannot load scene '09-missing'"), 1);
    EXPECT_EQ(SavedSettings::GetCurrentLevel(), 9) << "the target's number is saved before the load";
    LevelList::LoadSceneByName("02-second", false);
    ASSERT_GT(FramesUntilLoaded("02-second", 200), 0) << "the game can still move on";
}

TEST_F(LoadingFlowTest, AnEmptyLevelListStaysInTheLoadingSceneWithAnError) {
    // Overwrites the fixture's list before Boot, so the loading screen reads an empty one.
    content.Write("levels/list.asset.json", R"({"type": "LevelList", "fields": {}})");
    Boot();
    // A normal load takes a little over 60 frames, so after 120 the game is staying in the loading
    // scene and not merely slow.
    Step(120);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(CountLogs(LogType::Exception, "the level list has no scene at index 2"), 1);
}

}  // namespace

namespace {

TEST_F(LoadingFlowTest, EachLevelsControllerIsUpWhenItsLevelArrives) {
    // Replaces two level scenes with ones that hold a GameController, so the change of level also
    // swaps one controller for another.
    for (const char* level : {"01-first", "02-second"})
        content.Write(std::string("scenes/") + level + ".scene.json",
                      R"({"objects": [{"name": "Game Controller", "components": [{"type": "GameController",
                          "fields": {"levelList": {"asset": "levels/list.asset.json"}}}]}]})");
    Boot();
    ASSERT_GT(FramesUntilLoaded("01-first", 200), 0);
    ASSERT_TRUE(game::GameController::SceneActive());
    game::GameController* first = game::GameController::Instance();
    ASSERT_TRUE(first);

    // The active scene is index 2 of the controller's list, so the next one is index 3,
    // "02-second".
    game::GameController::GetLevelList()->LoadNextScene();
    EXPECT_FALSE(game::GameController::SceneActive()) << "cleared before the load";
    ASSERT_GT(FramesUntilLoaded("02-second", 200), 0);
    // The old controller goes before the new one wakes: its clean-up never
    // clears the new level's flag, and the singleton is never doubled.
    EXPECT_TRUE(game::GameController::SceneActive());
    // The controller must be the new level's own, not the old one still alive, so its scene is
    // checked by name.
    ASSERT_TRUE(game::GameController::Instance());
    EXPECT_EQ(game::GameController::Instance()->gameObject()->scene()->name(), "02-second");
    EXPECT_EQ(CountLogs(LogType::Exception, "second instance"), 0);
}

}  // namespace

namespace {

// First, with nothing pending, the call returns false and logs an error instead of loading. Then
// the loading scene is rewritten without a level list: the boot still reaches it, but the screen
// cannot choose a level, logs one exception and stays there.
TEST_F(LoadingFlowTest, WithoutATargetOrALevelListNothingLoads) {
    EXPECT_FALSE(LoadingScreen::LoadPendingScene());
    EXPECT_EQ(CountLogs(LogType::Error, "no scene to load"), 1);

    content.Write("scenes/Loading.scene.json",
                  R"({"objects": [{"name": "Loading Screen", "components": [{"type": "LoadingScreen"}]}]})");
    Boot();
    Step(30);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(CountLogs(LogType::Exception, "no level list to resume from"), 1);
}

}  // namespace
