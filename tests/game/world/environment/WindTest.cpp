// The wind under the engine loop at 60 frames a second: an orthographic
// camera at z = -10 carries the WindController; receivers are
// bodies with a force group of one applier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/camera/MaterialDrivers.h"
#include "game/framework/ShaderIds.h"
#include "game/world/ForceApplier.h"
#include "game/world/ForceGroup.h"
#include "game/world/TwoEventInvoker.h"
#include "game/world/environment/WindController.h"
#include "game/world/environment/WindReceiver.h"
#include "support/TestWorld.h"

using namespace engine;
using game::WindController;
using game::WindReceiver;

namespace {

// Records wind events and steps the loop to check what the controller sends and what receivers do
// with it. The fixture puts the controller on the main camera and subscribes a listener that
// appends every event to `gusts`, which grows until a test clears it. Tests set the controller's
// fields, advance with `Frames`, then read the records, a receiver's body or the event's listener
// count. Receivers come from `Receiver` and react only after `BeginReceiving` or a switch beside
// them has turned them on.
struct Gust {
    Vector3 direction;
    float strength;
    Vector3 origin;
    float delayScale;
};

class WindTest : public testing_support::WorldTest {
protected:
    // At 1024x768 the half height of 5 gives a half width of 5 * 4/3 = 6.67, so the screen edges
    // lie near x = -6.67 and 6.67. The gust curve is flat at 1 and adds no variation of its own.
    WindTest() {
        Screen::SetResolution(1024, 768, false);
        GameObject* go = GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        go->transform()->set_position({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        wind = go->AddComponent<WindController>();
        wind->gustCurve = AnimationCurve({Keyframe(0, 1), Keyframe(1, 1)});
        wind->WindBlowing += WindController::WindEventHandler([this](Vector3 d, float s, Vector3 o, float k) {
            gusts.push_back({d, s, o, k});
        });
    }

    // Sets the world position after parenting, so `at` holds whatever the parent's transform. The
    // holder gives tests a place for sibling switches and one object to deactivate. With gravity
    // off, the body moves only when something pushes it.
    WindReceiver* Receiver(Vector3 at) {
        GameObject* parent = GameObject::Create("Holder");
        GameObject* go = GameObject::Create("Leaf");
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->set_position(at);
        go->AddComponent<SphereCollider>();
        auto* body = go->AddComponent<Rigidbody>();
        body->set_useGravity(false);
        auto* applier = go->AddComponent<game::ForceApplier>();
        auto* group = go->AddComponent<game::ForceGroup>();
        group->members = {Ref(applier)};
        group->overrideMode = true;
        return go->AddComponent<WindReceiver>();
    }

    Camera* camera;
    WindController* wind;
    std::vector<Gust> gusts;
};

TEST_F(WindTest, StrengthPerFrameStaysInTheRangeScaledByTheFrame) {
    struct Case {
        bool premultiplied;
        float low, high;
    };
    // The two cases are a factor of 60 apart, one frame's share at 60 frames a second: 10 to 30
    // becomes about 0.167 to 0.5.
    for (const Case c : {Case{false, 10, 30}, Case{true, 10.0f / 60, 30.0f / 60}}) {
        SCOPED_TRACE(c.premultiplied);
        wind->strengthPremultiplied = c.premultiplied;
        wind->scaledStrengthRange = wind->strengthRange * 60.0f;
        gusts.clear();
        Frames(120);
        ASSERT_FALSE(gusts.empty());
        float lowest = 1e9f, highest = 0;
        for (const Gust& g : gusts) {
            lowest = std::min(lowest, g.strength);
            highest = std::max(highest, g.strength);
        }
        EXPECT_GE(lowest, c.low * 0.999f);
        EXPECT_LE(highest, c.high * 1.001f);
        // The spread must exceed 80% of the range, 16 of 20 in the first case, so a constant
        // strength inside the bounds would still fail.
        EXPECT_GT(highest - lowest, (c.high - c.low) * 0.8f) << "the flutter swings across the range";
    }
}

TEST_F(WindTest, TheWindBlowsFromEitherSideWithItsOriginUpwindOfTheScreen) {
    bool seen[2] = {false, false};
    // Fixed seeds keep the random side repeatable. Clearing both flags makes the next frame start
    // a new wind interval, which sends exactly one gust.
    for (int seed = 0; seed < 12; ++seed) {
        Random::InitState(seed);
        wind->blowing = false;
        wind->pausing = false;
        gusts.clear();
        Frames(1);
        ASSERT_EQ(gusts.size(), 1u);
        const Gust& g = gusts[0];
        ASSERT_TRUE(g.direction == Vector3(-1, 0, 10) || g.direction == Vector3(1, 0, 10)) << g.direction.x;
        // Viewport x of 1 and 0 are the right and left screen edges. A gust heading towards
        // negative x must start beyond the right edge, and the other way round.
        const float right = camera->ViewportToWorldPoint({1, 0, 10}).x;
        const float left = camera->ViewportToWorldPoint({0, 0, 10}).x;
        if (g.direction.x < 0) {
            EXPECT_GT(g.origin.x, right);
            seen[0] = true;
        } else {
            EXPECT_LT(g.origin.x, left);
            seen[1] = true;
        }
        EXPECT_EQ(g.origin.z, -10.0f);
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "both sides come up";
}

// A wind interval drawn as zero long must not carry a NaN strength.
TEST_F(WindTest, AnIntervalOfZeroLengthBlowsAtItsStartStrength) {
    wind->windDuration = 0;
    // Without variance the drawn length is exactly zero, the case where elapsed time over duration
    // would be 0 / 0.
    wind->durationVariance = 0;
    Frames(3);
    ASSERT_FALSE(gusts.empty());
    for (const Gust& g : gusts) EXPECT_TRUE(std::isfinite(g.strength));
}

TEST_F(WindTest, AGustReachesAReceiverAfterItsDistanceDelay) {
    struct Case {
        float delayScale;
        float expectedDelay;
    };
    for (const Case c : {Case{0.5f, 4.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.delayScale);
        wind->randomDirection = false;
        // Equal ends leave the direction a single possible value.
        wind->directionMin = wind->directionMax = Vector3(1, 0, 0);
        wind->delayScale = c.delayScale;
        // An interval of 30 seconds outlasts the search of 6 seconds below, so the wind does not
        // pause during the measurement.
        wind->windDuration = 30;
        wind->durationVariance = 0;
        wind->blowing = false;
        Frames(1);
        const Vector3 origin = gusts.back().origin;
        // The origin's z is -10, so this receiver stands at z = 0, 8 units away along x. The
        // expected delay is 8 * 0.5 = 4 seconds; the straight-line distance of about 12.8 would
        // give 6.4 and miss the search window.
        WindReceiver* receiver = Receiver(origin + Vector3(8, 0, 10));
        Physics::SyncTransforms();
        Frames(1);
        receiver->BeginReceiving();
        const float start = Time::time();
        auto* body = receiver->GetComponent<Rigidbody>();
        // Stays -1 until the body first moves, which both ends the loop and tells a timeout from a
        // delay of zero.
        float reached = -1;
        for (int frame = 0; frame < 6 * 60 && reached < 0; ++frame) {
            Frames(1);
            if (body->velocity().x < -1e-4f) reached = Time::time() - start;
        }
        ASSERT_GE(reached, 0) << "the wind pushes downwind";
        // Allows two and a half frames, about 0.04 seconds, for stepping and for the force to show
        // as velocity.
        EXPECT_NEAR(reached, c.expectedDelay, 2.5f / 60);
        // Takes this case's receiver out of the world before the next case adds its own.
        receiver->gameObject()->transform()->parent()->gameObject()->SetActive(false);
    }
}

TEST_F(WindTest, AReceiverListensWhileAnyOfItsSwitchesIsOn) {
    WindReceiver* receiver = Receiver({0, 0, 0});
    Frames(1);
    // The fixture's own listener is already subscribed, so counts are compared with this baseline.
    const size_t others = wind->WindBlowing.listenerCount();
    struct Step {
        bool on;
        size_t listening;
    };
    // The switches on run 1, 2, 1, 0, 0, 1, 0. The surplus off must not take the count below zero,
    // or the next on would fail to start listening.
    const Step steps[] = {{true, 1}, {true, 1}, {false, 1}, {false, 0}, {false, 0}, {true, 1}, {false, 0}};
    int i = 0;
    for (const Step s : steps) {
        if (s.on)
            receiver->BeginReceiving();
        else
            receiver->EndReceiving();
        EXPECT_EQ(wind->WindBlowing.listenerCount() - others, s.listening) << "step " << i++;
    }
    receiver->BeginReceiving();
    // One source is still on here, so disabling alone has to unsubscribe.
    receiver->set_enabled(false);
    EXPECT_EQ(wind->WindBlowing.listenerCount(), others) << "a disabled receiver stops listening";
}

TEST_F(WindTest, TheSwitchesBesideAReceiverTurnItOnAndOff) {
    WindReceiver* receiver = Receiver({0, 0, 0});
    Transform* holder = receiver->transform()->parent();
    std::vector<game::TwoEventInvoker*> switches;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = GameObject::Create("Switch");
        go->transform()->SetParent(holder, false);
        switches.push_back(go->AddComponent<game::TwoEventInvoker>());
    }
    // Deactivated before the first frame, so it is inactive when the receiver starts.
    switches[2]->gameObject()->SetActive(false);
    Frames(1);
    const size_t others = wind->WindBlowing.listenerCount();
    switches[0]->InvokeFirst();
    switches[1]->InvokeFirst();
    switches[1]->InvokeSecond();
    EXPECT_EQ(wind->WindBlowing.listenerCount() - others, 1u) << "one switch is still on";
    switches[0]->InvokeSecond();
    EXPECT_EQ(wind->WindBlowing.listenerCount(), others);
    switches[2]->gameObject()->SetActive(true);
    switches[2]->InvokeFirst();
    EXPECT_EQ(wind->WindBlowing.listenerCount(), others) << "an inactive switch at start is not heard";
}

TEST_F(WindTest, AGustSetsTheValuesOfTheReceiversMaterialDriver) {
    // Removes the distance delay, so gusts act within the 30 frames below.
    wind->delayScale = 0;
    WindReceiver* receiver = Receiver({0, 0, 0});
    Material* shared = World::current().Create<Material>(Shader::Find("Unlit/Color"));
    receiver->gameObject()->AddComponent<MeshRenderer>()->set_sharedMaterial(shared);
    auto* driver = receiver->gameObject()->AddComponent<game::MaterialParameterDriver>();
    driver->strengthToFirst = game::Mapping(0.0f, 1000.0f, 0.0f, 1.0f);
    Frames(1);
    receiver->BeginReceiving();
    Frames(30);
    // Read from the shared material itself, so the driver's value must be visible there.
    EXPECT_GT(shared->GetFloat(game::ShaderIds::Get(8)), 0.0f);
}

TEST_F(WindTest, WithoutAControllerTheSwitchesDoNothing) {
    WindReceiver* receiver = Receiver({0, 0, 0});
    Frames(1);
    // Disabled after the receiver's first frame, so the receiver has started while a controller
    // was present. The request must then leave no source counted.
    wind->set_enabled(false);
    receiver->BeginReceiving();
    EXPECT_EQ(receiver->activeSources, 0);
}

}  // namespace
