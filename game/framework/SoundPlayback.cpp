#include "game/framework/SoundPlayback.h"

namespace game {

namespace {

// Filled before main by the audio subsystem's provision and never changed
// after: it names code, not the state of any world.
std::unique_ptr<SoundPlayback>& Provided() {
    static std::unique_ptr<SoundPlayback> provided = std::make_unique<SoundPlayback>();
    return provided;
}

}  // namespace

void SoundPlayback::PlayOn(engine::GameObject&, bool) {}

SoundPlayback& SoundPlayback::Get() { return *Provided(); }

void SoundPlayback::Provide(std::unique_ptr<SoundPlayback> playback) { Provided() = std::move(playback); }

}  // namespace game
