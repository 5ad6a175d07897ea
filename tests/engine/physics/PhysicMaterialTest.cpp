/*
 * Checks how two surfaces' values are combined, what bounciness and friction do to moving bodies,
 * and how materials load from JSON files. The combine cases call the function directly and need no
 * world. The simulated cases give the material to the moving body alone and pick a combine mode
 * that lets its value decide over the static surface. Each of those cases builds its own world, so
 * bodies and materials do not carry over.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Assets.h"
#include "support/TempContent.h"

namespace physics_test {
namespace {

using PhysicMaterialTest = PhysicsTest;
using C = PhysicMaterialCombine;

TEST(PhysicMaterialCombineTest, TheHigherModeOfTheTwoDecides) {
    struct Case {
        const char* name;
        C a, b;
        float expected;  // of 0.2 and 0.6
    };
    // The last three cases fix the order of precedence: average, minimum, multiply, maximum, from
    // lowest to highest. With minimum against multiply the product wins, 0.2 x 0.6 = 0.12.
    const Case cases[] = {
        {"both average", C::Average, C::Average, 0.4f},
        {"both minimum", C::Minimum, C::Minimum, 0.2f},
        {"both multiply", C::Multiply, C::Multiply, 0.12f},
        {"both maximum", C::Maximum, C::Maximum, 0.6f},
        {"minimum over average", C::Average, C::Minimum, 0.2f},
        {"multiply over minimum", C::Minimum, C::Multiply, 0.12f},
        {"maximum over multiply", C::Maximum, C::Multiply, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(PhysicMaterial::Combine(0.2f, c.a, 0.6f, c.b), c.expected, 1e-6f);
        // Swapping the two surfaces, each with its own mode, must give the same result.
        EXPECT_NEAR(PhysicMaterial::Combine(0.6f, c.b, 0.2f, c.a), c.expected, 1e-6f);
    }
}

TEST_F(PhysicMaterialTest, BouncinessMakesABallBounce) {
    struct Case {
        const char* name;
        float bounciness;
        float minHeight, maxHeight;  // the highest point after the first bounce
    };
    // The centre falls 2.5 m, from 3 to 0.5. A full bounce should bring it back near 3, while
    // without one it stays near the resting height of 0.5.
    const Case cases[] = {
        {"no bounce", 0, 0.49f, 0.6f},
        {"full bounce", 1, 2.6f, 3.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Floor();
        Rigidbody* ball = Ball("Ball", {0, 3, 0});
        auto* material = fresh.Create<PhysicMaterial>(std::string("Rubber"));
        material->set_bounciness(c.bounciness);
        // Maximum outranks the other modes, so a bounciness of 1 is not averaged down by the
        // floor's.
        material->set_bounceCombine(C::Maximum);
        ball->GetComponent<Collider>()->set_sharedMaterial(material);
        bool bounced = false;
        float highest = 0;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            if (ball->velocity().y > 0.5f) bounced = true;
            // Heights before the bounce are left out, or the starting height of 3 would always
            // win. A ball that never bounces is sampled after step 100 instead, long after it
            // lands at about step 36.
            if (bounced || i > 100) highest = std::max(highest, ball->transform()->position().y);
        }
        EXPECT_GE(highest, c.minHeight);
        EXPECT_LE(highest, c.maxHeight);
    }
}

TEST_F(PhysicMaterialTest, FrictionHoldsABoxOnASlope) {
    struct Case {
        const char* name;
        float friction;
        bool slides;
    };
    // tan(20 degrees) is about 0.36.
    const Case cases[] = {{"default friction holds", 0.6f, false}, {"ice slides", 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        GameObject* slope = StaticBox("Slope", {0, 0, 0}, {20, 1, 20});
        slope->transform()->set_eulerAngles({0, 0, 20});
        Quaternion tilt = slope->transform()->rotation();
        // Half the slope's thickness plus half the box is 1; the extra 0.01 along the slope's
        // normal keeps them from starting in overlap.
        Rigidbody* box = DynamicBox("Box", tilt * Vector3(0, 1.01f, 0));
        box->transform()->set_rotation(tilt);
        auto* material = fresh.Create<PhysicMaterial>(std::string("Surface"));
        // Static friction keeps its default of 0.6, so the ice case has to slide on the dynamic
        // value alone.
        material->set_dynamicFriction(c.friction);
        // Minimum lets a friction of 0 win over a rougher slope.
        material->set_frictionCombine(C::Minimum);
        box->GetComponent<Collider>()->set_sharedMaterial(material);
        Vector3 start = box->transform()->position();
        // Without friction the box gains about 3.4 m/s each second, which makes more than 6 m in
        // these 2 s.
        Steps(100);
        float moved = (box->transform()->position() - start).magnitude();
        if (c.slides)
            EXPECT_GT(moved, 1.0f);
        else
            EXPECT_LT(moved, 0.05f);
    }
}

TEST_F(PhysicMaterialTest, MaterialFilesLoadTheirFieldsAndReportTheRest) {
    testing_support::TempContent content;
    content.Write("materials/ice.physicMaterial.json",
                  R"({"dynamicFriction": 0.05, "bounceCombine": "Maximum", "bounciness": 2, "colour": 1})");
    content.Write("materials/broken.physicMaterial.json", R"({"dynamicFriction": )");
    auto* ice = Assets::Load<PhysicMaterial>("materials/ice.physicMaterial.json");
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->name(), "ice");
    EXPECT_FLOAT_EQ(ice->dynamicFriction(), 0.05f);
    EXPECT_EQ(ice->bounceCombine(), C::Maximum);
    // The file says 2, and the value is limited to 1.
    EXPECT_FLOAT_EQ(ice->bounciness(), 1);
    // A field the file leaves out keeps its default.
    EXPECT_FLOAT_EQ(ice->staticFriction(), 0.6f);
    // An unknown field is logged with its file and name but does not stop the load.
    EXPECT_EQ(CountLogs(LogType::Error, "materials/ice.physicMaterial.json: colour: unknown field"), 1);
    // Loading the same path again gives the object already loaded.
    EXPECT_EQ(Assets::Load<PhysicMaterial>("materials/ice.physicMaterial.json"), ice);
    std::string error;
    // Unlike an unknown field, JSON that cannot be parsed yields no material, and the reason goes
    // into the caller's string.
    EXPECT_EQ(Assets::Load("materials/broken.physicMaterial.json", PhysicMaterial::StaticType(), {}, error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace physics_test
