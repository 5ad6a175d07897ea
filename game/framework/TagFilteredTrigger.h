// A trigger volume that reports objects of one tag entering and leaving. It
// keeps the last tagged collider that entered as `current`; a character that
// switches its collider off while inside counts as having left.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/framework/Common.h"
#include "game/framework/TypedEvents.h"

namespace game {

class TagFilteredTrigger : public MonoBehaviour {
    ENGINE_OBJECT(TagFilteredTrigger, MonoBehaviour)
public:
    // Only objects with this tag count; empty counts every object. Saved as
    // "tag"; named apart from the object's own tag.
    std::string filterTag;
    Ref<Collider> current;
    // The character component of current's object, whose collider-off event
    // this trigger listens to.
    Ref<Component> currentController;
    ColliderEvent onEnter;
    ColliderEvent onExit;

    bool PassesTag(const Collider* other) const;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnDisable() override;
    // Treats current as having left.
    void Leave();

private:
    void DetachController();

    // The tagged colliders that entered and have not left: each raises one
    // exit, whether the physics or the collider-off event reports it first.
    std::vector<Ref<Collider>> inside_;
};

}  // namespace game
