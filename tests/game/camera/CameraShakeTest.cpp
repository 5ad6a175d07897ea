// The camera shake: swings of falling size to alternate sides, then back to
// where the camera stood when the shake began.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Random.h"
#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/camera/CameraShake.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::CameraShake;

class CameraShakeTest : public CameraTest {
protected:
    CameraShake* MakeShake() {
        // The swing direction is random; a fixed seed makes it the same on each run.
        Random::InitState(7);
        return GameObject::Create("Shake")->AddComponent<CameraShake>();
    }
    // Signed distance from `origin` along the first swing's direction.
    float Along(const Vector3& origin, const Vector3& direction) const {
        // The dot product with a unit vector gives a signed length: positive on the side of the
        // first swing, negative on the opposite side.
        return Vector3::Dot(CameraPosition() - origin, direction);
    }
    // The swing ends checked below are whole multiples of this step, from 8 frames for 0.04 s to
    // 78 for 0.39 s, so a frame falls on each end.
    static constexpr float kDt = 0.005f;
};

TEST_F(CameraShakeTest, SwingsShrinkAndAlternateThenTheCameraReturns) {
    CameraShake* shake = MakeShake();
    Frames(1);
    const Vector3 origin = CameraPosition();
    shake->Shake();
    // The ends of the swings: 0.04, 0.05 ... 0.09 s long.
    const float ends[] = {0.04f, 0.09f, 0.15f, 0.22f, 0.30f, 0.39f};
    float elapsed = 0.0f;
    Vector3 direction;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Rounding is needed because a float quotient such as 0.05 / 0.005 can come out just under
        // 10, and a plain cast would then lose a frame.
        const int frames = int(std::lround((ends[i] - elapsed) / kDt));
        Frames(frames, kDt);
        elapsed += float(frames) * kDt;
        // The direction is taken once, at the end of the first and widest swing, and kept; taken
        // again on each pass it would flip with the camera and hide the change of side.
        if (i == 0) direction = (CameraPosition() - origin).normalized();
        // The size falls by a sixth per swing and the sign alternates: 1, then -5/6, then 4/6,
        // down to -1/6 for i = 5.
        const float expected = (i % 2 == 0 ? 1.0f : -1.0f) * (1.0f - float(i) / 6.0f);
        EXPECT_NEAR(Along(origin, direction), expected, 0.03f);
        EXPECT_GE(direction.x, 0.0f);
        EXPECT_GE(direction.y, 0.0f);
        EXPECT_NEAR(direction.z, 0.0f, 1e-6f);
    }
    // These 24 frames last a little longer than the 0.1 s the way back takes.
    Frames(int(std::lround(0.12f / kDt)), kDt);
    EXPECT_LT((CameraPosition() - origin).magnitude(), 1e-4f) << "back after 0.1 s";
}

TEST_F(CameraShakeTest, ASecondShakeReplacesTheFirstFromWhereTheCameraIs) {
    CameraShake* shake = MakeShake();
    Frames(1);
    shake->Shake();
    // Four frames are 0.02 s, half of the first swing, so the camera is away from its shot when
    // the second shake begins.
    Frames(4, kDt);
    const Vector3 second = CameraPosition();
    ASSERT_GT((second - Vector3(0, 0, -10)).magnitude(), 0.1f);
    shake->Shake();
    // One second outlasts a whole shake of 0.39 s and its 0.1 s return, so the camera is at rest
    // when compared.
    Frames(200, kDt);
    EXPECT_LT((CameraPosition() - second).magnitude(), 1e-4f) << "the second shake's origin";
}

TEST_F(CameraShakeTest, WithoutStepsOnlyTheWayBackRunsAndDisabledNothing) {
    CameraShake* shake = MakeShake();
    shake->steps = 0;
    Frames(1);
    shake->Shake();
    ASSERT_TRUE(shake->sequence);
    EXPECT_NEAR(shake->sequence->duration(), 0.1f, 1e-5f);
    Frames(30, kDt);
    EXPECT_EQ(CameraPosition(), Vector3(0, 0, -10));

    shake->steps = 6;
    shake->set_enabled(false);
    // The old sequence is kept for comparison: a new shake would put a different one in its place.
    const auto before = shake->sequence;
    shake->Shake();
    EXPECT_EQ(shake->sequence, before) << "a disabled shake does nothing";
}

}  // namespace
}  // namespace camera_test

namespace camera_test {
namespace {

// Level 05 shakes the camera when the crank locks and the bridge rises; the
// camera is back at its shot before the goal is tapped.
TEST(CameraShakeLevel, TheCrankLockingShakesTheCamera) {
    testing_support::TempDataFolder data;
    BuildList::Reload();
    PlayerOptions options;
    const std::string script = (Assets::contentRoot() / "input" / "05-crank-bridge.input.json").string();
    ASSERT_FALSE(PlayerOptions::Parse({"--headless", "--no-render", "--scene", "05-crank-bridge", "--input", script,
                                       "--seconds", "5.4", "--data-dir", data.root().string()},
                                      options));
    Player player(options);
    ASSERT_EQ(player.Run(), 0);
    // The scene is still loaded after Run returns, so its objects can be looked up here.
    GameObject* bridge = GameObject::Find("Bridge");
    ASSERT_NE(bridge, nullptr) << "the crank has locked and raised the bridge";
    auto* shake = Camera::main()->GetComponent<game::CameraShake>();
    ASSERT_NE(shake, nullptr);
    ASSERT_TRUE(shake->sequence) << "it shook";
    EXPECT_EQ(shake->sequence->status(), game::TweenStatus::Finished);
    EXPECT_LT((Camera::main()->transform()->position() - Vector3(0, 0, -10)).magnitude(), 1e-4f);
    // The build list is static and was loaded for this test; emptying it keeps its scenes from the
    // tests that follow.
    BuildList::set_scenes({});
}

}  // namespace
}  // namespace camera_test
