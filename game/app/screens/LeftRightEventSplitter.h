// Passes a component on to one of two events by which side of this object it
// stands on: onLeft when its x is less than this object's, onRight otherwise.
#pragma once

#include "engine/core/Event.h"
#include "game/framework/Common.h"

namespace game {

class LeftRightEventSplitter : public MonoBehaviour {
    ENGINE_OBJECT(LeftRightEventSplitter, MonoBehaviour)
public:
    Event<Ref<Component>> onLeft;
    Event<Ref<Component>> onRight;

    void Split(Ref<Component> component);
};

}  // namespace game
