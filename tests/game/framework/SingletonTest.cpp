/*
 * Checks the life cycle of a singleton component: it registers on enable, unregisters on disable
 * or destruction, and can be created on demand. Two probe types are used, a plain one and one that
 * overrides OnEnable. The tests read the outcome through the static Instance and GetOrCreate, and
 * through the exceptions the world has logged.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Singleton.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class SingletonProbe : public game::Singleton<SingletonProbe> {
    ENGINE_OBJECT(SingletonProbe, game::Singleton<SingletonProbe>)
};

// Declares its own OnEnable, calling the base's first.
class NotedSingleton : public game::Singleton<NotedSingleton> {
    ENGINE_OBJECT(NotedSingleton, game::Singleton<NotedSingleton>)
public:
    // The base call has to come first because it does the registration. With the order reversed,
    // Instance() would not yet return this object and sawItself would stay false.
    void OnEnable() override {
        Singleton::OnEnable();
        sawItself = Instance() == this;
    }
    bool sawItself = false;
};

ENGINE_REGISTER(SingletonProbe) {}
ENGINE_REGISTER(NotedSingleton) {}

class SingletonTest : public testing_support::WorldTest {};

TEST_F(SingletonTest, IsRegisteredExactlyWhileEnabled) {
    EXPECT_EQ(SingletonProbe::Instance(), nullptr);
    auto* probe = GameObject::Create("Manager")->AddComponent<SingletonProbe>();
    // Adding the component to an active object enables it at once, so no frame has to run before
    // it is registered.
    EXPECT_EQ(SingletonProbe::Instance(), probe);
    probe->set_enabled(false);
    EXPECT_EQ(SingletonProbe::Instance(), nullptr);
    probe->set_enabled(true);
    EXPECT_EQ(SingletonProbe::Instance(), probe);
}

TEST_F(SingletonTest, ASecondEnabledInstanceThrowsAndStaysUnregistered) {
    auto* first = GameObject::Create("First")->AddComponent<SingletonProbe>();
    auto* second = GameObject::Create("Second")->AddComponent<SingletonProbe>();
    EXPECT_EQ(SingletonProbe::Instance(), first);
    // The exception raised while enabling ends up in the log instead of leaving AddComponent, so
    // the test can go on with the second object, which remains enabled though unregistered.
    EXPECT_EQ(CountLogs(LogType::Exception, "a second instance of singleton SingletonProbe"), 1);
    EXPECT_TRUE(second->isActiveAndEnabled());

    // Disabling the unregistered one is reported as well, and must not clear the first one's
    // registration.
    second->set_enabled(false);
    EXPECT_EQ(CountLogs(LogType::Exception, "that is not the registered one was disabled"), 1);
    EXPECT_EQ(SingletonProbe::Instance(), first);
}

TEST_F(SingletonTest, AFreshInstanceRegistersAfterTheOldOneIsDestroyed) {
    auto* first = GameObject::Create("First")->AddComponent<SingletonProbe>();
    Object::Destroy(first->gameObject());
    // The old instance has to be gone before the next is added, or the new one would count as a
    // second instance.
    Frames(1);
    EXPECT_EQ(SingletonProbe::Instance(), nullptr);
    auto* second = GameObject::Create("Second")->AddComponent<SingletonProbe>();
    EXPECT_EQ(SingletonProbe::Instance(), second);
    EXPECT_EQ(CountLogs(LogType::Exception, "singleton"), 0);
}

TEST_F(SingletonTest, GetOrCreateMakesOneObjectOnDemand) {
    SingletonProbe* made = SingletonProbe::GetOrCreate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "SingletonProbe (Singleton)");
    // The second call finds the instance made by the first, so the scene still holds one.
    EXPECT_EQ(SingletonProbe::GetOrCreate(), made);
    EXPECT_EQ(FindObjectsOfType<SingletonProbe>().size(), 1u);
}

TEST_F(SingletonTest, GetOrCreateKeepsAnInstanceOfTheScene) {
    auto* placed = GameObject::Create("Placed")->AddComponent<SingletonProbe>();
    // An instance already in the scene takes precedence over creating one.
    EXPECT_EQ(SingletonProbe::GetOrCreate(), placed);
    EXPECT_EQ(FindObjectsOfType<SingletonProbe>().size(), 1u);
}

TEST_F(SingletonTest, ASubclassOnEnableRunsAfterTheRegistration) {
    auto* noted = GameObject::Create("Noted")->AddComponent<NotedSingleton>();
    EXPECT_TRUE(noted->sawItself);
}

}  // namespace
