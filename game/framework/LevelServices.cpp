#include "game/framework/LevelServices.h"

namespace game {

namespace {

// Filled before main by the app's provision and never changed after: it
// names code, not the state of any world.
std::unique_ptr<LevelServices>& Provided() {
    static std::unique_ptr<LevelServices> provided = std::make_unique<LevelServices>();
    return provided;
}

}  // namespace

void LevelServices::ApplySavedSettings() {}

void LevelServices::RecordLevelFinished() {}

LevelServices& LevelServices::Get() { return *Provided(); }

void LevelServices::Provide(std::unique_ptr<LevelServices> services) { Provided() = std::move(services); }

}  // namespace game
