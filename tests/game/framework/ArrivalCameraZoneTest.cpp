/*
 * Drives a trigger zone that waits for a walker to report its arrival and then hands a setting
 * object to the camera's toggle. The fixture builds a tagged camera with a probe on it and a zone
 * with a setting. The tests move walkers in and out, raise their reached event by hand, and then
 * look at the zone's walker, the probe and the listener counts.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/framework/ArrivalCameraZone.h"
#include "tests/game/framework/TriggerFixture.h"

namespace trigger_test {
namespace {

using game::ArrivalCameraZone;

// Stands in for the camera's toggle: records what it was handed.
class ArrivalToggleProbe : public MonoBehaviour {
    ENGINE_OBJECT(ArrivalToggleProbe, MonoBehaviour)
public:
    void SetMode(Object* value) {
        received = value;
        ++calls;
    }
    Object* received = nullptr;
    int calls = 0;
};

}  // namespace

// The zone holds its toggle as a plain Component, so the registered name is what lets a call to
// SetMode reach the probe.
ENGINE_REGISTER(ArrivalToggleProbe) { type.Method("SetMode", &ArrivalToggleProbe::SetMode); }

namespace {

class ArrivalCameraZoneTest : public TriggerTest {
protected:
    ArrivalCameraZoneTest() {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->set_tag("MainCamera");
        cameraObject->AddComponent<Camera>();
        probe = cameraObject->AddComponent<ArrivalToggleProbe>();
        zone = Zone("Zone")->AddComponent<ArrivalCameraZone>();
        zone->setting = Ref<Object>(GameObject::Create("Setting"));
        // The step comes before the probe is assigned, so whatever the zone does with its toggle
        // in that step cannot replace the probe.
        Steps(1);
        // The toggle's own type is another subsystem's; the probe takes its place.
        zone->cameraToggle = Ref<Component>(probe);
    }

    static GameObject* Walker(const std::string& name) {
        GameObject* go = Ball(name);
        go->AddComponent<TriggerArriver>();
        return go;
    }
    static Event<>& Reached(GameObject* walker) { return walker->GetComponent<TriggerArriver>()->reached; }

    ArrivalToggleProbe* probe = nullptr;
    ArrivalCameraZone* zone = nullptr;
};

TEST_F(ArrivalCameraZoneTest, HandsTheSettingOverWhenTheWalkerArrivesAndDetaches) {
    GameObject* walker = Walker("Walker");
    MoveIn(walker);
    EXPECT_EQ(zone->walker.get(), walker->GetComponent<TriggerArriver>());
    Reached(walker).Invoke();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->received, zone->setting.get());
    EXPECT_FALSE(zone->walker);
    // Raising the event again shows that the zone took its listener off: the count stays at 1
    // instead of going to 2.
    Reached(walker).Invoke();
    EXPECT_EQ(probe->calls, 1);
}

TEST_F(ArrivalCameraZoneTest, ASecondWalkerIsWarnedAboutAndTheFirstStaysAttached) {
    GameObject* first = Walker("First");
    GameObject* second = Walker("Second");
    MoveIn(first);
    MoveIn(second);
    EXPECT_EQ(CountLogs(LogType::Warning, "already waits for a walker"), 1);
    EXPECT_EQ(zone->walker.get(), first->GetComponent<TriggerArriver>());
    // With no listener on the second walker, its arrival cannot hand anything over, and its exit
    // below must not detach the first.
    EXPECT_EQ(Reached(second).listenerCount(), 0u);
    MoveOut(second);
    EXPECT_EQ(zone->walker.get(), first->GetComponent<TriggerArriver>());
    MoveOut(first);
    EXPECT_FALSE(zone->walker);
    EXPECT_EQ(Reached(first).listenerCount(), 0u);
}

TEST_F(ArrivalCameraZoneTest, IgnoresEntriesWithoutASettingOrWhileDisabledAndDetachesOnDisable) {
    GameObject* walker = Walker("Walker");
    zone->setting = {};
    MoveIn(walker);
    EXPECT_FALSE(zone->walker);
    // The walker has to leave before it can enter again, as the zone attaches on entry.
    MoveOut(walker);

    // The zone's own object serves as the setting here, since this test only needs one that is not
    // empty.
    zone->setting = Ref<Object>(zone->gameObject());
    MoveIn(walker);
    ASSERT_TRUE(zone->walker);
    zone->set_enabled(false);
    EXPECT_FALSE(zone->walker);
    MoveOut(walker);
    MoveIn(walker);
    EXPECT_FALSE(zone->walker);
}

TEST_F(ArrivalCameraZoneTest, WithItsColliderOffAnArrivalOnlyDetaches) {
    GameObject* walker = Walker("Walker");
    MoveIn(walker);
    zone->GetComponent<Collider>()->set_enabled(false);
    // Switching the zone's collider off ends the touch; a walker held by an
    // exit the physics did not report still only detaches.
    zone->walker = Ref<Component>(walker->GetComponent<TriggerArriver>());
    // Both halves of the attachment are put back by hand, the walker and the listener, so that the
    // arrival still reaches the zone. It must then clear both without calling the probe.
    Reached(walker).AddListener(Action<>(zone, &ArrivalCameraZone::OnWalkerArrived));
    Reached(walker).Invoke();
    EXPECT_EQ(probe->calls, 0);
    EXPECT_FALSE(zone->walker);
    EXPECT_EQ(Reached(walker).listenerCount(), 0u);
}

TEST_F(ArrivalCameraZoneTest, FindsNoToggleOnACameraWithoutOne) {
    // The fixture's camera carries only the probe, which is not the toggle's own type, so the new
    // zone is left with an empty reference and no failure.
    auto* other = Zone("Other")->AddComponent<ArrivalCameraZone>();
    Steps(1);
    EXPECT_FALSE(other->cameraToggle);
}

}  // namespace
}  // namespace trigger_test
