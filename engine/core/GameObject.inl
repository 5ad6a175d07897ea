// Template bodies of GameObject that need Transform, Scene and World.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

template <class F>
bool GameObject::VisitHierarchy(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (int i = 0; i < transform_->childCount(); ++i) {
        const GameObject* child = transform_->GetChild(i)->gameObject();
        if (!includeInactive && !child->activeSelf()) continue;
        if (!child->VisitHierarchy(includeInactive, visit)) return false;
    }
    return true;
}

template <class F>
void World::ForEachActiveComponent(F&& f) const {
    for (const auto& scene : scenes_) {
        for (const auto& root : scene->roots_) {
            root->VisitHierarchy(false, [&](const GameObject& g) {
                for (const auto& c : g.components()) f(c.get());
                return true;
            });
        }
    }
}

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    World::current().ForEachActiveComponent([&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    });
    return out;
}

template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    World::current().ForEachActiveComponent([&](Component* c) {
        if (!found) found = dynamic_cast<T*>(c);
    });
    return found;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject_->GetComponentsInParent<T>(includeInactive);
}

}  // namespace engine
