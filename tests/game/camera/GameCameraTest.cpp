/*
 * Checks that the static camera lookup depends on a living GameCamera, giving null before there is
 * one and after it is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/camera/GameCamera.h"
#include "support/TestWorld.h"

using namespace engine;
using game::GameCamera;

namespace {

class GameCameraTest : public testing_support::WorldTest {};

TEST_F(GameCameraTest, GetCameraFollowsTheLiveSingleton) {
    EXPECT_EQ(GameCamera::GetCamera(), nullptr);
    GameObject* go = GameObject::Create("Game Camera");
    auto* gameCamera = go->AddComponent<GameCamera>();
    Camera* camera = go->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr) << "adding GameCamera adds the Camera it needs";
    EXPECT_EQ(GameCamera::GetCamera(), camera);
    EXPECT_EQ(GameCamera::CurrentCamera(), camera);
    // Just the component goes; its object and the Camera stay, so the null below is not due to a
    // missing Camera.
    Object::DestroyImmediate(gameCamera);
    EXPECT_EQ(GameCamera::GetCamera(), nullptr);
}

}  // namespace
