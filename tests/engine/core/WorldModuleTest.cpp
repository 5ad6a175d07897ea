#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct HitCount {
    int value = 0;
};

// Records, in a log that outlives the world, when each state is destroyed.
struct Tracked {
    std::vector<std::string>* log = nullptr;
    std::string name;
    ~Tracked() {
        if (log) log->push_back(name);
    }
};
struct First : Tracked {};
struct Second : Tracked {};

TEST(WorldModules, StateIsMadeOnFirstUseAndKeptForTheWorld) {
    World world;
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
    void OnDestroy() override { *seen = World::current().Module<HitCount>().value; }
};

ENGINE_REGISTER(ReachesStateOnDestroy) {}

TEST(WorldModules, StateOutlivesTheScenesTornDownWithTheWorld) {
    int seen = -1;
    {
        World world;
        world.Module<HitCount>().value = 5;
        GameObject* go = GameObject::Create("Reaches");
        go->AddComponent<ReachesStateOnDestroy>()->seen = &seen;
    }
    EXPECT_EQ(seen, 5);
}

}  // namespace
}  // namespace engine
