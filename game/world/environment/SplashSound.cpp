#include "game/world/environment/SplashSound.h"

#include <utility>

namespace game {

namespace {

// Filled before main by the audio subsystem's provision and never changed
// after: it names code, not the state of any world.
std::unique_ptr<SplashSound>& Provided() {
    static std::unique_ptr<SplashSound> provided = std::make_unique<SplashSound>();
    return provided;
}

}  // namespace

void SplashSound::Play(engine::GameObject&) {}
void SplashSound::Stop(engine::GameObject&) {}

SplashSound& SplashSound::Get() { return *Provided(); }

std::unique_ptr<SplashSound> SplashSound::Provide(std::unique_ptr<SplashSound> sound) {
    return std::exchange(Provided(), std::move(sound));
}

}  // namespace game
