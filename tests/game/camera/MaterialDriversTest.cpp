// Shader values driven from the game: the wind on shared materials, and the
// pulse and stretch of a visual that follows a jointed body.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/camera/MaterialDrivers.h"
#include "game/framework/ShaderIds.h"
#include "game/world/environment/WindController.h"
#include "support/TestWorld.h"

using namespace engine;
using game::MaterialFloatAnimator;
using game::MaterialParameterDriver;
using game::ShaderIds;

namespace {

class MaterialDriversTest : public testing_support::WorldTest {
protected:
    // This initializer needs a current world, which works because the WorldTest base is
    // constructed before the members.
    Material* shared = World::current().Create<Material>(Shader::Find("Unlit/Color"));

    MeshRenderer* MakeRenderer(const char* name) {
        auto* renderer = GameObject::Create(name)->AddComponent<MeshRenderer>();
        renderer->set_sharedMaterial(shared);
        return renderer;
    }
};

// The strength is clamped to 10..30 and mapped twice: 20 is halfway and gives 0.5 and 3. Wind to
// the left turns the sign of the second value, so 45 to the left counts as 30 and gives 1 and -4.
TEST_F(MaterialDriversTest, TheWindSetsBothValuesOnEverySharedUser) {
    struct Case {
        const char* name;
        Vector3 direction;
        float strength;
        float first, second;
    };
    // Strength 10..30 to 0..1 and to 2..4.
    const Case cases[] = {
        {"to the right", Vector3::right(), 20.0f, 0.5f, 3.0f},
        {"to the left turns the second over", Vector3::left(), 20.0f, 0.5f, -3.0f},
        {"straight up counts as to the right", Vector3::up(), 10.0f, 0.0f, 2.0f},
        {"above the range is clamped", Vector3::left(), 45.0f, 1.0f, -4.0f},
    };
    auto* driver = MakeRenderer("Grass")->gameObject()->AddComponent<MaterialParameterDriver>();
    driver->strengthToFirst = game::Mapping(10.0f, 30.0f, 0.0f, 1.0f);
    driver->strengthToSecond = game::Mapping(10.0f, 30.0f, 2.0f, 4.0f);
    // This renderer has no driver of its own; it gets the values because they are written to the
    // shared material.
    MakeRenderer("More Grass");
    Frames(1);
    EXPECT_FLOAT_EQ(shared->GetFloat(ShaderIds::Get(8)), 0.0f) << "started with no wind";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver->Apply(c.direction, c.strength);
        EXPECT_FLOAT_EQ(shared->GetFloat(ShaderIds::Get(8)), c.first);
        EXPECT_FLOAT_EQ(shared->GetFloat(ShaderIds::Get(9)), c.second);
    }
}

TEST_F(MaterialDriversTest, GetStrengthRangeCopiesTheWindOnTheMainCamera) {
    auto* driver = MakeRenderer("Grass")->gameObject()->AddComponent<MaterialParameterDriver>();
    driver->GetStrengthRange();
    EXPECT_FLOAT_EQ(driver->strengthToFirst.From[1], 15.0f) << "no main camera: nothing changes";
    GameObject* cam = GameObject::Create("Main Camera");
    // The tag is what makes this the main camera, where the driver looks for the wind.
    cam->set_tag("MainCamera");
    cam->AddComponent<Camera>();
    auto* wind = cam->AddComponent<game::WindController>();
    wind->strengthRange = Vector2(4, 12);
    driver->GetStrengthRange();
    // Both mappings take the wind's range as their input side, so that one strength falls at the
    // same fraction in each.
    for (const game::Mapping* m : {&driver->strengthToFirst, &driver->strengthToSecond}) {
        EXPECT_FLOAT_EQ(m->From[0], 4.0f);
        EXPECT_FLOAT_EQ(m->From[1], 12.0f);
    }
}

class MaterialFloatAnimatorTest : public MaterialDriversTest {
protected:
    // Sets a body at (2, 1, 0), with or without a joint, and a visual whose parent stands 1 to its
    // right. The animator takes its joint limit and base value at start, so the caller has to run
    // a frame before moving the body.
    MaterialFloatAnimator* MakeAnimator(bool joint) {
        body = GameObject::Create("Body");
        body->transform()->set_position({2.0f, 1.0f, 0.0f});
        if (joint) {
            auto* j = body->AddComponent<ConfigurableJoint>();
            SoftJointLimit limit;
            limit.limit = 0.5f;
            j->set_linearLimit(limit);
            // Held where the test puts it.
            body->GetComponent<Rigidbody>()->set_isKinematic(true);
        }
        GameObject* parent = GameObject::Create("Visual Parent");
        parent->transform()->set_position({3.0f, 0.0f, 0.0f});
        MeshRenderer* renderer = MakeRenderer("Visual");
        renderer->transform()->SetParent(parent->transform(), false);
        // The pulse swings around this value, so it must be on the material before the animator
        // starts.
        shared->SetFloat(ShaderIds::Get(7), 4.0f);
        auto* animator = renderer->gameObject()->AddComponent<MaterialFloatAnimator>();
        animator->target = Ref(body);
        return animator;
    }
    float Pulse(const MaterialFloatAnimator* a) const {
        return a->pulseRenderer->material()->GetFloat(ShaderIds::Get(7));
    }
    GameObject* body = nullptr;
};

TEST_F(MaterialFloatAnimatorTest, TheVisualStretchesAlongTheJointAndFollowsInX) {
    MaterialFloatAnimator* animator = MakeAnimator(true);
    Frames(1);
    EXPECT_FLOAT_EQ(animator->jointLimit, 0.5f);
    // The body rises by 0.25 from its start at y = 1, half of the 0.5 limit, so the scale grows by
    // half to 1.5. In x the parent keeps its lead of 1 and follows to 6.
    body->transform()->set_position({5.0f, 1.25f, 0.0f});
    Frames(1);
    EXPECT_NEAR(animator->transform()->localScale().y, 1.5f, 1e-5f) << "halfway up the limit";
    EXPECT_NEAR(animator->transform()->localPosition().y, 0.25f, 1e-5f);
    EXPECT_NEAR(animator->follower->position().x, 6.0f, 1e-5f) << "the parent keeps its offset in x";
    // A rise of 2 is far over the limit of 0.5, so the scale stops at its upper end.
    body->transform()->set_position({5.0f, 3.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(animator->transform()->localScale().y, 2.0f, 1e-5f) << "clamped at the limit";
}

// With no joint the limit range has no width. The mapping then gives its low end, here 0, and the
// stretch stays a finite number.
TEST_F(MaterialFloatAnimatorTest, WithoutAJointTheStretchIsAtItsLowEnd) {
    MaterialFloatAnimator* animator = MakeAnimator(false);
    Frames(2);
    EXPECT_NEAR(animator->transform()->localScale().y, 0.0f, 1e-6f) << "an empty range maps to 1 - stretch";
}

// With a base of 4 and an amplitude of 2 the value must swing between 2 and 6.
TEST_F(MaterialFloatAnimatorTest, ThePulseSwingsAroundTheStartValue) {
    MaterialFloatAnimator* animator = MakeAnimator(true);
    animator->pulseAmplitude = 2.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(animator->baseValue, 4.0f);
    // Both start outside the possible range, so the first sample replaces them.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 300; ++i) {
        // The 300 frames make 10 s, and sampling each one brings the extremes found within 0.1 of
        // the true ones.
        Frames(1, 1.0f / 30.0f);
        low = std::min(low, Pulse(animator));
        high = std::max(high, Pulse(animator));
    }
    EXPECT_NEAR(low, 2.0f, 0.1f);
    EXPECT_NEAR(high, 6.0f, 0.1f);
    animator->pulseAmplitude = 0.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(Pulse(animator), 4.0f) << "no swing, and no NaN";
}

// The failure at start does not reach the test as an exception; it ends up in the log, where it
// must appear exactly once.
TEST_F(MaterialFloatAnimatorTest, WithoutARendererItFailsAtStart) {
    GameObject::Create("Bare")->AddComponent<MaterialFloatAnimator>();
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Exception, "needs a Renderer"), 1);
}

}  // namespace
