// The water's splashes sound through the parameter player they carry.
#include <memory>

#include "game/audio/AudioParameterPlayer.h"
#include "game/world/environment/SplashSound.h"

namespace game {

namespace {

// Keeps no state: the player is looked up on each call, and a splash without one stays silent.
class ParameterPlayerSplashSound final : public SplashSound {
public:
    void Play(GameObject& splash) override {
        if (auto* player = splash.GetComponentInChildren<AudioParameterPlayer>()) player->Play();
    }
    void Stop(GameObject& splash) override {
        if (auto* player = splash.GetComponentInChildren<AudioParameterPlayer>()) player->Stop();
    }
};

// Initializing this constant registers the implementation during static initialization; the comma
// expression only supplies a value to store.
[[maybe_unused]] const bool provided = (SplashSound::Provide(std::make_unique<ParameterPlayerSplashSound>()), true);

}  // namespace

}  // namespace game
