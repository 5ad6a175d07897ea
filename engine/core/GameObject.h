// A scene object: a name, tag, layer and active flag, a Transform and the
// components attached to it. The scene owns root objects; a transform owns
// its children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;
class Value;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class GameObject final : public Object {
    ENGINE_OBJECT(GameObject, Object)
public:
    // Creates a root object in the active scene.
    static GameObject* Create(std::string name = "New Game Object");
    // Creates an object in `scene`, or under `parent` (in the parent's scene).
    static GameObject* CreateIn(Scene& scene, std::string name, Transform* parent = nullptr);
    template <class... Components>
    static GameObject* CreateWith(std::string name) {
        GameObject* go = Create(std::move(name));
        (go->AddComponent<Components>(), ...);
        return go;
    }

    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    const std::string& tag() const { return tag_; }
    void set_tag(std::string value) { tag_ = std::move(value); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    int layer() const { return layer_; }
    void set_layer(int value);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Adds the component and, recursively, the components its type requires
    // that are not present yet. Awake and OnEnable run at once on an active object.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    Component* GetComponent(const TypeInfo& type) const;
    std::vector<Component*> GetComponents(const TypeInfo& type) const;

    // Searches this object first, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // Searches this object first, then its ancestors; inactive objects are
    // skipped unless asked for.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (includeInactive || g->activeInHierarchy())
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* g = this; g; g = g->parentObject())
            if (includeInactive || g->activeInHierarchy())
                for (T* t : g->GetComponents<T>()) out.push_back(t);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds an active object by name, or by a path of names separated by '/'.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Calls the named registered method on every behaviour of this object (a
    // one-parameter method takes `argument`, else a method without one is
    // called). With RequireReceiver, no receiver is an error.
    void SendMessage(std::string_view method, const Value& argument,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(std::string_view method, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same, for this object and its active descendants.
    void BroadcastMessage(std::string_view method, const Value& argument,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same, for this object and its ancestors.
    void SendMessageUpwards(std::string_view method, const Value& argument,
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // "Root/Child/Grandchild".
    std::string HierarchyPath() const;

    GameObject* parentObject() const;

    // Visits this object and its descendants, depth first, while `visit`
    // returns true; inactive subtrees are skipped unless asked for.
    template <class F>
    bool VisitHierarchy(bool includeInactive, F&& visit) const;

private:
    friend class World;
    friend class Transform;
    friend class Scene;
    explicit GameObject(std::string name);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<Component>> components_;
};

// Every live component of type T on an active object, in hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType();
template <class T>
T* FindObjectOfType();

}  // namespace engine

#include "engine/core/GameObject.inl"
