// Places the audio listener between the player's character and the game
// camera, on the plane z = 0, so that sounds pan and fade as the player
// hears the scene around the character.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "game/framework/Common.h"

namespace game {

class AudioListenerPositioner : public MonoBehaviour {
    ENGINE_OBJECT(AudioListenerPositioner, MonoBehaviour)
public:
    // The listener's depth; nothing moves it off the plane of the paths.
    static constexpr float listenerDepth = 0.0f;

    // 0: at the character, 1: at the camera.
    float factor = 0.5f;
    Ref<Transform> character;

    void Start() override;
    void LateUpdate() override;
    // The character again from the player tag.
    void RefreshCharacter();
};

}  // namespace game
