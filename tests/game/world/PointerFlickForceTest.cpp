// A drag gesture on a body flicks it from where the gesture took hold
// towards where it let go, through the event system with scripted touches.
#include <gtest/gtest.h>

#include "WorldObjectsFixture.h"
#include "game/world/PointerFlickForce.h"

namespace world_test {
namespace {

using PointerFlickForceTest = WorldObjectsTest;

TEST_F(PointerFlickForceTest, AGestureFlicksTheBodyByTheFingersWay) {
    struct Case {
        const char* name;
        float strength;
        // Where the finger lets go, from the crate's centre.
        Vector3 release;
        int frames;
        // Where the drag took hold: under the press when the finger has
        // already left the crate once past the drag threshold, else under
        // the finger.
        Vector2 press;
        Vector3 force;
    };
    const Case cases[] = {
        {"let go over nothing", 1, {2, 0, 0}, 1, {1, 1}, {2, 0, 0}},
        {"stronger, away from the world's origin", 3, {2, 0, 0}, 1, {1, 1}, {6, 0, 0}},
        {"let go over the crate itself", 1, {0.3f, -0.2f, 0}, 2, {1.15f, 0.9f}, {0.15f, -0.1f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at(1, 1, 0);
        GameObject* crate = Crate(at);
        auto* flick = crate->AddComponent<game::PointerFlickForce>();
        flick->strength = c.strength;
        input.Down(0, Screen(at));
        input.MoveTo(0, Screen(at + c.release), c.frames);
        input.Up(0, Screen(at + c.release));
        EXPECT_NEAR(flick->pressPoint.x, c.press.x, 1e-3);
        EXPECT_NEAR(flick->pressPoint.y, c.press.y, 1e-3);
        EXPECT_NEAR(flick->pressPoint.z, -0.5f, 1e-3) << "on the front face";
        EXPECT_NEAR((flick->force - c.force).magnitude(), 0, 0.02f);
        Frames(3, kDt);
        // One physics step of the force on a mass of 1.
        EXPECT_NEAR((crate->GetComponent<Rigidbody>()->velocity() - c.force * 0.02f).magnitude(), 0, 1e-3);
        Object::DestroyImmediate(crate);
    }
}

TEST_F(PointerFlickForceTest, ATapIsNoGesture) {
    GameObject* crate = Crate({0, 0, 0});
    auto* flick = crate->AddComponent<game::PointerFlickForce>();
    input.Tap(0, Screen(Vector3(0.2f, 0, 0)));
    Frames(3, kDt);
    EXPECT_EQ(flick->force, Vector3::zero());
    EXPECT_EQ(crate->GetComponent<Rigidbody>()->velocity(), Vector3::zero());
}

}  // namespace
}  // namespace world_test
