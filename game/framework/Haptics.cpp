#include "game/framework/Haptics.h"

namespace game {

namespace {

// Filled before main by the app's provision and never changed after: it
// names code, not the state of any world.
std::unique_ptr<Haptics>& Provided() {
    static std::unique_ptr<Haptics> provided = std::make_unique<Haptics>();
    return provided;
}

}  // namespace

void Haptics::Pulse(HapticType) {}

void Haptics::PulseIfManaged(HapticType) {}

Haptics& Haptics::Get() { return *Provided(); }

void Haptics::Provide(std::unique_ptr<Haptics> haptics) { Provided() = std::move(haptics); }

}  // namespace game
