#include "engine/input/BaseRaycaster.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER(BaseRaycaster) {}

namespace {

// Live ray casters with the world they went live in, so that a world made
// while another exists (in a test) sees only its own.
struct Entry {
    uint64_t world;
    BaseRaycaster* raycaster;
};

std::vector<Entry>& Live() {
    static std::vector<Entry> raycasters;
    return raycasters;
}

void Forget(BaseRaycaster* r) {
    std::erase_if(Live(), [r](const Entry& e) { return e.raycaster == r; });
}

}  // namespace

void BaseRaycaster::GetAll(std::vector<BaseRaycaster*>& out) {
    out.clear();
    if (!World::exists()) return;
    uint64_t world = World::current().serial();
    for (const Entry& e : Live())
        if (e.world == world) out.push_back(e.raycaster);
}

void BaseRaycaster::OnEngineEnable() {
    Forget(this);
    Live().push_back({World::current().serial(), this});
}

void BaseRaycaster::OnEngineDisable() { Forget(this); }

void BaseRaycaster::OnEngineDestroy() { Forget(this); }

}  // namespace engine
