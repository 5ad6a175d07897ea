// The game's own levels, played through the real player headless: each
// level's input script shapes the right hill (level 01's hill is already in
// place: it teaches the tap), taps the goal and, once the level-end overlay
// is up, taps to go on; the run ends in the next level
// with the progress saved. Without the shaping the paths do not meet and
// the level stays. Booting resumes the saved level.
//
// Level 04 spans two camera shots: the character stops in the shot zone on
// the far ledge, the camera blends to the second shot and the zone sends the
// character on to the exit. In level 05 a crate is dragged off a crank, and
// turning the crank to its end raises the hill that bridges the gap.
// In level 06 the exit is off until the character has stepped on the switch
// at the far left end of its ledge. In level 08 a lid slides along its track
// off a lift's shaft, and a flick sends the lift up: at the top of its travel
// it raises the bridging hill.
// Level 09 has a herd of sheep on its meadow and a train on its tracks
// above the hill to raise.
// In level 10 a companion walks behind the character and birds leave the
// rope hung from the raised hill.
// Level 11's script also stirs its lake before and after the shaping;
// neither reaches the goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/player/Player.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneManager.h"
#include "game/app/levels/LevelExitTrigger.h"
#include "game/app/levels/LoadingScreen.h"
#include "game/app/native/GameAnalyticsStandIn.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

// Long enough for every level's script: the last tap is at 19 s.
constexpr int kPlayFrames = 21 * 60;

int CountLogs(LogType type) {
    int n = 0;
    for (const auto& e : Debug::RecentLogs())
        if (e.type == type) ++n;
    return n;
}

class LevelScenesTest : public ::testing::Test {
protected:
    LevelScenesTest() {
        Debug::ClearLogs();
        // The build list and layers as content/build.json gives them; an
        // earlier test of the same program may have replaced the list the
        // engine read.
        BuildList::Reload();
    }
    ~LevelScenesTest() override { BuildList::set_scenes({}); }

    std::string ReadContent(const std::string& relative) const {
        auto text = ReadTextFile((root / relative).string());
        EXPECT_TRUE(text) << relative;
        return text ? *text : std::string();
    }

    std::unique_ptr<Player> Run(std::vector<std::string> args, int frames) {
        args.insert(args.end(), {"--headless", "--no-render", "--frames", std::to_string(frames), "--data-dir",
                                 data.root().string()});
        PlayerOptions options;
        EXPECT_FALSE(PlayerOptions::Parse(args, options));
        auto player = std::make_unique<Player>(options);
        EXPECT_EQ(player->Run(), 0);
        return player;
    }

    // The saved settings file's member, or -1 without one.
    int Saved(const std::string& member) const {
        auto settings = ParseJson(data.Read("settings.json"));
        if (!settings) return -1;
        const Value* v = settings->Find(member);
        return v ? int(v->asDouble()) : -1;
    }

    // The analytics kit's events as "design <id>" and "progression <status>
    // <part>:<part>".
    std::vector<std::string> AnalyticsReport() const {
        std::istringstream lines(data.Read(game::GameAnalyticsStandIn::kFileName));
        std::vector<std::string> events;
        for (std::string line; std::getline(lines, line);) {
            const auto event = ParseJson(line);
            if (!event) continue;
            if (event->Find("category")->asString() == "design") {
                events.push_back("design " + event->Find("eventId")->asString());
                continue;
            }
            std::string parts;
            for (const Value& part : event->Find("progression")->asArray())
                parts += (parts.empty() ? "" : ":") + part.asString();
            events.push_back("progression " + std::to_string(event->Find("status")->asInt()) + " " + parts);
        }
        return events;
    }

    std::filesystem::path root = Assets::contentRoot();
    testing_support::TempDataFolder data;
};

struct LevelCase {
    const char* level;
    const char* next;
    // The script shapes the hills from `shapingStart` until it taps the goal
    // at `goalTap`; what comes before the shaping readies the level.
    double shapingStart;
    double goalTap;
};

const LevelCase kLevels[] = {
    {"01-first-steps", "02-first-hill", 1.0, 1.0},        {"02-first-hill", "03-rest-height", 0.0, 2.0},
    {"03-rest-height", "04-two-hills", 0.0, 2.5},         {"04-two-hills", "05-crank-bridge", 0.0, 3.0},
    {"05-crank-bridge", "06-switch-gate", 0.0, 5.5},      {"06-switch-gate", "07-sunset-hill", 1.0, 4.0},
    {"07-sunset-hill", "08-lift-track", 0.0, 2.0},        {"08-lift-track", "09-meadow-line", 0.0, 5.5},
    {"09-meadow-line", "10-birds-on-the-wire", 0.0, 2.0}, {"10-birds-on-the-wire", "11-windy-lake", 0.0, 2.0},
    {"11-windy-lake", "01-first-steps", 1.0, 2.0},
};

TEST_F(LevelScenesTest, EachLevelPlayedThroughLoadsTheNextAndSavesTheProgress) {
    for (const LevelCase& c : kLevels) {
        SCOPED_TRACE(c.level);
        Debug::ClearLogs();
        std::filesystem::remove(data.Path("settings.json"));
        std::filesystem::remove(data.Path(game::GameAnalyticsStandIn::kFileName));
        const std::string script = (root / "input" / (std::string(c.level) + ".input.json")).string();
        auto player = Run({"--scene", c.level, "--input", script}, kPlayFrames);
        EXPECT_EQ(player->world().activeScene().name(), c.next);
        EXPECT_EQ(Saved("highestLevel"), game::LoadingScreen::LevelNumberOf(c.level));
        EXPECT_EQ(Saved("currentLevel"), game::LoadingScreen::LevelNumberOf(c.next));
        // The level is reported complete with its play time; the next one,
        // running when the game quits, as left; then the play session.
        const std::vector<std::string> reported = AnalyticsReport();
        const auto at = [&](const std::string& event) {
            return std::find(reported.begin(), reported.end(), event) - reported.begin();
        };
        const std::string level = c.level, next = c.next;
        EXPECT_LT(at("design Level:PlayTime " + level), at("progression 2 Levels:" + level));
        EXPECT_LT(at("progression 2 Levels:" + level), at("progression 3 Levels:" + next));
        EXPECT_LT(at("progression 3 Levels:" + next), at("design PlaySession:Levels"));
        EXPECT_EQ(reported.back(), "design PlaySession:Levels") << testing::PrintToString(reported);
        EXPECT_EQ(CountLogs(LogType::Exception), 0);
        EXPECT_EQ(CountLogs(LogType::Error), 0);
    }
}

// Phones run at 30, 60 and 120 frames a second, and slow frames happen:
// every level plays the same at each step.
TEST_F(LevelScenesTest, EachLevelIsWonAtAnyFrameRate) {
    struct Step {
        const char* name;
        double dt;
    };
    const Step steps[] = {{"1/30", 1.0 / 30.0}, {"1/60", 1.0 / 60.0}, {"1/120", 1.0 / 120.0}, {"0.1", 0.1}};
    for (const Step& step : steps) {
        for (const LevelCase& c : kLevels) {
            SCOPED_TRACE(std::string(c.level) + " at " + step.name);
            std::filesystem::remove(data.Path("settings.json"));
            const std::string script = (root / "input" / (std::string(c.level) + ".input.json")).string();
            char dt[32];
            std::snprintf(dt, sizeof dt, "%.17g", step.dt);
            auto player = Run({"--scene", c.level, "--input", script, "--fixed-dt", dt}, int(21.0 / step.dt));
            EXPECT_EQ(player->world().activeScene().name(), c.next);
            EXPECT_EQ(Saved("highestLevel"), game::LoadingScreen::LevelNumberOf(c.level));
        }
    }
}

TEST_F(LevelScenesTest, WithoutShapingTheGoalCannotBeReached) {
    for (const LevelCase& c : kLevels) {
        // The first level teaches the tap: its hill is already in place.
        if (c.shapingStart == c.goalTap) continue;
        SCOPED_TRACE(c.level);
        std::filesystem::remove(data.Path("settings.json"));
        // The level's own script without its shaping.
        auto events = ParseJson(ReadContent(std::string("input/") + c.level + ".input.json"));
        ASSERT_TRUE(events);
        std::string kept;
        for (const Value& e : events->Find("events")->asArray())
            if (e.Find("t")->asDouble() < c.shapingStart || e.Find("t")->asDouble() >= c.goalTap)
                kept += (kept.empty() ? "" : ",\n") + WriteJson(e, false);
        data.Write("taps.input.json", "{\"events\": [\n" + kept + "\n]}");
        auto player = Run({"--scene", c.level, "--input", data.Path("taps.input.json").string()}, kPlayFrames);
        EXPECT_EQ(player->world().activeScene().name(), c.level);
        auto* exit = FindObjectOfType<game::LevelExitTrigger>();
        ASSERT_NE(exit, nullptr);
        EXPECT_FALSE(exit->triggered);
        EXPECT_EQ(Saved("highestLevel"), 0);
    }
}

// Level 04's script with the goal tap moved along the far ledge, near its
// left end and to the screen's right edge: the character stops in full view,
// wherever it stops there the camera moves on, and the level is won.
TEST_F(LevelScenesTest, WhereverATapStopsTheCharacterOnTheFarLedgeItIsInViewAndTheCameraMovesOn) {
    auto events = ParseJson(ReadContent("input/04-two-hills.input.json"));
    ASSERT_TRUE(events);
    struct Tap {
        int x, y;
    };
    for (Tap tap : {Tap{880, 450}, Tap{1024, 436}}) {
        SCOPED_TRACE(tap.x);
        std::string edited;
        for (const Value& e : events->Find("events")->asArray()) {
            Value moved = e;
            const double t = e.Find("t")->asDouble();
            if (t >= 3.0 && t < 4.0) {
                moved.Set("x", Value(tap.x));
                moved.Set("y", Value(tap.y));
            }
            edited += (edited.empty() ? "" : ",\n") + WriteJson(moved, false);
        }
        data.Write("edge.input.json", "{\"events\": [\n" + edited + "\n]}");
        const std::string script = data.Path("edge.input.json").string();
        std::filesystem::remove(data.Path("settings.json"));
        {
            auto player = Run({"--scene", "04-two-hills", "--input", script}, 11 * 60);
            GameObject* character = GameObject::FindWithTag("Player");
            ASSERT_NE(character, nullptr);
            const Vector3 screen = Camera::main()->WorldToScreenPoint(character->transform()->position());
            // The sprite is 0.64 units (49 pixels) wide.
            EXPECT_GT(screen.x, 25.0f);
            EXPECT_LT(screen.x, 1024.0f - 25.0f) << "the whole character is in view";
            EXPECT_GT(character->transform()->position().x, 4.2f) << "it stopped on the far ledge";
        }
        auto player = Run({"--scene", "04-two-hills", "--input", script}, kPlayFrames);
        EXPECT_EQ(player->world().activeScene().name(), "05-crank-bridge");
        EXPECT_EQ(Saved("highestLevel"), 4);
    }
}

TEST_F(LevelScenesTest, BootingLoadsTheSavedLevelBehindTheLoadingScreen) {
    struct Case {
        const char* name;
        const char* settings;  // null: first run
        const char* scene;
    } cases[] = {
        {"first run", nullptr, "01-first-steps"},
        {"saved level 3", R"({"highestLevel": 3, "currentLevel": 3})", "03-rest-height"},
        {"saved level 4", R"({"highestLevel": 4, "currentLevel": 4})", "04-two-hills"},
        {"saved level 9", R"({"highestLevel": 9, "currentLevel": 9})", "09-meadow-line"},
        {"saved level 2", R"({"highestLevel": 1, "currentLevel": 2})", "02-first-hill"},
        {"saved level without a scene", R"({"highestLevel": 2, "currentLevel": 99})", "01-first-steps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Debug::ClearLogs();
        std::filesystem::remove(data.Path("settings.json"));
        if (c.settings) data.Write("settings.json", c.settings);
        auto player = Run({}, 5 * 60);
        World& world = player->world();
        EXPECT_EQ(world.activeScene().name(), c.scene);
        ASSERT_TRUE(game::LoadingScreen::instance());
        EXPECT_EQ(game::LoadingScreen::instance()->gameObject()->scene(), &world.residentScene());
        EXPECT_EQ(Saved("currentLevel"), game::LoadingScreen::LevelNumberOf(c.scene));
        EXPECT_EQ(CountLogs(LogType::Exception), 0);
    }
}

}  // namespace
