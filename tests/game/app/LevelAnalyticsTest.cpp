/*
 * Checks the two records a level keeps: interactions counted per game object, and the time each
 * shot was current. Making a shot current opens a stay; the next change of shot, or the start of
 * the level timing, closes it and adds its seconds and one visit to the shot's record. The tests
 * advance the clock with frames of fixed length, so the expected sums are exact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/app/LevelAnalytics.h"
#include "game/app/analytics/AnalyticsService.h"
#include "game/framework/Exceptions.h"
#include "support/TestWorld.h"

using namespace engine;
using game::LevelAnalytics;
using game::ObjectTime;

namespace {

class LevelAnalyticsTest : public testing_support::WorldTest {
protected:
    // The logging service goes onto the object before the analytics component that reports through
    // it.
    LevelAnalytics* MakeAnalytics() {
        GameObject* go = GameObject::Create("Analytics");
        go->AddComponent<game::LoggingAnalyticsService>();
        return go->AddComponent<LevelAnalytics>();
    }

    // The record of the object with that instance id, also after its end.
    static ObjectTime RecordOf(const LevelAnalytics& analytics, int instanceId) {
        for (const auto& record : analytics.objectTimes)
            if (record.instanceId == instanceId) return record.time;
        return {};
    }
};

TEST_F(LevelAnalyticsTest, CountsInteractionsPerGameObject) {
    auto* analytics = GameObject::Create("Analytics")->AddComponent<LevelAnalytics>();
    EXPECT_EQ(LevelAnalytics::Instance(), analytics);
    GameObject* hill = GameObject::Create("Hill");
    GameObject* other = GameObject::Create("Other");
    // Counted by transform but asked for by game object, so both must lead to the same entry.
    analytics->CountInteraction(hill->transform());
    analytics->CountInteraction(hill->transform());
    analytics->CountInteraction(other->transform());
    EXPECT_EQ(analytics->InteractionsWith(hill), 2);
    EXPECT_EQ(analytics->InteractionsWith(other), 1);
    // An object without interactions reads as 0 and is not an error.
    EXPECT_EQ(analytics->InteractionsWith(analytics->gameObject()), 0);
    EXPECT_THROW(analytics->CountInteraction(nullptr), game::NullReferenceError);
}

// Shots are set current in turn, with real seconds passing between the steps.
TEST_F(LevelAnalyticsTest, TimesTheCurrentShot) {
    // A half is exact in binary, so the summed times can be compared with plain equality.
    constexpr float kDt = 0.5f;
    struct Case {
        const char* name;
        // Per step: A or B sets that shot, - sets none, S starts the level
        // timing, K destroys shot A; each followed by frames of half a second.
        const char* steps;
        // One entry per step, read with at(), so a row that is too short throws. In "ABA-" the
        // frames 10, 6 and 4 give A 5 + 2 = 7 s in two stays and B 3 s in one.
        std::vector<int> frames;
        ObjectTime a, b;
        char current;  // A, B or - after the steps
        // A record appears when a shot becomes current, not when it closes: "AB" has two records
        // although B still reads zero.
        int records;
    } cases[] = {
        {"a new shot has a record at once and is closed only later", "A", {4}, {0, 0}, {0, 0}, 'A', 1},
        {"none after a shot closes it", "A-", {3, 0}, {1.5f, 1}, {0, 0}, '-', 1},
        {"the same shot twice changes nothing", "AA-", {2, 2, 0}, {2, 1}, {0, 0}, '-', 1},
        {"stays add up and every close counts once", "ABA-", {10, 6, 4, 0}, {7, 2}, {3, 1}, '-', 2},
        {"none with nothing current does nothing", "--", {2, 2}, {0, 0}, {0, 0}, '-', 0},
        {"a shot handed over closes the one before", "AB", {1, 2}, {0.5f, 1}, {0, 0}, 'B', 2},
        {"starting the level timing closes the current shot", "AS", {2, 0}, {1, 1}, {0, 0}, '-', 1},
        {"a destroyed current shot reads as none but is still closed", "AK-", {2, 2, 0}, {2, 1}, {0, 0}, '-', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelAnalytics* analytics = MakeAnalytics();
        GameObject* a = GameObject::Create("Shot A");
        GameObject* b = GameObject::Create("Shot B");
        // Taken now because step K destroys the shot, and its record is looked up afterwards.
        const int aId = a->GetInstanceID();
        for (size_t i = 0; c.steps[i]; ++i) {
            switch (c.steps[i]) {
                case 'A':
                    analytics->SetCurrentObject(a);
                    break;
                case 'B':
                    analytics->SetCurrentObject(b);
                    break;
                case '-':
                    analytics->SetCurrentObject(nullptr);
                    break;
                case 'S':
                    analytics->StartLevelTiming();
                    // No frame has passed since the call, so the two readings must be identical.
                    EXPECT_EQ(analytics->levelStart, Time::realtimeSinceStartup());
                    break;
                case 'K':
                    Object::DestroyImmediate(a);
                    // Keeps the end of the case from using or destroying the object a second time.
                    a = nullptr;
                    // The destroyed shot reads as none, but its stay is still open: in "AK-" the
                    // two frames after K still count, giving 2 s.
                    EXPECT_EQ(analytics->CurrentObject(), nullptr);
                    break;
            }
            Frames(c.frames.at(i), kDt);
        }
        EXPECT_EQ(RecordOf(*analytics, aId), c.a);
        EXPECT_EQ(analytics->TimeOf(b), c.b);
        Object* expected = c.current == 'A' ? static_cast<Object*>(a) : c.current == 'B' ? b : nullptr;
        EXPECT_EQ(analytics->CurrentObject(), expected);
        EXPECT_EQ(int(analytics->objectTimes.size()), c.records);
        // Each case starts with its own analytics object, so the old one must go before the next
        // is made.
        Object::DestroyImmediate(analytics->gameObject());
        if (a) Object::DestroyImmediate(a);
        Object::DestroyImmediate(b);
    }
}

TEST_F(LevelAnalyticsTest, ShotTimesAreRealSeconds) {
    LevelAnalytics* analytics = MakeAnalytics();
    GameObject* shot = GameObject::Create("Shot");
    // With scaled time stopped, three frames of 0.5 still give 1.5 s, so the stay is measured in
    // real time.
    Time::set_timeScale(0.0f);
    analytics->SetCurrentObject(shot);
    Frames(3, 0.5f);
    // The stay has to be closed before it is read, since an open one is not yet in the record.
    analytics->SetCurrentObject(nullptr);
    Time::set_timeScale(1.0f);
    EXPECT_EQ(analytics->TimeOf(shot), (ObjectTime{1.5f, 1}));
    EXPECT_EQ(analytics->TimeOf(nullptr), ObjectTime{});
}

TEST_F(LevelAnalyticsTest, TheLevelClockStartsAtZero) {
    LevelAnalytics* analytics = MakeAnalytics();
    EXPECT_EQ(analytics->levelStart, 0.0f);
    Frames(2, 0.5f);
    analytics->StartLevelTiming();
    // Two frames of 0.5 put the clock at 1. The level start holds that moment and not a duration.
    EXPECT_EQ(analytics->levelStart, 1.0f);
    EXPECT_EQ(analytics->CurrentObject(), nullptr);
}

}  // namespace
