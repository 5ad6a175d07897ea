// A slider body that travels up and down on its joint under real physics:
// the end events, the hysteresis on the way out, the skipped first event,
// and joints it cannot watch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/JointLimitEvents.h"
#include "support/TestWorld.h"

namespace world_test {
namespace {

using namespace engine;
using game::JointLimitEvents;

// Slider builds a body on a vertical joint and records its four events in one log, so the tests
// can check their order as well as their number. Lift then moves the body off its lower end and
// lets it drop back.
class JointLimitEventsTest : public testing_support::WorldTest {
protected:
    // A body free to slide 1 unit either way of the origin along y, resting
    // on its lower end under gravity.
    JointLimitEvents* Slider(bool skipFirst, ConfigurableJointMotion y = ConfigurableJointMotion::Limited) {
        GameObject* go = GameObject::Create("Slider");
        go->SetActive(false);
        // The body starts 0.023 inside the lower limit of -1, exactly the lower position the first
        // test expects, so it is at an end from the first frame.
        go->transform()->set_position({0, -1 + 0.023f, 0});
        go->AddComponent<BoxCollider>();
        body = go->AddComponent<Rigidbody>();
        auto* joint = go->AddComponent<ConfigurableJoint>();
        // With automatic configuration on, the joint would take the starting point as its centre.
        // Switched off, and with no connected body, the anchor is the world's origin and the
        // travel runs from -1 to 1.
        joint->set_autoConfigureConnectedAnchor(false);
        joint->set_connectedAnchor(Vector3::zero());
        joint->set_xMotion(ConfigurableJointMotion::Locked);
        joint->set_yMotion(y);
        joint->set_zMotion(ConfigurableJointMotion::Locked);
        joint->set_angularXMotion(ConfigurableJointMotion::Locked);
        joint->set_angularYMotion(ConfigurableJointMotion::Locked);
        joint->set_angularZMotion(ConfigurableJointMotion::Locked);
        joint->set_linearLimit({1, 0, 0});
        auto* events = go->AddComponent<JointLimitEvents>();
        events->skipFirstEvent = skipFirst;
        // The listeners are added before activation, so even an event sent in the first frame is
        // recorded.
        events->onLimitReached.AddListener([this] { log.push_back("reached"); });
        events->onLowerReached.AddListener([this] { log.push_back("lower"); });
        events->onUpperReached.AddListener([this] { log.push_back("upper"); });
        events->onLimitLeft.AddListener([this] { log.push_back("left"); });
        go->SetActive(true);
        Physics::SyncTransforms();
        return events;
    }

    // Lifts the body for `up` frames with `lift` times its weight, then lets
    // it fall back for a second and a half.
    void Lift(float lift, int up) {
        for (int i = 0; i < up; ++i) {
            // A force acts only for the next physics step, so it is added again every frame. A
            // lift above 1 outweighs gravity; the tests use 3.
            body->AddForce(Vector3(0, 9.81f * lift * body->mass(), 0));
            Frames(1);
        }
        Frames(90);
    }

    Rigidbody* body = nullptr;
    std::vector<std::string> log;
};

TEST_F(JointLimitEventsTest, EndsAreReportedOnArrivalAndLeavingOnce) {
    JointLimitEvents* events = Slider(false);
    Frames(10);
    EXPECT_TRUE(events->initialised);
    EXPECT_NEAR(events->lowerPosition.y, -1 + 0.023f, 1e-5);
    EXPECT_NEAR(events->upperPosition.y, 1 - 0.023f, 1e-5);
    EXPECT_EQ(log, (std::vector<std::string>{"reached", "lower"}));

    log.clear();
    // Eight frames raise the body clear of the lower end but not across the travel of almost two
    // units, so it reports leaving and landing without an upper event.
    Lift(3, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"left", "reached", "lower"})) << "a small hop does not reach the top";

    log.clear();
    // The body is pressed against the top for much of these 180 frames, yet the upper end is
    // reported only once.
    Lift(3, 180);
    EXPECT_EQ(log, (std::vector<std::string>{"left", "reached", "upper", "left", "reached", "lower"}));
}

TEST_F(JointLimitEventsTest, TheFirstEventCanBeSkipped) {
    Slider(true);
    Frames(10);
    EXPECT_TRUE(log.empty()) << "resting at the lower end from the start";
    // Only the first arrival is swallowed: the next departure and the landing after it are
    // reported as usual.
    Lift(3, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"left", "reached", "lower"}));
}

TEST_F(JointLimitEventsTest, JointsItCannotWatchAreLoggedAndSendNothing) {
    struct Case {
        const char* name;
        bool joint;
        ConfigurableJointMotion y;
        const char* error;
    };
    const Case cases[] = {
        {"no joint", false, ConfigurableJointMotion::Limited, "need a ConfigurableJoint"},
        {"free along y", true, ConfigurableJointMotion::Free, "limited along y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own world and cleared logs, so the single error counted below belongs
        // to this case alone.
        World fresh;
        Debug::ClearLogs();
        log.clear();
        JointLimitEvents* events = Slider(false, c.y);
        // The joint is removed after activation but before the first frame has run.
        if (!c.joint) Object::DestroyImmediate(events->GetComponent<ConfigurableJoint>());
        // Thirty frames with a count of one show that the error is not repeated every frame.
        fresh.Run(30, 1.0f / 60.0f);
        EXPECT_FALSE(events->initialised);
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(CountLogs(LogType::Error, c.error), 1);
    }
}

}  // namespace
}  // namespace world_test
