#include "game/app/LevelAnalytics.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"

namespace game {

void LevelAnalytics::CountInteraction(const Component* component) {
    if (!IsAlive(component)) throw NullReferenceError("CountInteraction needs a component");
    GameObject* go = component->gameObject();
    auto& entry = interactionCounts[go->GetInstanceID()];
    entry.object = go;
    ++entry.count;
}

int LevelAnalytics::InteractionsWith(const GameObject* object) const {
    if (!object) return 0;
    auto it = interactionCounts.find(object->GetInstanceID());
    return it == interactionCounts.end() ? 0 : it->second.count;
}

ENGINE_REGISTER(LevelAnalytics) {}

}  // namespace game
