// Cranks turned by scripted circular drags under real physics: the grab
// offset and the target angle, the torque that turns the hinged body after
// the finger, the freeing by a tap, and the crank value's clamp, its lock at
// an end with the end events, and the unlock after turning back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "WorldObjectsFixture.h"
#include "engine/physics/HingeJoint.h"
#include "game/world/Crank.h"
#include "game/world/CrankValue.h"

namespace world_test {
namespace {

using game::Crank;
using game::CrankValue;

class CrankTest : public WorldObjectsTest {
protected:
    // A 4x4 wheel at the origin on a hinge about z, and optionally its value.
    Crank* Wheel(bool withValue = false) {
        GameObject* go = GameObject::Create("Crank");
        go->AddComponent<BoxCollider>()->set_size({4, 4, 0.2f});
        auto* body = go->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        auto* hinge = go->AddComponent<HingeJoint>();
        hinge->set_axis({0, 0, 1});
        if (withValue) {
            value = go->AddComponent<CrankValue>();
            value->factor = 0.01f;
            value->lockAtLimits = true;
            value->onMaxReached.AddListener(Action<>([this] { heard.push_back("max"); }));
            value->onMinReached.AddListener(Action<>([this] { heard.push_back("min"); }));
            value->onLimitsLocked.AddListener(Action<>([this] { heard.push_back("locked"); }));
            value->onLimitsUnlocked.AddListener(Action<>([this] { heard.push_back("unlocked"); }));
        }
        Physics::SyncTransforms();
        auto* crank = go->AddComponent<Crank>();
        // Stiff and well damped, so that it follows within a few frames.
        crank->torqueFactor = 40;
        crank->heldAngularDrag = 6;
        Frames(1);
        return crank;
    }

    // A point on a circle of 150 pixels around the screen's centre; 0 degrees
    // is to the right, counter-clockwise positive.
    static Vector2 OnCircle(float degrees) {
        const float r = degrees * Mathf::Deg2Rad;
        return Vector2(512, 384) + Vector2(std::cos(r), std::sin(r)) * 150.0f;
    }
    // Moves the held finger round the circle, a degree every few frames.
    void Circle(int pointer, float from, float to, int frames) {
        for (int i = 1; i <= frames; ++i)
            input.MoveTo(pointer, OnCircle(from + (to - from) * float(i) / float(frames)));
    }

    static float Z(const Crank* crank) { return crank->transform()->eulerAngles().z; }

    CrankValue* value = nullptr;
    std::vector<std::string> heard;
};

TEST_F(CrankTest, PointerAnglesAreMeasuredFromTheTopCounterClockwise) {
    Crank* crank = Wheel();
    struct Case {
        const char* name;
        float pointerDegrees;
        float offset;
        float expected;
    };
    const Case cases[] = {
        {"right", 0, 0, 270},
        {"top", 90, 0, 0},
        {"left", 180, 0, 90},
        {"bottom", 270, 0, 180},
        {"right with an offset past it keeps the sign", 0, 300, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(crank->PointerAngle(OnCircle(c.pointerDegrees), c.offset), c.expected, 1e-3);
    }
    EXPECT_EQ(crank->PointerAngle(Vector2(512, 384), 0), 270.0f) << "the centre itself";
}

TEST_F(CrankTest, ACircularDragTurnsTheCrankAfterTheFinger) {
    Crank* crank = Wheel();
    input.Down(0, OnCircle(0));
    EXPECT_TRUE(crank->IsHeld());
    EXPECT_NEAR(crank->grabAngleOffset, 270, 1e-3);
    EXPECT_NEAR(crank->TargetAngle(), 0, 1e-3) << "the crank's own angle at the press";
    EXPECT_EQ(crank->body->angularDrag(), 6.0f);
    EXPECT_EQ(crank->body->maxAngularVelocity(), 14.0f);

    Circle(0, 0, 90, 45);
    EXPECT_NEAR(crank->TargetAngle(), 90, 1e-2);
    EXPECT_GT(Z(crank), 20.0f) << "the torque is turning it already";
    input.Frames(180);
    EXPECT_NEAR(Z(crank), 90, 3) << "the grabbed point comes under the finger";

    input.Up(0, OnCircle(90));
    EXPECT_FALSE(crank->IsHeld());
    EXPECT_NEAR(crank->body->angularDrag(), 0.05f, 1e-6) << "its own settings back";
    EXPECT_EQ(crank->body->maxAngularVelocity(), 7.0f);
}

TEST_F(CrankTest, ATapFreesTheCrankAndTheNextPressHoldsItAgain) {
    Crank* crank = Wheel();
    input.Tap(0, OnCircle(30));
    EXPECT_FALSE(crank->IsHeld()) << "a pointer up without a drag";
    EXPECT_EQ(crank->body->maxAngularVelocity(), 7.0f);
    input.Frames(30);
    EXPECT_NEAR(crank->body->angularVelocity().magnitude(), 0.0f, 1e-3) << "no torque towards a stale target";

    input.Down(1, OnCircle(180));
    EXPECT_TRUE(crank->IsHeld());
    EXPECT_EQ(crank->pointerId, 1);
    input.Down(2, OnCircle(0));
    EXPECT_EQ(crank->pointerId, 1) << "a second finger is ignored";
    input.Up(2, OnCircle(0));
    EXPECT_TRUE(crank->IsHeld()) << "and so is its release";
    Circle(1, 180, 240, 30);
    input.Frames(120);
    EXPECT_NEAR(Z(crank), 60, 3);
    input.Up(1, OnCircle(240));
}

TEST_F(CrankTest, TheValueLocksAtItsEndAndUnlocksAfterTurningBack) {
    Crank* crank = Wheel(true);
    // 100 degrees make the value 1; a little more runs past the end.
    input.Down(0, OnCircle(0));
    Circle(0, 0, 120, 120);
    input.Frames(60);
    EXPECT_FLOAT_EQ(value->value, 1.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"locked", "max"}));
    auto* hinge = crank->GetComponent<HingeJoint>();
    EXPECT_TRUE(hinge->useLimits());
    EXPECT_TRUE(crank->atLimit);
    EXPECT_TRUE(value->atMax);
    const float lockedAt = Z(crank);
    input.Frames(60);
    EXPECT_NEAR(Z(crank), lockedAt, 2.5f) << "the hinge holds it at the end";

    // Back by 20 degrees: still locked; by 40: unlocked.
    heard.clear();
    Circle(0, 120, 85, 40);
    input.Frames(60);
    EXPECT_TRUE(hinge->useLimits()) << "less than 30 degrees back";
    Circle(0, 85, 40, 60);
    input.Frames(90);
    EXPECT_FALSE(hinge->useLimits());
    EXPECT_EQ(heard, (std::vector<std::string>{"unlocked"}));
    EXPECT_LT(value->value, 0.7f);
    EXPECT_FALSE(value->atMax);
    input.Up(0, OnCircle(40));
}

TEST_F(CrankTest, TheValueCountsOnlyPastItsThresholds) {
    GameObject* go = GameObject::Create("Dial");
    auto* dial = go->AddComponent<CrankValue>();
    dial->factor = 1;
    dial->range = {-1000, 1000};
    struct Step {
        float degrees;
        bool counts;
    };
    // Below the start threshold nothing starts; once counting, a step below
    // the stop threshold ends the count and is dropped, and the same step
    // from rest starts it again.
    const Step steps[] = {{0.0005f, false}, {0.5f, true}, {0.005f, false}, {0.005f, true}, {0.5f, true}};
    float z = 0;
    float expected = 0;
    for (const Step& s : steps) {
        z += s.degrees;
        go->transform()->set_rotation(Quaternion::Euler(0, 0, z));
        Frames(1);
        if (s.counts) expected += s.degrees;
        EXPECT_NEAR(dial->value, expected, 1e-3) << s.degrees;
    }
}

}  // namespace
}  // namespace world_test
