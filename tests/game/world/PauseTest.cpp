// The time-scale pause with the controller's input block, and bodies frozen
// by the walking lock, under real physics.
#include <gtest/gtest.h>

#include "WorldObjectsFixture.h"
#include "engine/core/Time.h"
#include "game/world/MotionSampler.h"
#include "game/world/RigidbodyPauseFreezer.h"
#include "game/world/TimeScalePause.h"

namespace world_test {
namespace {

using game::RigidbodyPauseFreezer;
using game::TimeScalePause;

using PauseTest = WorldObjectsTest;

// One pause object goes through all the cases on one moving crate, so each case also starts from
// whatever the previous resume left behind. The last part destroys the object while it is paused.
TEST_F(PauseTest, PauseFreezesBodiesAndASecondPauseDoesNotLeaveInputBlocked) {
    GameObject* crate = Crate({0, 0, 0});
    Rigidbody* body = crate->GetComponent<Rigidbody>();
    body->set_velocity({2, 0, 0});
    auto* pause = GameObject::Create("Pause")->AddComponent<TimeScalePause>();
    Frames(1);
    const float x = crate->transform()->position().x;

    struct Case {
        const char* name;
        // The state of the block before the pause, which is also the state expected after the
        // resume.
        bool blockedBefore;
        int pauses;
    };
    const Case cases[] = {
        {"pause and resume", false, 1},
        {"pause twice, then resume", false, 2},
        {"paused while already blocked: the block stays", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller->SetInputBlocked(c.blockedBefore);
        // On the second call the input is already blocked by the first. Remembering that as the
        // earlier state would leave the player blocked after the resume, as the second case would
        // show.
        for (int i = 0; i < c.pauses; ++i) pause->Pause();
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(controller->IsInputBlocked());
        const float before = crate->transform()->position().x;
        Frames(30);
        // The comparison is exact, since a time scale of zero leaves no time for physics to move
        // the body.
        EXPECT_EQ(crate->transform()->position().x, before) << "nothing moves under the pause";
        pause->Resume();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(controller->IsInputBlocked(), c.blockedBefore);
        Frames(6);
        EXPECT_GT(crate->transform()->position().x, before);
    }
    EXPECT_GT(crate->transform()->position().x, x);

    // Someone else holds this block and nothing was paused, so Resume has no earlier state to put
    // back.
    controller->SetInputBlocked(true);
    pause->Resume();
    EXPECT_TRUE(controller->IsInputBlocked()) << "a resume without a pause leaves another's block";
    controller->SetInputBlocked(false);

    pause->Pause();
    // The time scale is global, so an object destroyed during its own pause has to restore it and
    // the input block, or the game would stay frozen.
    Object::DestroyImmediate(pause->gameObject());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(controller->IsInputBlocked());
}

TEST_F(PauseTest, TheWalkingLockFreezesABodyThatGoesOnAsItWas) {
    GameObject* moving = Crate({0, 0, 0});
    moving->GetComponent<Rigidbody>()->set_velocity({3, 0, 0});
    auto* freezer = moving->AddComponent<RigidbodyPauseFreezer>();
    GameObject* fixedOne = Crate({0, 3, 0});
    // This body was kinematic before the lock, so the unlock must not make it dynamic.
    fixedOne->GetComponent<Rigidbody>()->set_isKinematic(true);
    auto* fixedFreezer = fixedOne->AddComponent<RigidbodyPauseFreezer>();
    Frames(2);

    controller->LockWalking();
    // No frame has run since the lock, so the freezer has to react within the call itself.
    EXPECT_TRUE(freezer->frozen);
    EXPECT_TRUE(moving->GetComponent<Rigidbody>()->isKinematic());
    const Vector3 at = moving->transform()->position();
    Frames(60);
    EXPECT_EQ(moving->transform()->position(), at);
    // Locks are counted: the second makes two, the first unlock leaves one, and only the second
    // unlock lets the body go.
    controller->LockWalking();
    controller->UnlockWalking();
    EXPECT_TRUE(freezer->frozen) << "held until the last unlock";
    controller->UnlockWalking();
    EXPECT_FALSE(freezer->frozen);
    EXPECT_FALSE(moving->GetComponent<Rigidbody>()->isKinematic());
    // The speed of 3 has to be kept through the freeze and given back, as the body did not move at
    // all meanwhile.
    EXPECT_NEAR(moving->GetComponent<Rigidbody>()->velocity().x, 3.0f, 1e-4);
    EXPECT_TRUE(fixedOne->GetComponent<Rigidbody>()->isKinematic()) << "kinematic before, kinematic after";
    EXPECT_FALSE(fixedFreezer->frozen);

    // Started while walking was locked: never frozen, so the unlock leaves it.
    controller->LockWalking();
    GameObject* late = Crate({0, -3, 0});
    late->GetComponent<Rigidbody>()->set_velocity({0, 1, 0});
    late->AddComponent<RigidbodyPauseFreezer>();
    Frames(2);
    controller->UnlockWalking();
    // Treating this body as frozen would replace its speed of 1 with one that was never saved.
    EXPECT_NEAR(late->GetComponent<Rigidbody>()->velocity().y, 1.0f, 1e-4);
}

TEST_F(PauseTest, TheSpinAssistAmplifiesASpinUpAndGivesNoKickAfterALock) {
    // Two wheels turned by the same torque; one has the assist.
    auto wheel = [this](float y, bool assisted) {
        GameObject* go = Crate({0, y, 0});
        auto* body = go->GetComponent<Rigidbody>();
        // With its position fixed and no angular drag, a wheel's spin changes only through torque
        // or the assist, so any difference between the two wheels comes from the assist.
        body->set_constraints(RigidbodyConstraints::FreezePosition);
        body->set_angularDrag(0);
        if (assisted) go->AddComponent<game::MotionSampler>();
        return body;
    };
    Rigidbody* plain = wheel(2, false);
    Rigidbody* assisted = wheel(-2, true);
    Frames(1, 0.02f);
    for (int i = 0; i < 10; ++i) {
        plain->AddTorque(0, 0, 0.5f);
        assisted->AddTorque(0, 0, 0.5f);
        // Each frame is 0.02 s long, so the torque is given anew for every step.
        Frames(1, 0.02f);
    }
    // The assisted wheel has to be at least 3% faster after the same ten pushes.
    EXPECT_GT(assisted->angularVelocity().z, plain->angularVelocity().z * 1.03f);

    // Spinning freely at a steady rate: nothing to amplify, before and after
    // a walking lock.
    Frames(30, 0.02f);
    const float steady = assisted->angularVelocity().z;
    controller->LockWalking();
    Frames(10, 0.02f);
    controller->UnlockWalking();
    Frames(10, 0.02f);
    // Neither the lock nor the unlock may be taken for a spin-up and amplified, so the rate must
    // match the one measured before.
    EXPECT_NEAR(assisted->angularVelocity().z, steady, 0.02f);
}

}  // namespace
}  // namespace world_test
