/*
 * Places the listener between the player and the camera each frame, at a fixed depth. The player's
 * transform is cached and looked up again when the controller reports a change.
 */
#include "game/camera/AudioListenerPositioner.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "game/camera/GameCamera.h"
#include "game/framework/GameController.h"
#include "game/walkers/PlayerWalker.h"

namespace game {

void AudioListenerPositioner::Start() {
    if (GameController* controller = GameController::Instance()) {
        const Action<> refresh(this, &AudioListenerPositioner::RefreshCharacter);
        // Removing first keeps the handler registered once even if Start runs again.
        controller->onPlayerChanged.RemoveListener(refresh);
        controller->onPlayerChanged.AddListener(refresh);
    }
    // Covers a player that already exists before the first change event.
    RefreshCharacter();
}

void AudioListenerPositioner::RefreshCharacter() {
    GameObject* player = GameObject::FindWithTag(kPlayerTag);
    character = engine::Ref(player ? player->transform() : nullptr);
}

// Runs after the frame's Update calls, so it sees positions set there. Without a player or camera
// the listener stays put.
void AudioListenerPositioner::LateUpdate() {
    const Camera* camera = GameCamera::GetCamera();
    if (!character || !camera) return;
    // With factor 0.25, a character at x 0 and a camera at x 8 give 2; the blended z is discarded.
    const Vector3 p = Vector3::Lerp(character->position(), camera->transform()->position(), factor);
    transform()->set_position(Vector3(p.x, p.y, listenerDepth));
}

ENGINE_REGISTER(AudioListenerPositioner) {
    type.Require<engine::AudioListener>()
        .Field("factor", &AudioListenerPositioner::factor)
        .Range(0, 1)
        .Tooltip("Calculate listener position between charater (0) and camera position (1)")
        .Field("character", &AudioListenerPositioner::character)
        .RuntimeState()
        .Method("RefreshCharacter", &AudioListenerPositioner::RefreshCharacter);
}

}  // namespace game
