// The hook puller on a straight spline along x from 0 to 8 with a chain of
// three links above it: the held handle steers the hook towards the side the
// finger points to, and the link nearest the hook is pulled towards the
// handle.
#include <gtest/gtest.h>

#include "WorldObjectsFixture.h"
#include "game/framework/Tappable.h"
#include "game/splines/SplineAttachedObject.h"
#include "game/splines/SplineTestSupport.h"
#include "game/world/PointerForceDragger.h"

namespace world_test {
namespace {

// Frames of this length match the physics step, so the expected changes per step can be multiplied
// by the number of frames.
constexpr float kStep = 0.02f;

// The constructor sets up a hook on a spline, a handle below it and a chain of three loose links,
// then gives all three to the puller. Tests move the finger or the hook and read the hook's
// parameter and the links' speeds.
class PointerForceDraggerTest : public WorldObjectsTest {
protected:
    PointerForceDraggerTest() {
        // Linear interpolation over nine points from 0 to 8 keeps the mapping simple: a parameter
        // of 0.5 is x 4, straight above the handle and beside the middle link.
        hill = splines_test::MakeSpline(splines_test::PointsAlongX(9), game::Spline::InterpolationMode::Linear);
        GameObject* hookObject = GameObject::Create("Hook");
        carrier = hookObject->AddComponent<game::SplineAttachedObject>();
        carrier->SetSpline(hill, true);
        carrier->set_Parameter(0.5f);
        GameObject* handleObject = GameObject::Create("Handle");
        handleObject->transform()->set_position(kHandle);
        handleObject->AddComponent<BoxCollider>();
        handleObject->AddComponent<game::Tappable>()->haptics = false;
        GameObject* chain = GameObject::Create("Chain");
        for (float x : {0.0f, 4.0f, 8.0f}) {
            GameObject* link = Crate({x, 1, 0});
            link->transform()->SetParent(chain->transform());
            links.push_back(link->GetComponent<Rigidbody>());
        }
        // The handle's collider has to be in place before the scripted finger presses on it.
        Physics::SyncTransforms();
        puller = GameObject::Create("Puller")->AddComponent<game::PointerForceDragger>();
        puller->hook = Ref(hookObject->transform());
        puller->handle = Ref(handleObject->transform());
        puller->chain = Ref(chain);
    }
    void Steps(int n) { Frames(n, kStep); }

    static constexpr Vector3 kHandle{4, -3, 0};
    game::Spline* hill;
    game::SplineAttachedObject* carrier;
    std::vector<Rigidbody*> links;
    game::PointerForceDragger* puller;
};

TEST_F(PointerForceDraggerTest, TheHeldHandleSteersTheHookTowardsTheFingersSide) {
    struct Case {
        const char* name;
        // The finger, from the handle, after the press.
        Vector3 finger;
        // The expected change of the hook's parameter in one step.
        float perStep;
    };
    const Case cases[] = {
        {"to the right", {2, 0, 0}, 0.01f},
        {"to the left and up", {-1, 1, 0}, -0.01f * 0.7071f},
        {"straight above", {0, 2, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the middle again, far enough from both ends that ten steps cannot
        // reach them.
        carrier->set_Parameter(0.5f);
        input.Down(0, Screen(kHandle));
        input.MoveTo(0, Screen(kHandle + c.finger), 1);
        ASSERT_TRUE(puller->pressed);
        const float before = carrier->Parameter();
        Steps(10);
        // Only the sideways share of the finger's direction counts. For (-1, 1) that is -0.7071 of
        // the full 0.01, about -0.0707 over ten steps; straight above it is 0, so the hook stays
        // put.
        EXPECT_NEAR(carrier->Parameter() - before, 10 * c.perStep, 1e-3);
        input.Up(0, Screen(kHandle + c.finger));
        EXPECT_FALSE(puller->pressed);
        // This is read after the release, so only movement without a finger can make the next
        // check fail.
        const float released = carrier->Parameter();
        Steps(5);
        EXPECT_EQ(carrier->Parameter(), released) << "still once released";
    }
}

TEST_F(PointerForceDraggerTest, TheLinkNearestTheHookIsPulledTowardsTheHandle) {
    // One step lets the puller choose its link. The speed is read after that, so the ten steps
    // below are measured on their own.
    Steps(1);
    ASSERT_EQ(puller->pulledBody.get(), links[1]);
    const Vector3 before = links[1]->velocity();
    Steps(10);
    // (handle - hook) x 10 per second: (0, -3, 0) x 10 x 0.02 a step on a mass of 1.
    EXPECT_NEAR(links[1]->velocity().y - before.y, -0.6f * kStep * 10, 0.01f);
    EXPECT_EQ(links[0]->velocity(), Vector3::zero());
    EXPECT_EQ(links[2]->velocity(), Vector3::zero());

    // The hook jumps to x 7.6, now 0.4 from the last link sideways and 3.6 from the middle one, so
    // the choice has to change within five steps, or 0.1 s.
    carrier->set_Parameter(0.95f);
    Steps(5);
    EXPECT_EQ(puller->pulledBody.get(), links[2]) << "tracked again within the interval";
}

TEST_F(PointerForceDraggerTest, EachMissingReferenceIsWarnedAboutAndTheRestGoesOn) {
    auto* bare = GameObject::Create("Bare")->AddComponent<game::PointerForceDragger>();
    // Three steps with a count of one for each warning show that none is repeated every step.
    Steps(3);
    EXPECT_EQ(CountLogs(LogType::Warning, "Hook puller Bare has no hook"), 1);
    EXPECT_EQ(CountLogs(LogType::Warning, "Hook puller Bare has no handle"), 1);
    EXPECT_EQ(CountLogs(LogType::Warning, "Hook puller Bare has no chain"), 1);
    EXPECT_FALSE(bare->pulledBody);
    EXPECT_TRUE(puller->pulledBody) << "the complete one works beside it";
}

}  // namespace
}  // namespace world_test
