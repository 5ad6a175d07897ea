// Swaying bodies and fading swarms under the engine loop at 60 frames a
// second.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/framework/ShaderIds.h"
#include "game/world/environment/FadingSwarm.h"
#include "game/world/environment/SeededPointSet.h"
#include "game/world/environment/SwayTorque.h"
#include "support/TestWorld.h"

namespace world_test {

// A source of two events that SwayTorque finds by name, standing for whatever object in a scene
// switches the swaying.
class SwaySwitch : public engine::MonoBehaviour {
    ENGINE_OBJECT(SwaySwitch, engine::MonoBehaviour)
public:
    engine::Event<> calm;
    engine::Event<> storm;
};
// The registered names are what memberName is matched against, so they must agree with the strings
// used in SceneEventsSwitchItOffAndOn.
ENGINE_REGISTER(SwaySwitch) { type.Field("calm", &SwaySwitch::calm).Field("storm", &SwaySwitch::storm); }

namespace {

using namespace engine;
using game::FadingSwarm;
using game::SwayTorque;

class SwayTorqueTest : public testing_support::WorldTest {
protected:
    SwayTorqueTest() {
        GameObject* go = GameObject::Create("Reed");
        go->AddComponent<SphereCollider>();
        body = go->AddComponent<Rigidbody>();
        // With gravity off, the sway's torque is what turns the body, so its spin shows the
        // torque's direction.
        body->set_useGravity(false);
        sway = go->AddComponent<SwayTorque>();
    }

    Rigidbody* body;
    SwayTorque* sway;
};

TEST_F(SwayTorqueTest, TheErrorIsTheShortWayRoundToTheTarget) {
    struct Case {
        float angle;
        float target;
        float sign;
    };
    // At 350 with target -5, which is the same as 355, the short way is +5 and not -355. From -170
    // to 175 it is -15, although plain subtraction gives +345.
    for (const Case c : {Case{350, -5, 1}, Case{10, 5, -1}, Case{-170, 175, -1}}) {
        SCOPED_TRACE(c.angle);
        // A frame passes before the fields are set, so that nothing the component does when it
        // starts can replace them.
        Frames(1);
        body->transform()->set_eulerAngles({0, 0, c.angle});
        // Spin left from the previous case would otherwise decide the sign that is checked.
        body->set_angularVelocity({0, 0, 0});
        sway->swaySpeed = 0;
        // With no speed and a phase of -90 degrees the sine stays at -1, so the target angle is
        // minus the amplitude. A previous sine of -1 matches it, so no crossing is seen.
        sway->phase = -Mathf::PI / 2;
        sway->previousSine = -1;
        sway->amplitude = -c.target;
        Frames(3);
        EXPECT_GT(body->angularVelocity().z * c.sign, 0.0f);
        EXPECT_FLOAT_EQ(sway->amplitude, -c.target) << "no upward crossing, no new amplitude";
    }
}

TEST_F(SwayTorqueTest, TheAmplitudeChangesOnlyWhereTheSineRisesThroughZero) {
    // One full swing takes a second at this speed, so the 240 frames below cover four swings.
    sway->swaySpeed = 2 * Mathf::PI;
    Frames(1);
    int changes = 0;
    float amplitude = sway->amplitude, sine = sway->previousSine;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        if (sway->amplitude != amplitude) {
            ++changes;
            // The sine saved before the frame and the one after it must lie on opposite sides of
            // zero, going up. A change at a downward crossing or at a peak would fail here.
            EXPECT_LT(sine, 0.0f) << i;
            EXPECT_GT(sway->previousSine, 0.0f) << i;
            EXPECT_GE(sway->amplitude, 2.0f);
            EXPECT_LE(sway->amplitude, 5.0f);
        }
        amplitude = sway->amplitude;
        sine = sway->previousSine;
    }
    EXPECT_GE(changes, 3) << "one new amplitude a swing over four seconds";
}

TEST_F(SwayTorqueTest, SceneEventsSwitchItOffAndOn) {
    auto* source = GameObject::Create("Weather")->AddComponent<SwaySwitch>();
    // The references are filled in before the first frame, so that they are complete when the sway
    // starts.
    sway->disableOn.target = Ref(source);
    sway->disableOn.memberName = "calm";
    sway->enableOn.target = Ref(source);
    sway->enableOn.memberName = "storm";
    Frames(1);
    source->calm.Invoke();
    EXPECT_FALSE(sway->enabled());
    // The sway was active for a frame and may have left some spin, which would hide whether torque
    // is still applied.
    body->set_angularVelocity({0, 0, 0});
    Frames(10);
    EXPECT_EQ(body->angularVelocity().z, 0.0f) << "a disabled sway applies no torque";
    // The disabled component must still hear this event, so its subscription has to outlast being
    // switched off.
    source->storm.Invoke();
    EXPECT_TRUE(sway->enabled());
}

class FadingSwarmTest : public testing_support::WorldTest {
protected:
    FadingSwarmTest() {
        prefab = GameObject::Create("Firefly");
        prefab->transform()->set_position({100, 100, 0});
        auto* renderer = prefab->AddComponent<MeshRenderer>();
        renderer->sharedMaterials = {Ref(EnsureWorldMaterial(material, Shader::Find("Unlit/Color"), "Glow"))};
    }

    // The fields are set after the component is added but before a frame runs; members are spawned
    // only once frames run, so a test can still change the settings on the returned swarm.
    FadingSwarm* Swarm(Vector3 at, float scale) {
        GameObject* go = GameObject::Create("Swarm");
        go->transform()->set_position(at);
        go->transform()->set_localScale({scale, scale, scale});
        auto* swarm = go->AddComponent<FadingSwarm>();
        swarm->prefab = Ref(prefab);
        swarm->area = {10, 4};
        return swarm;
    }

    static float Visibility(Transform* member) {
        // The value is read through the renderer's own material, because members fade separately
        // while the prefab gives them one shared material.
        return member->GetComponent<Renderer>()->material()->GetFloat(
            game::ShaderIds::Get(game::ShaderIds::SwarmVisibility));
    }

    GameObject* prefab;
    Ref<Material> material;
};

TEST_F(FadingSwarmTest, TheSameSeedPlacesTheSameMembersInsideTheArea) {
    FadingSwarm* first = Swarm({0, 0, 0}, 2);
    Frames(1);
    // The second swarm starts a frame later, so equal positions show that placement depends on the
    // seed and not on when the swarm starts.
    FadingSwarm* second = Swarm({0, 0, 0}, 2);
    Frames(1);
    ASSERT_EQ(first->positions.size(), 5u);
    EXPECT_EQ(first->positions, second->positions);
    for (const Vector3& p : first->positions) {
        EXPECT_LE(std::abs(p.x), 10.0f + 1e-4f) << "half of 10 at scale 2";
        EXPECT_LE(std::abs(p.y), 4.0f + 1e-4f);
    }
    ASSERT_EQ(first->transform()->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        Transform* member = first->transform()->GetChild(i);
        // Members undo the swarm's scale of 2 with a local scale of 0.5 and so keep the prefab's
        // size, while their positions do spread with the scale.
        EXPECT_EQ(member->localScale(), Vector3(0.5f, 0.5f, 0.5f));
        EXPECT_NEAR(member->lossyScale().x, 1.0f, 1e-5f);
    }
}

TEST_F(FadingSwarmTest, MembersFadeInShowExactlyFullyThenFadeOutAndMove) {
    FadingSwarm* swarm = Swarm({0, 0, 0}, 1);
    swarm->count = 8;
    // Both ends of each range are equal, so the timings are the same whatever random numbers are
    // drawn.
    swarm->hiddenTimeRange = {0.1f, 0.1f};
    swarm->fadeSpeedRange = {4, 4};
    swarm->visibleTimeRange = {1, 1};
    Frames(1);
    const int n = swarm->transform()->childCount();
    ASSERT_EQ(n, 8);
    std::vector<Vector3> start;
    for (int i = 0; i < n; ++i) {
        const float v = Visibility(swarm->transform()->GetChild(i));
        // A member starts either hidden or fully shown, never partway through a fade.
        EXPECT_TRUE(v == 0.0f || v == 1.0f) << v;
        start.push_back(swarm->transform()->GetChild(i)->position());
    }
    std::vector<int> fullFrames(size_t(n), 0);
    std::vector<bool> moved(size_t(n), false);
    for (int f = 0; f < 360; ++f) {
        Frames(1);
        for (int i = 0; i < n; ++i) {
            Transform* member = swarm->transform()->GetChild(i);
            const float v = Visibility(member);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            // The comparison is exact, so a fade has to end on 1 itself and not just near it.
            // Frames are added up over the six seconds and need not be in a row.
            if (v == 1.0f) ++fullFrames[size_t(i)];
            if (member->position() != start[size_t(i)]) moved[size_t(i)] = true;
        }
    }
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // A second is 60 frames; asking for 55 leaves room for where the changes fall between
        // frames.
        EXPECT_GE(fullFrames[size_t(i)], 55) << "a second fully shown";
        EXPECT_TRUE(moved[size_t(i)]) << "reappears elsewhere after fading out";
    }
}

TEST_F(FadingSwarmTest, WithoutAPrefabNothingIsSpawned) {
    FadingSwarm* swarm = Swarm({0, 0, 0}, 1);
    swarm->prefab = {};
    // The point set shares the swarm's object and has no prefab either, so the child count of 0
    // covers both components.
    auto* points = swarm->gameObject()->AddComponent<game::SeededPointSet>();
    points->count = 3;
    Frames(2);
    EXPECT_EQ(swarm->transform()->childCount(), 0);
    EXPECT_TRUE(swarm->positions.empty());
    EXPECT_TRUE(points->points.empty());
    points->prefab = Ref(prefab);
    // Generate works when called directly after the prefab is set, without another frame or a new
    // component.
    points->Generate();
    EXPECT_EQ(points->points.size(), 3u);
}

}  // namespace
}  // namespace world_test
