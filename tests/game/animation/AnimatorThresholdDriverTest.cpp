/*
 * Runs a threshold driver against a real animator and checks the float it writes into the
 * controller. The fixture writes two controller files, one declaring the driver's parameter and
 * one declaring a different one, and a test picks its file by name. Driver() builds the object and
 * stores the animator and owner in the fixture, so Parameter() reads from whichever animator was
 * built last. The value reaches the driver either through direct calls or from the owner's walking
 * state while a frame runs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/animation/AnimatorThresholdDriver.h"
#include "tests/game/animation/AnimatorFixture.h"

using namespace engine;
using namespace game;
using anim_fixture::RecordingOwner;

namespace {

class AnimatorThresholdDriverTest : public anim_fixture::AnimatorTest {
protected:
    AnimatorThresholdDriverTest() {
        std::ostringstream driven;
        // The raw strings are split around the constant so that the file names the parameter
        // exactly as the driver does.
        driven << R"({"parameters": [{"name": ")" << AnimatorThresholdDriver::kParameterName
               << R"(", "type": "Float"}], "layers": [{"states": [{"name": "Idle"}]}]})";
        Write("driven.controller.json", driven.str());
        Write("other.controller.json", R"({"parameters": [{"name": "Speed", "type": "Float"}],
                                           "layers": [{"states": [{"name": "Idle"}]}]})");
    }

    float Parameter() const { return animator->GetFloat(AnimatorThresholdDriver::kParameterName); }

    // The owner is added ahead of the driver, so it is already on the object when the driver
    // arrives. Without one, the owner field keeps whatever the previous call left there.
    AnimatorThresholdDriver* Driver(const std::string& controller, bool withOwner) {
        animator = Animated(controller);
        if (withOwner) owner = animator->gameObject()->AddComponent<RecordingOwner>();
        return animator->gameObject()->AddComponent<AnimatorThresholdDriver>();
    }

    Animator* animator = nullptr;
    RecordingOwner* owner = nullptr;
};

TEST_F(AnimatorThresholdDriverTest, TheParameterIsOneFromTheThresholdUp) {
    AnimatorThresholdDriver* driver = Driver("driven.controller.json", false);
    // Over 0 to 4 the parameter switches at 2, and 2 itself counts as reached; 9 and -5 lie
    // outside the range and still give 1 and 0.
    driver->range = {0, 4};
    ASSERT_TRUE(driver->animator);
    struct Case {
        float value;
        float parameter;
    } cases[] = {{0, 0}, {1.9f, 0}, {2, 1}, {3, 1}, {9, 1}, {-5, 0}};
    for (const Case& c : cases) {
        driver->SetValue(c.value);
        EXPECT_EQ(Parameter(), c.parameter) << c.value;
    }
    // A quarter of the way from 0 to 4 is 1, which is below the switch at 2.
    driver->SetNormalizedValue(0.25f);
    EXPECT_EQ(driver->GetValue(), 1);
    EXPECT_EQ(Parameter(), 0);

    driver->set_enabled(false);
    // The parameter is still 0 from the step before, so the 1 read after enabling can only come
    // from the enabling itself.
    driver->value = 3;
    driver->SetValue(3);
    EXPECT_EQ(Parameter(), 0) << "a disabled driver writes nothing";
    driver->set_enabled(true);
    EXPECT_EQ(Parameter(), 1) << "enabling writes the stored value";
}

TEST_F(AnimatorThresholdDriverTest, AControllerWithoutTheParameterIsLeftAlone) {
    AnimatorThresholdDriver* driver = Driver("other.controller.json", false);
    EXPECT_FALSE(driver->animator);
    driver->SetValue(1);
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Warning, AnimatorThresholdDriver::kParameterName), 0);
}

TEST_F(AnimatorThresholdDriverTest, ASteepWalkPushesTheValueToTheTop) {
    struct Case {
        const char* name;
        bool walking, halted;
        float slope;
        bool pushed;
    } cases[] = {
        {"walking up a steep hill", true, false, 45, true},
        {"too gentle", true, false, 44.9f, false},
        {"standing", false, false, 60, false},
        {"halted", true, true, 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case keeps a value pushed to the top from leaking into the next
        // one; it is destroyed at once at the end of the loop body.
        AnimatorThresholdDriver* driver = Driver("driven.controller.json", true);
        driver->range = {0, 2};
        owner->walking = c.walking;
        owner->halted = c.halted;
        owner->facingAngle = c.slope;
        Frames(1);
        EXPECT_EQ(driver->GetValue(), c.pushed ? 2.0f : 0.0f);
        EXPECT_EQ(Parameter(), c.pushed ? 1.0f : 0.0f);
        Object::DestroyImmediate(animator->gameObject());
    }
}

}  // namespace
