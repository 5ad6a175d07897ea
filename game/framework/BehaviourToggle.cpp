/*
 * Start looks up the parent's Tappable once and keeps it, so calls to Enable or Disable before
 * Start do nothing, and a later change of parent is not followed.
 */
#include "game/framework/BehaviourToggle.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/Tappable.h"

namespace game {

void BehaviourToggle::Start() {
    Transform* parent = transform()->parent();
    behaviour_ = Ref<Tappable>(parent ? parent->GetComponent<Tappable>() : nullptr);
    // Must follow the lookup, or it would switch nothing.
    Disable();
}

void BehaviourToggle::Enable() {
    if (behaviour_) behaviour_->set_enabled(true);
}

void BehaviourToggle::Disable() {
    if (behaviour_) behaviour_->set_enabled(false);
}

Tappable* BehaviourToggle::behaviour() const { return behaviour_.get(); }

ENGINE_REGISTER(BehaviourToggle) {
    type.Method("Enable", &BehaviourToggle::Enable).Method("Disable", &BehaviourToggle::Disable);
}

}  // namespace game
