/*
 * Holds two independent components: one reseeds particle systems once at start, the other sends
 * the drag events it receives to the handlers above its object.
 */
#include "game/camera/SceneHelpers.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/math/Random.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

// The top of the seed range is left out, as the random range does.
constexpr int kSeedLimit = 2147483647;

// The search begins at the parent, since beginning at the own object would find this forwarder
// again and recurse. Without a parent the event is dropped.
template <class Handler>
void ForwardToParent(const Transform* own, engine::PointerEventData& eventData,
                     engine::ExecuteEvents::EventFunction<Handler, engine::PointerEventData> handler) {
    if (Transform* parent = own->parent())
        engine::ExecuteEvents::ExecuteHierarchy(parent->gameObject(), eventData, handler);
}

}  // namespace

void RandomParticleSeed::Start() {
    std::vector<engine::ParticleSystem*> systems;
    if (includeChildren) {
        systems = GetComponentsInChildren<engine::ParticleSystem>();
    } else if (auto* own = GetComponent<engine::ParticleSystem>()) {
        systems.push_back(own);
    }
    for (engine::ParticleSystem* system : systems) {
        const bool playsOnAwake = system->main.playOnAwake;
        // A playing system does not accept a new seed, so it is stopped and emptied first. The
        // false limits the call to this system; with includeChildren the children have their own
        // turn in the loop.
        if (playsOnAwake) system->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        // The values run from 0 to 2147483646, so the cast never meets a negative number.
        system->randomSeed = uint32_t(engine::Random::Range(0, kSeedLimit));
        if (playsOnAwake) system->Play(false);
    }
}

void DragEventForwarder::OnBeginDrag(engine::PointerEventData& eventData) {
    ForwardToParent(transform(), eventData, engine::ExecuteEvents::beginDragHandler);
}

void DragEventForwarder::OnDrag(engine::PointerEventData& eventData) {
    ForwardToParent(transform(), eventData, engine::ExecuteEvents::dragHandler);
}

void DragEventForwarder::OnEndDrag(engine::PointerEventData& eventData) {
    ForwardToParent(transform(), eventData, engine::ExecuteEvents::endDragHandler);
}

ENGINE_REGISTER(RandomParticleSeed) { type.Field("includeChildren", &RandomParticleSeed::includeChildren); }

ENGINE_REGISTER(DragEventForwarder) {}

}  // namespace game
