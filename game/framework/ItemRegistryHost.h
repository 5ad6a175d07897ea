// The scene object that keeps an item registry, and the stable ids it gives
// scene objects, so that a registry inheriting another host's items can find
// the same objects in its own scene. Objects turn into persistent keys and
// back through hooks the editor provides; without them no source resolves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Serializer.h"
#include "game/framework/Common.h"
#include "game/framework/ItemRegistry.h"

namespace game {

struct ObjectReferenceEntry {
    int id = 0;
    Ref<Object> target;

    // "<id>: <target's name>".
    std::string ToString() const;
};

class ObjectReferenceRegistry {
public:
    std::vector<ObjectReferenceEntry> entries;

    const ObjectReferenceEntry* FindById(int id) const;
    const ObjectReferenceEntry* FindByObject(const Object* object) const;
    // The object that the other host knows under the id this one gives
    // `object`; null when either side lacks an entry.
    Object* Map(const Object* object, const GameObject* otherHost) const;
};

// The editor's hooks, per world.
struct ItemRegistryHooks {
    std::function<void(Object*)> notifyChanged;
    std::function<std::string(Object*)> objectToKey;
    std::function<Object*(const std::string&)> keyToObject;
};

class ItemRegistryHost : public MonoBehaviour {
    ENGINE_OBJECT(ItemRegistryHost, MonoBehaviour)
public:
    ItemRegistry registry;
    ObjectReferenceRegistry references;
    Ref<Object> editorReference;
    // The persistent key of the object whose host this registry inherits from.
    std::string sourceKey;
    std::string secondKey;
    engine::Delegate<> changed;

    static ItemRegistryHooks& Hooks();

    void Awake() override;
    // Outside the editor the host lets go of its references.
    void Start() override;
    // Makes this host the registry's host and drops its inherited items.
    void Bind();

    Object* SourceObject() const;
    void SetSourceObject(Object* object);
    Object* SecondObject() const;
    void SetSecondObject(Object* object);
    // Tells the editor that `object`'s data changed.
    static void Notify(Object* object);
    void RaiseChanged() { changed.Invoke(); }
};

}  // namespace game

// Scene files keep a registry as {"bindings": [...], "states": [...],
// "localOnlyIds": [...]}, each item with its id, name, parentId and orderKey
// (a binding also its target and path); references as a list of
// {"id", "target"}.
template <>
struct engine::Serializer<game::ItemRegistry> {
    static std::string Name() { return "ItemRegistry"; }
    static Value ToValue(const game::ItemRegistry& registry, SerializeContext& c);
    static void FromValue(const Value& v, game::ItemRegistry& out, SerializeContext& c);
};

template <>
struct engine::Serializer<game::ObjectReferenceRegistry> {
    static std::string Name() { return "ObjectReferenceRegistry"; }
    static Value ToValue(const game::ObjectReferenceRegistry& references, SerializeContext& c);
    static void FromValue(const Value& v, game::ObjectReferenceRegistry& out, SerializeContext& c);
};
