/*
 * Exercises a relay component that turns plain method calls into events and offers a few
 * operations on its own object: destroying it, copying it and logging an event's listeners. The
 * fixture puts one relay on a new object for each test, and the tests call it directly; only the
 * destroy test needs a frame to run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/animation/EventRelay.h"
#include "support/TestWorld.h"

using namespace engine;
using game::EventRelay;

namespace {

class EventRelayTest : public testing_support::WorldTest {
protected:
    EventRelay* relay = GameObject::Create("Relay")->AddComponent<EventRelay>();
};

TEST_F(EventRelayTest, EachRaiseInvokesItsOwnEvent) {
    // The events are raised in a different order from the one in which the listeners were added,
    // so a method wired to the wrong event would change the string.
    std::string heard;
    relay->eventA.AddListener(Action<>([&] { heard += "A"; }));
    relay->eventB.AddListener(Action<>([&] { heard += "B"; }));
    relay->eventC.AddListener(Action<>([&] { heard += "C"; }));
    relay->eventD.AddListener(Action<>([&] { heard += "D"; }));
    relay->RaiseD();
    relay->RaiseB();
    relay->RaiseA();
    relay->RaiseC();
    EXPECT_EQ(heard, "DBAC");
}

TEST_F(EventRelayTest, DestroySelfRemovesTheObjectAtTheEndOfTheFrame) {
    GameObject* object = relay->gameObject();
    // The handle turns false once the object is gone, which a raw pointer cannot show.
    Ref<GameObject> handle(object);
    relay->DestroySelf();
    EXPECT_TRUE(handle) << "destroy is deferred";
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(EventRelayTest, DuplicateMakesACopyInPlace) {
    relay->transform()->set_position({3, 4, 5});
    // A value other than the default is set so that the copy can be told from a newly made relay.
    relay->logListeners = true;
    GameObject* copy = relay->Duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, relay->gameObject());
    EXPECT_EQ(copy->transform()->position(), Vector3(3, 4, 5));
    auto* copied = copy->GetComponent<EventRelay>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->logListeners);
}

TEST_F(EventRelayTest, LogsListenersOnlyWhenAsked) {
    // Clearing first makes the counts exact: the 1 at the end also shows that the call with
    // logging off left nothing behind.
    Debug::ClearLogs();
    relay->LogListeners("the door", relay->eventA);
    EXPECT_EQ(CountLogs(LogType::Log, "the door"), 0);
    relay->logListeners = true;
    relay->LogListeners("the door", relay->eventA);
    EXPECT_EQ(CountLogs(LogType::Log, "the door"), 1);
}

}  // namespace
