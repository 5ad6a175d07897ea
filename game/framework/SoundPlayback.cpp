#include "game/framework/SoundPlayback.h"

#include <utility>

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

std::unique_ptr<SoundPlayback> SoundPlayback::Provide(std::unique_ptr<SoundPlayback> playback) {
    return std::exchange(Provided(), std::move(playback));
}

}  // namespace game
