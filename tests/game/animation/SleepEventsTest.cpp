/*
 * Checks that changes in a rigidbody's sleep state are turned into events, one for each change.
 * The body is put to sleep or woken by hand, a frame lets the component notice, and the listeners
 * append to a string that shows both order and repeats.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/animation/SleepEvents.h"
#include "support/TestWorld.h"

using namespace engine;
using game::SleepEvents;

namespace {

class SleepEventsTest : public testing_support::WorldTest {
protected:
    SleepEvents* Make(bool withBody) {
        GameObject* object = GameObject::Create("Crate");
        auto* events = object->AddComponent<SleepEvents>();
        // The events bring the body they require; a body removed later is
        // what the events may meet without one.
        body = object->GetComponent<Rigidbody>();
        EXPECT_NE(body, nullptr);
        if (!withBody) {
            Object::DestroyImmediate(body);
            body = nullptr;
        }
        // The listeners write to the fixture, and the trailing space keeps words apart when
        // several events are heard.
        events->onFellAsleep.AddListener(Action<>([this] { heard += "asleep "; }));
        events->onWokeUp.AddListener(Action<>([this] { heard += "awake "; }));
        return events;
    }

    Rigidbody* body = nullptr;
    std::string heard;
};

TEST_F(SleepEventsTest, AnAwakeBodyReportsWakingFirstThenEachChangeOnce) {
    SleepEvents* events = Make(true);
    body->WakeUp();
    Frames(1);
    // Waking is reported although no sleep came before it, so a body awake at the start counts as
    // a change.
    EXPECT_EQ(heard, "awake ");
    EXPECT_TRUE(events->isAwake);
    Frames(1);
    EXPECT_EQ(heard, "awake ") << "no change, no event";
    body->Sleep();
    Frames(1);
    EXPECT_EQ(heard, "awake asleep ");
    body->WakeUp();
    Frames(1);
    EXPECT_EQ(heard, "awake asleep awake ");
}

TEST_F(SleepEventsTest, WithoutABodyEveryUpdateFails) {
    Make(false);
    Frames(2);
    EXPECT_EQ(heard, "");
    // One exception for each frame: a failed update does not switch the component off.
    EXPECT_EQ(CountLogs(LogType::Exception, "Rigidbody"), 2);
}

}  // namespace
