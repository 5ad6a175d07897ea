/*
 * Tests a relay that passes another component's event on through its own. Each case binds a new
 * relay to the source by member name, then raises the source's event with the relay enabled,
 * disabled, on an inactive object and destroyed, comparing a running count each time.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeBuilder.h"
#include "game/framework/EventRelayOnEnable.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using game::EventRelayOnEnable;

class RelaySource : public MonoBehaviour {
    ENGINE_OBJECT(RelaySource, MonoBehaviour)
public:
    Event<> fired;
};

}  // namespace

ENGINE_REGISTER(RelaySource) { type.Field("fired", &RelaySource::fired); }

namespace {

class EventRelayOnEnableTest : public testing_support::WorldTest {
protected:
    EventRelayOnEnable* Relay(bool requireActive) {
        GameObject* go = GameObject::Create("Relay");
        // The object stays inactive during setup, so the relay is first enabled when its target
        // and member name are already filled in.
        go->SetActive(false);
        auto* relay = go->AddComponent<EventRelayOnEnable>();
        relay->subscription.target = Ref(source);
        relay->subscription.memberName = "fired";
        relay->requireActiveAndEnabled = requireActive;
        relay->onEvent.AddListener(Action<>([this] { ++relayed; }));
        go->SetActive(true);
        return relay;
    }

    RelaySource* source = GameObject::Create("Source")->AddComponent<RelaySource>();
    int relayed = 0;
};

TEST_F(EventRelayOnEnableTest, RelaysWhileEnabledAndWhenAskedWhileActive) {
    struct Case {
        const char* name;
        bool requireActive;
        // Both figures are running totals. The first raise makes 1 and a disabled relay adds
        // nothing; on an inactive object only the relay that does not require activity goes on to
        // 2.
        int afterDisabled;
        int afterInactive;
    } cases[] = {{"enabled is enough", false, 1, 2}, {"active and enabled", true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relayed = 0;
        EventRelayOnEnable* relay = Relay(c.requireActive);
        source->fired.Invoke();
        EXPECT_EQ(relayed, 1);
        relay->set_enabled(false);
        source->fired.Invoke();
        EXPECT_EQ(relayed, c.afterDisabled);
        // The relay is enabled again so that the inactive object is the only thing that can hold
        // the event back.
        relay->set_enabled(true);
        relay->gameObject()->SetActive(false);
        source->fired.Invoke();
        EXPECT_EQ(relayed, c.afterInactive);
        Object::DestroyImmediate(relay->gameObject());
        source->fired.Invoke();
        EXPECT_EQ(relayed, c.afterInactive);
    }
}

}  // namespace
