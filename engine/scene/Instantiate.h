// Cloning objects through the registry: the hierarchy, every component and its
// serialised fields, with references inside the copy remapped to the copy.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"

namespace engine {

// Clones a game object (and its children) into the active scene, or under
// `parent`. Awake and OnEnable of the copy run before it returns.
GameObject* InstantiateObject(const GameObject* original, Transform* parent = nullptr);
GameObject* InstantiateObject(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                              Transform* parent = nullptr);

// Clones the component's game object and returns the copy's component.
Component* InstantiateComponent(const Component* original, Transform* parent, const Vector3* position,
                                const Quaternion* rotation);

template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return InstantiateObject(original, parent);
    } else {
        static_assert(std::is_base_of_v<Component, T>, "only game objects and components are instantiated");
        return static_cast<T*>(InstantiateComponent(original, parent, nullptr, nullptr));
    }
}

template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return InstantiateObject(original, position, rotation, parent);
    } else {
        static_assert(std::is_base_of_v<Component, T>, "only game objects and components are instantiated");
        return static_cast<T*>(InstantiateComponent(original, parent, &position, &rotation));
    }
}

}  // namespace engine
