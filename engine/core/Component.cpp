/*
 * Forwards a component's transform, tag and name to the game object that holds it, and registers
 * the component base types with the type system.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

ENGINE_REGISTER(Component) {}
ENGINE_REGISTER(Behaviour) {
    type.Property("enabled", &Behaviour::enabled, &Behaviour::set_enabled)
        .Method("set_enabled", &Behaviour::set_enabled);
}
ENGINE_REGISTER(MonoBehaviour) {}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::tag() const { return gameObject_->tag(); }

bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : Object::name(); }

// An attached component has no name of its own, so renaming it renames its game object.
void Component::set_name(std::string value) {
    if (gameObject_)
        gameObject_->set_name(std::move(value));
    else
        Object::set_name(std::move(value));
}

// Setting the same value again returns early, so the world is told of real changes only. The flag
// is stored before OnEnabledChanged is called.
void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject() && World::exists()) World::current().OnEnabledChanged(this);
}

}  // namespace engine
