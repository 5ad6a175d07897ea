// Switches its object's tag to an alternative while one chosen event has
// fired and back when another fires, so that tag-based searches (the tap
// targets, the player) see the object differently for a while.
#pragma once

#include <string>

#include "game/framework/Common.h"
#include "game/framework/EventSubscription.h"

namespace game {

class TagSwitcher : public MonoBehaviour {
    ENGINE_OBJECT(TagSwitcher, MonoBehaviour)
public:
    std::string alternativeTag;
    EventSubscription<> switchSubscription;
    EventSubscription<> restoreSubscription;
    // The tag the object had at start.
    std::string originalTag;

    void SwitchTag();
    void RestoreTag();

    void Start() override;
};

}  // namespace game
