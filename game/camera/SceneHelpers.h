// Small scene helpers around the camera's view: particle systems that each
// start differently, and a child that hands its drags to its parents.
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/input/EventInterfaces.h"
#include "game/framework/Common.h"

namespace game {

// Gives every particle system of the object (and, with includeChildren, of
// its children) a random seed at start, stopping the ones that play on awake
// while the seed is set and playing them again.
class RandomParticleSeed : public MonoBehaviour {
    ENGINE_OBJECT(RandomParticleSeed, MonoBehaviour)
public:
    bool includeChildren = true;

    void Start() override;
};

// Passes the drags it receives on to the parent's hierarchy, so that a child
// collider drags what it belongs to.
class DragEventForwarder : public MonoBehaviour,
                           public engine::IBeginDragHandler,
                           public engine::IDragHandler,
                           public engine::IEndDragHandler {
    ENGINE_OBJECT(DragEventForwarder, MonoBehaviour)
public:
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
};

}  // namespace game
