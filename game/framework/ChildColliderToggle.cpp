/*
 * Start looks up both colliders once and stores them through the same setters that the registered
 * properties use; OnEnable then acts on whatever is stored.
 */
#include "game/framework/ChildColliderToggle.h"

#include "engine/core/TypeBuilder.h"

namespace game {

namespace {

Collider* ColliderOfChild(const Transform& parent, const char* name) {
    Transform* child = parent.Find(name);
    return child ? child->GetComponent<Collider>() : nullptr;
}

}  // namespace

void ChildColliderToggle::Start() {
    // A missing child or collider stores null, which also replaces a collider set through the
    // property before Start.
    set_firstCollider(Ref<Collider>(ColliderOfChild(*transform(), kFirstChild)));
    set_secondCollider(Ref<Collider>(ColliderOfChild(*transform(), kSecondChild)));
}

// The first enable comes before Start has found the colliders: it switches nothing.
void ChildColliderToggle::OnEnable() {
    if (first_) first_->set_enabled(true);
    if (second_) second_->set_enabled(true);
}

ENGINE_REGISTER(ChildColliderToggle) {
    type.Property("firstCollider", &ChildColliderToggle::firstCollider, &ChildColliderToggle::set_firstCollider)
        .Property("secondCollider", &ChildColliderToggle::secondCollider, &ChildColliderToggle::set_secondCollider);
}

}  // namespace game
