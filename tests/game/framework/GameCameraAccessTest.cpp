/*
 * Checks that the camera lookup reads through a handle its owner registers, so it follows the
 * handle instead of keeping a camera. One test enters an owner, then swaps the handle, leaves and
 * destroys the owner, and looks again after each step. The other opens a second world to show that
 * the entry belongs to the current one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/framework/GameCameraAccess.h"
#include "support/TestWorld.h"

using namespace engine;
using game::GameCameraAccess;

namespace {

class GameCameraAccessTest : public testing_support::WorldTest {
protected:
    static Camera* MakeCamera(const char* name) { return GameObject::Create(name)->AddComponent<Camera>(); }
};

TEST_F(GameCameraAccessTest, ReadsTheOwnersHandleUntilTheOwnerLeavesOrGoes) {
    EXPECT_EQ(GameCameraAccess::GetCamera(), nullptr);
    EXPECT_EQ(GameCameraAccess::Current(), nullptr);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    Ref<Camera> handle(first);
    GameCameraAccess::Enter(first, &handle);
    EXPECT_EQ(GameCameraAccess::Current(), first);
    EXPECT_EQ(GameCameraAccess::GetCamera(), first);
    handle = Ref<Camera>(second);
    EXPECT_EQ(GameCameraAccess::GetCamera(), second) << "a camera the owner takes later counts at once";
    GameCameraAccess::Leave(second);
    EXPECT_EQ(GameCameraAccess::Current(), first) << "only the owner that entered leaves";
    GameCameraAccess::Leave(first);
    EXPECT_EQ(GameCameraAccess::GetCamera(), nullptr);
    GameCameraAccess::Enter(first, &handle);
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(GameCameraAccess::GetCamera(), nullptr) << "a destroyed owner reads as none";
}

TEST_F(GameCameraAccessTest, EachWorldHasItsOwnEntry) {
    Camera* outer = MakeCamera("Outer");
    Ref<Camera> handle(outer);
    GameCameraAccess::Enter(outer, &handle);
    {
        // A World becomes current while it lives and gives the place back at the end of the block,
        // so the lookup below finds the outer entry again.
        World inner;
        EXPECT_EQ(GameCameraAccess::GetCamera(), nullptr);
    }
    EXPECT_EQ(GameCameraAccess::GetCamera(), outer);
}

}  // namespace
