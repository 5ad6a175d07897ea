// Everything attached to a game object. Engine modules override the activation
// hooks to keep their own lists (physics bodies, cameras, animators).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
    ENGINE_OBJECT(Component, Object)
public:
    Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    const std::string& name() const override;
    void set_name(std::string value) override;

    // True while the component takes part in the frame: its object is active in
    // the hierarchy and, for behaviours, it is enabled.
    bool IsLive() const { return live_; }

protected:
    // Called when the component starts or stops taking part in the frame, and
    // once when it is destroyed. Engine modules register and unregister here.
    virtual void OnEngineEnable() {}
    virtual void OnEngineDisable() {}
    virtual void OnEngineDestroy() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool live_ = false;
    bool awoken_ = false;
};

}  // namespace engine
