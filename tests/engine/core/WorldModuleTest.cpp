/*
 * Tests what belongs to a single World: modules, which are state objects kept by type and made on
 * first request, and the clocks read through Time. Constructing a World makes it current and
 * destroying it gives the outer one its place back, so some tests nest one in a block inside
 * another. Others let a world go out of scope and then look at a variable that outlives it, which
 * shows the teardown order: scenes first, then modules from newest to oldest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct HitCount {
    int value = 0;
};

// Records, in a log that outlives the world, when each state is destroyed.
struct Tracked {
    // Null until assigned, so a state that was never given a log is destroyed without a record.
    std::vector<std::string>* log = nullptr;
    std::string name;
    ~Tracked() {
        if (log) log->push_back(name);
    }
};
// Separate types, because a world keeps one state for each type.
struct First : Tracked {};
struct Second : Tracked {};

TEST(WorldModules, StateIsMadeOnFirstUseAndKeptForTheWorld) {
    World world;
    // FindModule only looks and never creates, so this check must come before the first call of
    // Module.
    EXPECT_EQ(world.FindModule<HitCount>(), nullptr);
    world.Module<HitCount>().value = 3;
    ASSERT_NE(world.FindModule<HitCount>(), nullptr);
    EXPECT_EQ(world.Module<HitCount>().value, 3);
    EXPECT_EQ(&world.Module<HitCount>(), world.FindModule<HitCount>());
}

TEST(WorldModules, AWorldMadeInsideAnotherHasItsOwnStateAndLeavesTheOuterOne) {
    World outer;
    outer.Module<HitCount>().value = 1;
    {
        World inner;
        EXPECT_EQ(&World::current(), &inner);
        // The inner state starts from its default 0, not from the 1 held by outer.
        EXPECT_EQ(World::current().Module<HitCount>().value, 0);
        World::current().Module<HitCount>().value = 7;
    }
    EXPECT_EQ(&World::current(), &outer);
    EXPECT_EQ(World::current().Module<HitCount>().value, 1);
}

TEST(WorldModules, StateIsDestroyedWithTheWorldNewestFirst) {
    std::vector<std::string> log;
    {
        World world;
        // Module makes an empty state first; the assignment then copies log and name from a
        // temporary, whose own destructor writes to the log as well.
        world.Module<First>() = First{{&log, "first"}};
        world.Module<Second>() = Second{{&log, "second"}};
        log.clear();  // the temporaries assigned from
    }
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

// A behaviour that still reaches module state while its scene is torn down.
class ReachesStateOnDestroy : public MonoBehaviour {
    ENGINE_OBJECT(ReachesStateOnDestroy, MonoBehaviour)
public:
    int* seen = nullptr;
    // Here this runs while the World is being destroyed, so current() and the modules must still
    // work at that point.
    void OnDestroy() override { *seen = World::current().Module<HitCount>().value; }
};

ENGINE_REGISTER(ReachesStateOnDestroy) {}

TEST(WorldModules, StateOutlivesTheScenesTornDownWithTheWorld) {
    // If it stayed at -1, OnDestroy didn't run; a 0 would mean that the state was gone and a fresh
    // one was made.
    int seen = -1;
    {
        World world;
        world.Module<HitCount>().value = 5;
        GameObject* go = GameObject::Create("Reaches");
        go->AddComponent<ReachesStateOnDestroy>()->seen = &seen;
    }
    EXPECT_EQ(seen, 5);
}

struct Clocks {
    int frameCount;
    float time, unscaledTime, deltaTime, timeScale, fixedDeltaTime;
};

Clocks Read() {
    // The values are matched by position, so their order must follow the members of Clocks.
    return {Time::frameCount(), Time::time(),      Time::unscaledTime(),
            Time::deltaTime(),  Time::timeScale(), Time::fixedDeltaTime()};
}

void ExpectClocks(const Clocks& got, const Clocks& want, const char* when) {
    EXPECT_EQ(got.frameCount, want.frameCount) << when;
    EXPECT_FLOAT_EQ(got.time, want.time) << when;
    EXPECT_FLOAT_EQ(got.unscaledTime, want.unscaledTime) << when;
    EXPECT_FLOAT_EQ(got.deltaTime, want.deltaTime) << when;
    EXPECT_FLOAT_EQ(got.timeScale, want.timeScale) << when;
    EXPECT_FLOAT_EQ(got.fixedDeltaTime, want.fixedDeltaTime) << when;
}

TEST(WorldModules, EachWorldKeepsItsOwnClocksAndAnInnerWorldHandsTheOuterOnesBack) {
    const Clocks fresh{0, 0.0f, 0.0f, 0.0f, 1.0f, 0.02f};
    World outer;
    Time::set_timeScale(0.5f);
    Time::set_fixedDeltaTime(0.05f);
    outer.Run(3, 0.1f);
    // Three frames of 0.1 at half speed: unscaled time reaches 0.3, each scaled delta is 0.05 and
    // scaled time reaches 0.15.
    const Clocks outerClocks{3, 0.15f, 0.3f, 0.05f, 0.5f, 0.05f};
    ExpectClocks(Read(), outerClocks, "after the outer frames");
    {
        World inner;
        ExpectClocks(Read(), fresh, "in a new inner world");
        inner.Run(2, 0.25f);
        ExpectClocks(Read(), {2, 0.5f, 0.5f, 0.25f, 1.0f, 0.02f}, "after the inner frames");
    }
    ExpectClocks(Read(), outerClocks, "back in the outer world");
    // Goes on from frame 3 and time 0.15 at outer's own scale: 0.15 + 0.1 * 0.5 = 0.2.
    outer.Step(0.1f);
    EXPECT_EQ(Time::frameCount(), 4);
    EXPECT_FLOAT_EQ(Time::time(), 0.2f);
}

TEST(WorldModules, WithoutAWorldTheClocksReadTheirStartAndIgnoreSettings) {
    {
        // Runs and dies first, so anything it left behind in the clocks would show below.
        World gone;
        gone.Run(2, 0.1f);
    }
    ASSERT_FALSE(World::exists());
    // There is no world to hold the setting, so it is dropped and the scale still reads 1.
    Time::set_timeScale(3.0f);
    ExpectClocks(Read(), {0, 0.0f, 0.0f, 0.0f, 1.0f, 0.02f}, "with no world");
}

}  // namespace
}  // namespace engine
