// The camera target override: the game camera's follower takes the child
// target, and the release cuts to the named shot under the same root and
// gives the pan controller back its drag factor.
#include <gtest/gtest.h>

#include "game/camera/CameraPanZoom.h"
#include "game/camera/CameraTargetOverride.h"
#include "game/walkers/Followers.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::CameraTargetOverride;

class CameraTargetOverrideTest : public CameraTest {
protected:
    // Builds one rig with two branches: the release shot under Shots, and the override's holder
    // with its target child. The override finds both by name, so the objects must carry the names
    // from the class's own constants and share the root.
    CameraTargetOverrideTest() {
        follower = camera->gameObject()->AddComponent<game::RigidbodyFollower>();
        panZoom = camera->gameObject()->AddComponent<game::CameraPanZoom>();
        // The factor has to be set before the first frame, when the override saves it for the
        // release.
        panZoom->dragFactor = 2.0f;
        GameObject* rig = GameObject::Create("Rig");
        GameObject* shots = GameObject::Create("Shots");
        shots->transform()->SetParent(rig->transform(), false);
        GameObject* shot = GameObject::Create(CameraTargetOverride::kReleaseShotName);
        shot->transform()->SetParent(shots->transform(), false);
        shot->transform()->set_position({6, 1, -10});
        shot->AddComponent<CameraSetting>();
        GameObject* holder = GameObject::Create("Diver");
        holder->transform()->SetParent(rig->transform(), false);
        target = GameObject::Create(CameraTargetOverride::kOverrideChildName);
        target->transform()->SetParent(holder->transform(), false);
        target->transform()->set_position({3, -2, 0});
        override_ = holder->AddComponent<CameraTargetOverride>();
        Frames(1);
    }

    game::RigidbodyFollower* follower = nullptr;
    game::CameraPanZoom* panZoom = nullptr;
    GameObject* target = nullptr;
    CameraTargetOverride* override_ = nullptr;
};

TEST_F(CameraTargetOverrideTest, TheFollowerTakesTheChildAndTheReleaseCutsToTheNamedShot) {
    EXPECT_FLOAT_EQ(override_->savedDragFactor, 2.0f);
    override_->OverrideTarget();
    EXPECT_EQ(follower->target(), target);
    // Changes the factor while the override holds the camera, so that the release has something to
    // undo: it must bring back the saved 2.
    panZoom->dragFactor = 0.5f;
    override_->ReleaseTarget();
    // The follower must let go of its target, or it could pull the camera off the release shot in
    // the next frame.
    EXPECT_EQ(follower->target(), nullptr);
    EXPECT_FLOAT_EQ(panZoom->dragFactor, 2.0f);
    Frames(1);
    EXPECT_NEAR(CameraPosition().x, 6.0f, 1e-4f);
    EXPECT_NEAR(CameraPosition().y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace camera_test
