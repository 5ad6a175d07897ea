// Two colliders on children of fixed names, which animations and events
// switch through its properties; enabling the toggle switches both back on.
#pragma once

#include <utility>

#include "engine/physics/Collider.h"
#include "game/framework/Common.h"

namespace game {

class ChildColliderToggle : public MonoBehaviour {
    ENGINE_OBJECT(ChildColliderToggle, MonoBehaviour)
public:
    static constexpr const char* kFirstChild = "First Collider";
    static constexpr const char* kSecondChild = "Second Collider";

    // Null when the child or its collider is missing.
    Ref<Collider> firstCollider() const { return first_; }
    void set_firstCollider(Ref<Collider> value) { first_ = std::move(value); }
    Ref<Collider> secondCollider() const { return second_; }
    void set_secondCollider(Ref<Collider> value) { second_ = std::move(value); }

    void Start() override;
    void OnEnable() override;

private:
    Ref<Collider> first_;
    Ref<Collider> second_;
};

}  // namespace game
