#include <gtest/gtest.h>

#include <set>

#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "game/camera/GameCamera.h"
#include "game/camera/ShaderIds.h"
#include "game/framework/Exceptions.h"
#include "support/TestWorld.h"

using namespace engine;
using game::GameCamera;
using game::ShaderIds;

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
    Object::DestroyImmediate(gameCamera);
    EXPECT_EQ(GameCamera::GetCamera(), nullptr);
}

TEST(ShaderIdsTest, EveryEntryIsItsNamesPropertyIdAndNamesAreDistinct) {
    std::set<std::string_view> names;
    for (int i = 0; i < ShaderIds::kCount; ++i) {
        EXPECT_EQ(ShaderIds::Get(i), Shader::PropertyToID(ShaderIds::Name(i))) << "entry " << i;
        names.insert(ShaderIds::Name(i));
    }
    EXPECT_EQ(names.size(), size_t{ShaderIds::kCount});
}

TEST(ShaderIdsTest, IndicesOutsideTheTableThrow) {
    EXPECT_THROW(ShaderIds::Get(-1), game::ArgumentOutOfRangeError);
    EXPECT_THROW(ShaderIds::Get(ShaderIds::kCount), game::ArgumentOutOfRangeError);
}

}  // namespace
