// What a level reports through the analytics service when it is finished or
// left, and the play-time clocks behind it: the events as the kit stand-in
// writes them to the data folder.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/Json.h"
#include "game/app/LevelAnalytics.h"
#include "game/app/PlayTimeTracker.h"
#include "game/app/analytics/AnalyticsService.h"
#include "game/app/native/GameAnalyticsStandIn.h"
#include "game/camera/CameraSetting.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameController.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

namespace app_test {
namespace {

using namespace engine;
using game::LevelAnalytics;
using game::PlayTimeTracker;

// A quarter is exact in binary, so frame times add up without rounding error.
constexpr float kDt = 0.25f;

class LevelReportTest : public testing_support::WorldTest {
protected:
    LevelReportTest() {
        // Reports need a service; without one they throw, as the last test shows.
        game::GameAnalyticsService::CreateService();
        GameObject* go = GameObject::Create("Game Controller");
        controller = go->AddComponent<game::GameController>();
        tracker = go->AddComponent<PlayTimeTracker>();
        analytics = go->AddComponent<LevelAnalytics>();
        for (const char* name : {"Shot A", "Shot B", "Shot C"})
            shots.push_back(GameObject::Create(name)->AddComponent<game::CameraSetting>());
        // The level clocks start in this frame, so times in the tests count from here: 4 s and 1 s
        // of play read back as 5.
        Frames(1, kDt);
    }

    // Turns seconds into whole frames, so 5 s is 20 frames; a value that is not a multiple of a
    // quarter goes to the nearest frame.
    void Seconds(float s) { Frames(int(std::lround(s / kDt)), kDt); }

    std::vector<Value> KitEvents() const {
        // The file is read anew on each call, so a test can look at the events halfway and again
        // at the end. Each line holds one JSON object.
        std::istringstream lines(data.Read(game::GameAnalyticsStandIn::kFileName));
        std::vector<Value> events;
        for (std::string line; std::getline(lines, line);) events.push_back(*ParseJson(line));
        return events;
    }

    // Each event as "id=value", or "id" without a value; progressions as
    // "progression status parts score".
    std::vector<std::string> Kit() const {
        std::vector<std::string> out;
        for (const Value& e : KitEvents()) {
            if (e.Find("category")->asString() == "progression") {
                std::string line = "progression " + std::to_string(e.Find("status")->asInt());
                for (const Value& part : e.Find("progression")->asArray()) line += " " + part.asString();
                out.push_back(line + " " + std::to_string(e.Find("score")->asInt()));
                continue;
            }
            const Value* value = e.Find("value");
            std::string line = e.Find("eventId")->asString();
            if (value) {
                std::ostringstream number;
                // Stream formatting drops a trailing zero fraction, so 10.0 reads "10" in the
                // expected strings.
                number << value->asDouble();
                line += "=" + number.str();
            }
            out.push_back(line);
        }
        return out;
    }

    // Expected strings are built from this name, so the tests check where it appears and not what
    // it is.
    static std::string Level() { return LevelAnalytics::LevelName(); }

    testing_support::TempDataFolder data;
    game::GameController* controller = nullptr;
    PlayTimeTracker* tracker = nullptr;
    LevelAnalytics* analytics = nullptr;
    std::vector<game::CameraSetting*> shots;
};

TEST_F(LevelReportTest, AFinishedLevelReportsItsTimesGrabsAndShots) {
    analytics->StartLevelTiming();
    analytics->SetCurrentObject(shots[0]);
    Seconds(5);
    analytics->SetCurrentObject(shots[1]);
    Seconds(3);
    analytics->SetCurrentObject(shots[0]);
    Seconds(2);
    // Gives Shot C its one grab event; shots without interactions get none. Level:Grabs stays 0,
    // so it does not come from this count.
    analytics->CountInteraction(shots[2]);
    // Shot A is still current here. Its 7 s and two visits include the last stay of 2 s, so the
    // report has to close the open stay first. Shot C was never current and is still listed, with
    // zeros.
    controller->onLevelFinished.Invoke();
    const std::string level = Level();
    EXPECT_EQ(Kit(), (std::vector<std::string>{
                         "Level:PlayTime " + level + "=10",
                         "Level:Grabs " + level + "=0",
                         "Level:TotalTime " + level + "=10",
                         "progression 2 Levels " + level + " 10",
                         "ShotTimeFinished_" + level + ":Shot A=7",
                         "ShotTimeFinished_" + level + ":Shot B=3",
                         "ShotTimeFinished_" + level + ":Shot C=0",
                         "ShotVisits_" + level + ":Shot A=2",
                         "ShotVisits_" + level + ":Shot B=1",
                         "ShotVisits_" + level + ":Shot C=0",
                         "GrabsFinished_" + level + ":Shot C=1",
                     }));
    EXPECT_EQ(LevelAnalytics::levelsThisSession(), 1);
}

TEST_F(LevelReportTest, WithoutALevelSequenceTheLevelClockStartsWithTheLevel) {
    // Time must pass first, or a start that was left at 0 could not be told from the right one.
    Seconds(2);
    // Removes the fixture's component so that the late one is the only analytics in the scene.
    Object::DestroyImmediate(analytics);
    auto* late = GameObject::Create("Late Level")->AddComponent<LevelAnalytics>();
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(late->levelStart, Time::realtimeSinceStartup());
    EXPECT_GT(late->levelStart, 2);
}

TEST_F(LevelReportTest, APauseIsLeftOutOfTheLevelTimeAndClosesThePlaySession) {
    Seconds(4);
    // The pause ends the play session and writes its two events at once, with the 4 s played so
    // far.
    Application::SendPause(true);
    EXPECT_FALSE(PlayTimeTracker::sessionActive());
    Seconds(60);
    Application::SendPause(false);
    EXPECT_TRUE(PlayTimeTracker::sessionActive());
    Seconds(1);
    // The 60 s of the pause are left out: 4 + 1 = 5.
    EXPECT_NEAR(tracker->LevelTime(), 5, 1e-3);
    EXPECT_EQ(Kit(), (std::vector<std::string>{"PlaySession:Time=4", "PlaySession:Levels=0"}));
    controller->onLevelFinished.Invoke();
    const std::vector<std::string> kit = Kit();
    // The session events hold places 0 and 1, so the level's own events start at 2.
    EXPECT_EQ(kit[2], "Level:PlayTime " + Level() + "=5");
    // The level's own clock counts the pause.
    EXPECT_EQ(kit[4], "Level:TotalTime " + Level() + "=65");
}

TEST_F(LevelReportTest, FocusPausesTheLevelClockOnlyWhenAsked) {
    Application::SendFocus(false);
    Seconds(2);
    Application::SendFocus(true);
    // By default losing focus pauses nothing, so the 2 s count. With the option on, the next 2 s
    // are left out and the time stays at 2.
    EXPECT_NEAR(tracker->LevelTime(), 2, 1e-3);
    PlayTimeTracker::set_pauseOnFocusLoss(true);
    Application::SendFocus(false);
    Seconds(2);
    Application::SendFocus(true);
    EXPECT_NEAR(tracker->LevelTime(), 2, 1e-3);
    EXPECT_TRUE(PlayTimeTracker::sessionActive());
}

TEST_F(LevelReportTest, QuittingMidLevelReportsItLeftThenTheSession) {
    analytics->SetCurrentObject(shots[1]);
    Seconds(2);
    // The quit handler is called directly. It reports the level as left before it closes the
    // session, so the level events come first in the file.
    tracker->OnApplicationQuit();
    const std::vector<std::string> kit = Kit();
    const std::string level = Level();
    // Guards the fixed places read below. The session events are read from the back, so the number
    // of shot events in between does not matter.
    ASSERT_GE(kit.size(), 6u);
    EXPECT_EQ(kit[0], "Level:LeftTime " + level + "=2");
    EXPECT_EQ(kit[2], "LevelLeft:" + level + ":Shot B");
    // Status 3 marks the level that was left, where a finished one has status 2.
    EXPECT_EQ(kit[3], "progression 3 Levels " + level + " 2");
    EXPECT_EQ(kit[kit.size() - 2], "PlaySession:Time=2");
    EXPECT_EQ(kit.back(), "PlaySession:Levels=0");
}

TEST_F(LevelReportTest, QuittingAfterTheFinishReportsNoFailure) {
    // Once the level has reported its finish, the quit must close the session without also
    // reporting the level as left.
    controller->onLevelFinished.Invoke();
    tracker->OnApplicationQuit();
    for (const std::string& event : Kit()) {
        EXPECT_EQ(event.find("progression 3"), std::string::npos) << event;
        EXPECT_EQ(event.find("Left"), std::string::npos) << event;
    }
    EXPECT_EQ(Kit().back(), "PlaySession:Levels=1");
    // The counter goes back to 0 when the session has been reported, so the next session starts
    // afresh.
    EXPECT_EQ(LevelAnalytics::levelsThisSession(), 0);
}

TEST_F(LevelReportTest, HillNamesAreCutToTheKitsLimitAndDuplicatesLeftOut) {
    // Parent and hill join with an underscore into 40 + 1 + 39 = 80 characters. Keeping the last
    // 64 drops 16 of the p's and leaves 24.
    GameObject* deep = GameObject::Create(std::string(40, 'p'));
    GameObject* hill = GameObject::Create(std::string(39, 'h'));
    hill->transform()->SetParent(deep->transform(), false);
    analytics->CountInteraction(hill->transform());
    // Both # and $ become an underscore, so the two hills end up with the same name. The first is
    // reported with its own count of 1, the second is dropped with a warning, and the counts are
    // not added.
    analytics->CountInteraction(GameObject::Create("Hill#1")->transform());
    analytics->CountInteraction(GameObject::Create("Hill$1")->transform());
    analytics->ReportInteractions(true);
    const std::vector<std::string> kit = Kit();
    ASSERT_EQ(kit.size(), 2u);
    // The 80-character path keeps its last 64.
    EXPECT_EQ(kit[0], "GrabsFinished_" + Level() + ":" + std::string(24, 'p') + "_" + std::string(39, 'h') + "=1");
    EXPECT_EQ(kit[1], "GrabsFinished_" + Level() + ":Hill_1=1");
    EXPECT_EQ(CountLogs(LogType::Warning, "two hills are reported as Hill_1"), 1);
}

TEST_F(LevelReportTest, AShotLeftOutOfAnalyticsIsNotReported) {
    shots[1]->includeInAnalytics = false;
    analytics->ReportObjectTimes(false);
    for (const std::string& event : Kit()) EXPECT_EQ(event.find("Shot B"), std::string::npos) << event;
    // Each shot gives a time and a visits event, so the two that remain make four.
    EXPECT_EQ(Kit().size(), 4u);
}

TEST_F(LevelReportTest, LevelSecondsRoundHalvesToEven) {
    // Plain rounding up at a half would turn 2.5 into 3; the pair 2.5 to 2 and 3.5 to 4 shows that
    // halves go to the even number.
    for (const auto& [time, seconds] : {std::pair{2.5f, 2}, {3.5f, 4}, {2.49f, 2}, {0.0f, 0}}) {
        // Moves the start back from now so that the level time equals the wanted value without
        // running frames. The paused total is zeroed because it is left out of that time.
        tracker->levelStart = PlayTimeTracker::Now() - time;
        tracker->pausedTotal = 0;
        EXPECT_EQ(tracker->LevelSeconds(), seconds) << time;
    }
}

TEST_F(LevelReportTest, WithoutAnAnalyticsServiceAReportIsAMissingReference) {
    // The service lives on an object of its own, so the analytics component survives this and can
    // still be called.
    Object::DestroyImmediate(game::AnalyticsService::Instance()->gameObject());
    // Throws although nothing has been counted, so the service is needed even for an empty report.
    EXPECT_THROW(analytics->ReportInteractions(true), game::NullReferenceError);
}

}  // namespace
}  // namespace app_test
