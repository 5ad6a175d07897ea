// An object shown, hidden and toggled by the events of another, starting
// hidden: the links hold while it is inactive.
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/TypeBuilder.h"
#include "game/world/EventActivator.h"
#include "support/TestWorld.h"

namespace world_test {

// Offers one event for each link of the activator under test.
class ActivatorSource : public engine::MonoBehaviour {
    ENGINE_OBJECT(ActivatorSource, engine::MonoBehaviour)
public:
    engine::Event<> shown;
    engine::Event<> hidden;
    engine::Event<> toggled;
};
// The subscriptions find an event by its registered name, so these strings must match the member
// names the test assigns.
ENGINE_REGISTER(ActivatorSource) {
    type.Field("shown", &ActivatorSource::shown)
        .Field("hidden", &ActivatorSource::hidden)
        .Field("toggled", &ActivatorSource::toggled);
}

namespace {

using namespace engine;
using EventActivatorTest = testing_support::WorldTest;

TEST_F(EventActivatorTest, ShowHideAndToggleFollowTheirEvents) {
    auto* source = GameObject::Create("Source")->AddComponent<ActivatorSource>();
    GameObject* lamp = GameObject::Create("Lamp");
    // Kept inactive while the activator is added and filled in, so that it wakes with all three
    // links already set.
    lamp->SetActive(false);
    auto* activator = lamp->AddComponent<game::EventActivator>();
    for (auto [subscription, member] :
         {std::pair{&activator->showEvent, "shown"}, std::pair{&activator->hideEvent, "hidden"},
          std::pair{&activator->toggleEvent, "toggled"}}) {
        subscription->target = Ref(source);
        subscription->memberName = member;
    }
    activator->startHidden = true;
    // Waking the activator sets up its links and hides the lamp again, so the call returns with
    // the lamp inactive and the next event has to reach a hidden object.
    lamp->SetActive(true);
    EXPECT_FALSE(lamp->activeSelf()) << "hidden at start";
    source->shown.Invoke();
    EXPECT_TRUE(lamp->activeSelf());
    // A toggle goes by the current state: two in a row hide the lamp and bring it back.
    source->toggled.Invoke();
    EXPECT_FALSE(lamp->activeSelf());
    source->toggled.Invoke();
    EXPECT_TRUE(lamp->activeSelf());
    source->hidden.Invoke();
    EXPECT_FALSE(lamp->activeSelf());
    source->shown.Invoke();
    EXPECT_TRUE(lamp->activeSelf());
}

}  // namespace
}  // namespace world_test
