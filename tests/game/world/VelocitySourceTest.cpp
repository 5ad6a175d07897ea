// Velocity sources measured through the real loop: the started, speed and
// stopped events around the threshold, the positional source's median
// smoothing and its clamped settings, and a source without its body.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/framework/Exceptions.h"
#include "game/world/VelocitySource.h"
#include "support/TestWorld.h"

namespace world_test {
namespace {

using namespace engine;
using game::PositionVelocitySource;
using game::VelocityMode;
using game::VelocitySource;

// Ball wires the three events into one log of text, so a test can check their order and their
// values together. MoveAt sets the speed and runs one frame, which makes one measurement.
class VelocitySourceTest : public testing_support::WorldTest {
protected:
    // A weightless ball whose velocity the test sets before every frame,
    // measured once a frame.
    VelocitySource* Ball() {
        GameObject* go = GameObject::Create("Ball");
        go->AddComponent<SphereCollider>();
        body = go->AddComponent<Rigidbody>();
        // Gravity would add to the speed that the test sets and blur the threshold cases.
        body->set_useGravity(false);
        auto* source = go->AddComponent<VelocitySource>();
        source->useFixedUpdate = false;
        source->threshold = 2;
        source->onStarted.AddListener([this](float s) { log.push_back("started " + Rounded(s)); });
        source->onSpeed.AddListener([this](float s) { log.push_back("speed " + Rounded(s)); });
        source->onStopped.AddListener([this] { log.push_back("stopped"); });
        return source;
    }

    void MoveAt(float speed) {
        body->set_velocity(Vector3(speed, 0, 0));
        Frames(1);
    }

    // Rounded to whole numbers, so that small float errors don't show in the log.
    static std::string Rounded(float s) { return std::to_string(int(std::lround(s))); }

    Rigidbody* body = nullptr;
    std::vector<std::string> log;
};

TEST_F(VelocitySourceTest, RaisesStartedOnceThenSpeedEveryStepAndStoppedBelowThreshold) {
    Ball();
    // Lets the source start before the first speed is set.
    Frames(1);
    // With a threshold of 2, the 1 raises nothing and the 2 starts the movement. The later 1 falls
    // below it, so a speed of 0 is reported and then the stop; the final 0 comes when the source
    // is already at rest and adds nothing.
    for (float speed : {1.0f, 2.0f, 3.0f, 4.0f, 1.0f, 0.0f}) MoveAt(speed);
    // The threshold itself counts as moving; the stop reports the zeroed speed.
    EXPECT_EQ(log, (std::vector<std::string>{"started 2", "speed 2", "speed 3", "speed 4", "speed 0", "stopped"}));
}

TEST_F(VelocitySourceTest, AngularModeReadsTheBodysTurn) {
    VelocitySource* source = Ball();
    source->mode = VelocityMode::Angular;
    Frames(1);
    body->set_angularVelocity(Vector3(0, 0, 3));
    Frames(1);
    // Less the body's angular drag over one step.
    EXPECT_NEAR(source->speed, 3, 0.05);
    EXPECT_TRUE(source->moving);
}

TEST_F(VelocitySourceTest, AModeOutsideTheListMeasuresNothing) {
    VelocitySource* source = Ball();
    // A value outside the enumeration gives zero velocity instead of an error, so even a ball at
    // speed 5 never reaches the threshold.
    source->mode = VelocityMode(7);
    Frames(1);
    MoveAt(5);
    EXPECT_EQ(source->Velocity(), Vector3::zero());
    EXPECT_TRUE(log.empty());
}

TEST_F(VelocitySourceTest, WithoutABodyTheMeasurementIsAMissingReference) {
    auto* source = GameObject::Create("Loose")->AddComponent<VelocitySource>();
    Frames(1);
    // The missing body shows up as an exception from the call itself, not as a zero velocity that
    // would look like rest.
    EXPECT_THROW(source->Velocity(), game::NullReferenceError);
}

class PositionVelocitySourceTest : public testing_support::WorldTest {
protected:
    // All settings go in before the first frame, because the source clamps them and sizes its
    // sample buffer when it starts.
    PositionVelocitySource* Source(int samples, int window, VelocityMode mode = VelocityMode::Linear) {
        GameObject* go = GameObject::Create("Moved");
        auto* source = go->AddComponent<PositionVelocitySource>();
        source->useFixedUpdate = true;
        source->sampleCount = samples;
        source->medianWindow = window;
        source->mode = mode;
        // Measured only when the test asks.
        source->threshold = 1e9f;
        Frames(1);
        return source;
    }

    // Moves the object along x by `step` and takes one sample, one fixed
    // step after the last.
    static void Step(PositionVelocitySource* source, float step) {
        Transform* t = source->transform();
        t->set_position(t->position() + Vector3(step, 0, 0));
        source->GetVelocity();
    }
};

TEST_F(PositionVelocitySourceTest, AveragesTheCentralSamplesByMagnitude) {
    PositionVelocitySource* source = Source(5, 3);
    const float dt = Time::fixedDeltaTime();
    // Five steps fill the buffer exactly. The window of 3 then averages (2 + 3 + 4) / 3 = 3,
    // whatever order the samples came in.
    for (float step : {5.0f, 1.0f, 4.0f, 2.0f, 3.0f}) Step(source, step * dt);
    // Sorted speeds 1 2 3 4 5: the window is the 2nd to the 4th.
    EXPECT_NEAR(source->SmoothedVelocity().x, 3, 1e-3);
    EXPECT_NEAR(source->Speed(), 3, 1e-3);
    // The outlier lands at the end of the sorted list, outside the window, so the average doesn't
    // move.
    Step(source, 100 * dt);
    // The oldest sample (5) makes way for 100: sorted 1 2 3 4 100.
    EXPECT_NEAR(source->Speed(), 3, 1e-3);
}

TEST_F(PositionVelocitySourceTest, OneSampleIsTheNewestVelocity) {
    PositionVelocitySource* source = Source(1, 1);
    Step(source, 2 * Time::fixedDeltaTime());
    EXPECT_NEAR(source->SmoothedVelocity().x, 2, 1e-3);
    EXPECT_NEAR(source->Speed(), 2, 1e-3);
}

TEST_F(PositionVelocitySourceTest, ClampsItsSettingsAtStart) {
    struct Case {
        int samples, window, wantSamples, wantWindow;
    };
    // The sample count is raised to at least 1 first, and the window is then held between 1 and
    // that count. So 0 samples with a window of 4 become 1 and 1, and 5 with 9 become 5 and 5.
    for (const Case& c : {Case{5, 9, 5, 5}, Case{5, 0, 5, 1}, Case{5, -3, 5, 1}, Case{0, 4, 1, 1}, Case{-2, 1, 1, 1}}) {
        PositionVelocitySource* source = Source(c.samples, c.window);
        EXPECT_EQ(source->sampleCount, c.wantSamples) << c.samples << " " << c.window;
        EXPECT_EQ(source->medianWindow, c.wantWindow) << c.samples << " " << c.window;
        EXPECT_EQ(source->samples.size(), size_t(c.wantSamples));
    }
}

TEST_F(PositionVelocitySourceTest, TheMedianSuppressesAnEulerWrap) {
    // A window of 1 out of 5 keeps just the middle sample, a true median.
    PositionVelocitySource* source = Source(5, 1, VelocityMode::Angular);
    Transform* t = source->transform();
    float angle = 355;
    t->set_rotation(Quaternion::Euler(0, 0, angle));
    source->GetVelocity();
    // The angle reads 355, 357, 359, 1, 3. The wrap from 359 to 1 looks like -358, but three of
    // the five samples are steps of 2, enough to hold the middle place.
    for (int i = 0; i < 4; ++i) {
        angle += 2;
        t->set_rotation(Quaternion::Euler(0, 0, angle));
        source->GetVelocity();
    }
    // One of the five samples jumped by almost -360 degrees; the median is a
    // plain 2-degree step.
    EXPECT_NEAR(source->Speed(), 2 / Time::fixedDeltaTime(), 1);
}

TEST_F(PositionVelocitySourceTest, RaisesItsEventsFromTheSmoothedSpeed) {
    PositionVelocitySource* source = Source(1, 1);
    // Lowered from the huge value that Source sets, so that the events can fire. With one sample
    // there is no smoothing to delay them.
    source->threshold = 1;
    std::vector<std::string> log;
    source->onStarted.AddListener([&](float) { log.push_back("started"); });
    source->onStopped.AddListener([&] { log.push_back("stopped"); });
    for (int i = 0; i < 10; ++i) {
        source->transform()->set_position(source->transform()->position() + Vector3(0.1f, 0, 0));
        Frames(1);
    }
    // The object stands still here, so a measured speed of 0 raises the single stop.
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"started", "stopped"}));
}

TEST_F(PositionVelocitySourceTest, ReadingTheVelocityTakesNoSample) {
    PositionVelocitySource* source = Source(3, 1);
    Step(source, 2 * Time::fixedDeltaTime());
    Step(source, 2 * Time::fixedDeltaTime());
    // Two of the three samples are 2, so the median is 2 whatever the third one holds.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(source->Velocity().x, 2, 1e-3);
    // Still 2 after five reads: only the two calls in Step moved the ring on.
    EXPECT_EQ(source->ringIndex, 2);
}

TEST_F(PositionVelocitySourceTest, ADynamicBodyIsReportedAndStillMeasured) {
    GameObject* go = GameObject::Create("Falling");
    go->AddComponent<SphereCollider>();
    go->AddComponent<Rigidbody>();
    auto* source = go->AddComponent<PositionVelocitySource>();
    // The body falls under gravity, which moves the object without any help from the test.
    Frames(30);
    // The error comes once for the source and not once for each sample, and measuring goes on
    // after it.
    EXPECT_EQ(CountLogs(LogType::Error, "kinematic"), 1);
    EXPECT_LT(source->SmoothedVelocity().y, -1);
}

}  // namespace
}  // namespace world_test
