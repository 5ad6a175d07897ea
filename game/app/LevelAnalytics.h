// The level's figures for analytics; for now, how often the player grabbed
// each hill.
#pragma once

#include <unordered_map>

#include "game/framework/Singleton.h"

namespace game {

class LevelAnalytics : public Singleton<LevelAnalytics> {
    ENGINE_OBJECT(LevelAnalytics, Singleton<LevelAnalytics>)
public:
    struct InteractionCount {
        Ref<GameObject> object;
        int count = 0;
    };

    // Grabs per game object, keyed by instance id: ids are never reused, so
    // a destroyed object's entry never counts for another.
    std::unordered_map<int, InteractionCount> interactionCounts;

    // One more interaction with the component's game object; a null component
    // throws NullReferenceError.
    void CountInteraction(const Component* component);
    int InteractionsWith(const GameObject* object) const;
};

}  // namespace game
