// The listener between the character and the camera, on the plane z = 0,
// following a new player when the player changes.
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "game/camera/AudioListenerPositioner.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using game::AudioListenerPositioner;

class AudioListenerPositionerTest : public CameraTest {
protected:
    // Builds a player that can be found by its tag, so a test replaces the player by retagging one
    // object and making another.
    GameObject* MakePlayer(Vector3 position) {
        GameObject* player = GameObject::Create("Player");
        player->set_tag("Player");
        player->transform()->set_position(position);
        return player;
    }
};

TEST_F(AudioListenerPositionerTest, TheListenerSitsBetweenCharacterAndCamera) {
    GameObject* first = MakePlayer({4.0f, 2.0f, 3.0f});
    GameObject* listener = GameObject::Create("Listener");
    listener->AddComponent<AudioListener>();
    auto* positioner = listener->AddComponent<AudioListenerPositioner>();
    Frames(1);
    // Halfway between the character at (4, 2, 3) and the camera at (0, 0, -10) is (2, 1, -3.5);
    // the listener takes x and y from that and keeps z at 0.
    EXPECT_EQ(listener->transform()->position(), Vector3(2.0f, 1.0f, 0.0f));
    // With factor 0 the camera has no pull, and the listener takes the character's own x and y.
    positioner->factor = 0.0f;
    Frames(1);
    EXPECT_EQ(listener->transform()->position(), Vector3(4.0f, 2.0f, 0.0f));

    // The old player gives up its tag first, so that the tag leads to the new one when the event
    // is raised.
    first->set_tag("Untagged");
    MakePlayer({-2.0f, 0.0f, 0.0f});
    controller->InvokeOnPlayerChanged();
    Frames(1);
    EXPECT_EQ(listener->transform()->position(), Vector3(-2.0f, 0.0f, 0.0f)) << "the new player";
}

}  // namespace
}  // namespace camera_test
