// Delayed events through the real loop: a trigger restarts the wait, a
// disable cancels it, and the random variant draws its delay.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/app/debug/DelayedEvent.h"
#include "game/world/TwoEventInvoker.h"
#include "support/TestWorld.h"

namespace app_test {
namespace {

using namespace engine;
using game::DelayedEvent;

constexpr float kDt = 0.1f;

class DelayedEventTest : public testing_support::WorldTest {
protected:
    // The object stays inactive while its components and settings are put in place, so that
    // enabling first happens at the last SetActive, with the final values. Otherwise `runOnEnable`
    // could be read before it is set.
    template <class T = DelayedEvent>
    T* Make(float delay, bool onEnable, bool onEvent) {
        GameObject* go = GameObject::Create("Delayed");
        go->SetActive(false);
        relay = go->AddComponent<game::TwoEventInvoker>();
        auto* delayed = go->AddComponent<T>();
        delayed->delay = delay;
        delayed->runOnEnable = onEnable;
        delayed->runOnEvent = onEvent;
        delayed->trigger.BindByName(relay, "firstEvent");
        delayed->onElapsed.AddListener(Action<>([this] { fired.push_back(Time::time()); }));
        go->SetActive(true);
        return delayed;
    }

    game::TwoEventInvoker* relay = nullptr;
    std::vector<float> fired;
};

TEST_F(DelayedEventTest, ASecondTriggerRestartsTheWait) {
    Make(1.0f, false, true);
    Frames(2, kDt);
    relay->InvokeFirst();
    Frames(5, kDt);
    relay->InvokeFirst();
    Frames(20, kDt);
    ASSERT_EQ(fired.size(), 1u);
    // The triggers come at 0.2 s and 0.7 s. A restarted wait ends at 1.7 s; the first one would
    // have ended at 1.2 s. One frame of tolerance covers the step size.
    EXPECT_NEAR(fired[0], 0.7f + 1.0f, kDt + 1e-3f);
}

TEST_F(DelayedEventTest, EnablingStartsItAndDisablingCancelsIt) {
    DelayedEvent* delayed = Make(0.5f, true, false);
    // 0.3 s of the 0.5 s wait pass before the disable. Enabling again starts a new wait, which
    // ends within the last ten frames.
    Frames(3, kDt);
    delayed->set_enabled(false);
    Frames(10, kDt);
    EXPECT_TRUE(fired.empty());
    delayed->set_enabled(true);
    Frames(10, kDt);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(DelayedEventTest, WithoutRunOnEventTheSubscribedEventDoesNothing) {
    Make(0.2f, false, false);
    relay->InvokeFirst();
    Frames(10, kDt);
    EXPECT_TRUE(fired.empty());
}

TEST_F(DelayedEventTest, ARandomDelayOfTwoToTwoWaitsTwoSeconds) {
    // The fixed delay of 9 s would outlast the 3 s run below, so an event near 2.1 s shows that
    // the range is used in its place.
    auto* delayed = Make<game::RandomDelayedEvent>(9.0f, false, true);
    delayed->delayRange = Vector2(2, 2);
    Frames(1, kDt);
    relay->InvokeFirst();
    Frames(30, kDt);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_NEAR(fired[0], 0.1f + 2.0f, kDt + 1e-3f);
}

}  // namespace
}  // namespace app_test
