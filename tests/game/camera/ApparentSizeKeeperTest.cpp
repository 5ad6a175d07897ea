// Fake perspective under the orthographic camera: size and parallax by depth.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "game/camera/ApparentSizeKeeper.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::ApparentSizeKeeper;

class ApparentSizeKeeperTest : public CameraTest {
protected:
    ApparentSizeKeeper* MakeKeeper(Vector3 position) {
        GameObject* go = GameObject::Create("Scenery");
        go->transform()->set_position(position);
        // A scale other than 1 shows that the size by depth multiplies the object's own scale and
        // does not replace it.
        go->transform()->set_localScale({2.0f, 2.0f, 1.0f});
        return go->AddComponent<ApparentSizeKeeper>();
    }
};

TEST_F(ApparentSizeKeeperTest, DepthSetsTheSizeAndTheParallax) {
    struct Case {
        float z;
        float scale;
    };
    // The scale is 1 - z / 150, held at 0 from below: 75 gives 0.5, and 300 gives 0 instead of -1.
    // Objects in front of depth 0 grow, so -75 gives 1.5.
    const Case cases[] = {{0.0f, 1.0f}, {75.0f, 0.5f}, {150.0f, 0.0f}, {300.0f, 0.0f}, {-75.0f, 1.5f}};
    camera->orthographic = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        // The case before has moved the camera, and the first checks need it back at x 0.
        camera->transform()->set_position({0, 0, -10});
        ApparentSizeKeeper* keeper = MakeKeeper({2.0f, 1.0f, c.z});
        Frames(1);
        // The share of the distance to the camera by which the object is shifted. At z 75 it is
        // -0.5: with the camera at x 4 the object stands at 2 + (2 - 4) * -0.5 = 3, having moved 2
        // from 1. At z -75 it is 0.5, and the object goes from 3 back to 1.
        const float f = c.scale - 1.0f;
        EXPECT_NEAR(keeper->transform()->localScale().x, 2.0f * c.scale, 1e-5f);
        EXPECT_NEAR(keeper->transform()->position().x, 2.0f * c.scale, 1e-4f);
        camera->transform()->set_position({4.0f, -2.0f, -10.0f});
        Frames(1);
        EXPECT_NEAR(keeper->transform()->position().x, 2.0f + (2.0f - 4.0f) * f, 1e-4f)
            << "behind follows the camera, in front moves against it";
        EXPECT_NEAR(keeper->transform()->position().y, 1.0f + (1.0f + 2.0f) * f, 1e-4f);
        // Destroyed with a frame to take effect, so that the cases do not pile up objects in the
        // scene.
        Object::Destroy(keeper->gameObject());
        Frames(1);
    }
}

// Real perspective already shrinks what is far away, so the component disables itself and leaves
// scale and position as they were.
TEST_F(ApparentSizeKeeperTest, APerspectiveCameraSwitchesItOff) {
    camera->orthographic = false;
    ApparentSizeKeeper* keeper = MakeKeeper({2.0f, 1.0f, 75.0f});
    Frames(1);
    EXPECT_FALSE(keeper->enabled());
    EXPECT_EQ(keeper->transform()->localScale(), Vector3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(keeper->transform()->position(), Vector3(2.0f, 1.0f, 75.0f));
}

}  // namespace
}  // namespace camera_test

namespace camera_test {
namespace {

// Level 04's far hills lag behind as the camera moves on to the second shot.
TEST(ApparentSizeKeeperLevel, TheFarHillsOfLevel04ShowParallax) {
    World world;
    // Fills the list of scenes first, so that the level can be loaded by its name.
    BuildList::Reload();
    std::string error;
    ASSERT_TRUE(SceneManager::LoadNow("04-two-hills", LoadSceneMode::Single, error)) << error;
    world.Step(1.0f / 60.0f);
    GameObject* far = GameObject::Find("Far Hills");
    ASSERT_NE(far, nullptr);
    // The same rule as above: 1 - 60 / 150 = 0.6.
    EXPECT_NEAR(far->transform()->localScale().x, 32.0f * 0.6f, 1e-3f) << "60 units deep draws at 0.6";
    EXPECT_NEAR(far->transform()->position().x, 2.4f, 1e-4f);
    Camera::main()->transform()->set_position({3.5f, 0.0f, -10.0f});
    world.Step(1.0f / 60.0f);
    // The hills take the remaining 0.4 of the camera's way: 3.5 * 0.4 = 1.4, from 2.4 to 3.8.
    EXPECT_NEAR(far->transform()->position().x, 3.8f, 1e-4f) << "moved 1.4 while the camera moved 3.5";
    // The scene list is shared beyond this world, so it is emptied for the tests that follow.
    BuildList::set_scenes({});
}

}  // namespace
}  // namespace camera_test
