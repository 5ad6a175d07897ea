/*
 * Ties an item registry to a scene object and stores both in scene files. The host binds the
 * registry to itself in Awake; from then on the registry can ask it for the source object, which a
 * hook of the current world finds from the stored key. Bindings inherited from there are
 * redirected by Map, which matches objects of two hosts through equal ids in their reference
 * lists. The serializers at the end write plain members and rebuild the items through Add.
 */
#include "game/framework/ItemRegistryHost.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

namespace game {

std::string ObjectReferenceEntry::ToString() const {
    return std::to_string(id) + ": " + (target ? target->name() : std::string("none"));
}

const ObjectReferenceEntry* ObjectReferenceRegistry::FindById(int id) const {
    for (const ObjectReferenceEntry& entry : entries)
        if (entry.id == id) return &entry;
    return nullptr;
}

const ObjectReferenceEntry* ObjectReferenceRegistry::FindByObject(const Object* object) const {
    // A null object matches the first entry without a target.
    for (const ObjectReferenceEntry& entry : entries)
        if (entry.target.get() == object) return &entry;
    return nullptr;
}

Object* ObjectReferenceRegistry::Map(const Object* object, const GameObject* otherHost) const {
    // If this host lists its lamp under 7 and the other host lists its own lamp under 7, the first
    // lamp leads to the second.
    const ObjectReferenceEntry* here = FindByObject(object);
    const ItemRegistryHost* other = otherHost ? otherHost->GetComponent<ItemRegistryHost>() : nullptr;
    if (!here || !other) return nullptr;
    const ObjectReferenceEntry* there = other->references.FindById(here->id);
    return there ? there->target.get() : nullptr;
}

ItemRegistryHooks& ItemRegistryHost::Hooks() { return World::current().Module<ItemRegistryHooks>(); }

void ItemRegistryHost::Awake() { Bind(); }

void ItemRegistryHost::Start() {
    if (Application::isEditor()) return;
    // With the entries gone, Map finds nothing through this host any more, so bindings that are to
    // be redirected have to be built before this.
    references.entries.clear();
    editorReference = {};
}

// Reading a registry from a file sets no host and keeps inherited items built before, so this has
// to run afterwards.
void ItemRegistryHost::Bind() {
    registry.host = this;
    registry.ClaimItems();
}

namespace {

Object* ObjectOfKey(const std::string& key) {
    const auto& hook = ItemRegistryHost::Hooks().keyToObject;
    return hook && !key.empty() ? hook(key) : nullptr;
}

void StoreKey(Object* object, std::string& key) {
    const auto& hook = ItemRegistryHost::Hooks().objectToKey;
    if (!hook) return;
    std::string made = hook(object);
    // An empty answer from the hook leaves the stored key as it was.
    if (!made.empty()) key = std::move(made);
}

}  // namespace

Object* ItemRegistryHost::SourceObject() const { return ObjectOfKey(sourceKey); }
// Inherited items already built stay as they are; Bind() makes the registry read the new source on
// its next use.
void ItemRegistryHost::SetSourceObject(Object* object) { StoreKey(object, sourceKey); }
Object* ItemRegistryHost::SecondObject() const { return ObjectOfKey(secondKey); }
void ItemRegistryHost::SetSecondObject(Object* object) { StoreKey(object, secondKey); }

void ItemRegistryHost::Notify(Object* object) {
    if (const auto& hook = Hooks().notifyChanged) hook(object);
}

ENGINE_REGISTER(ItemRegistryHost) {
    // The changed delegate is left out, so its listeners are not stored with the scene.
    type.Field("registry", &ItemRegistryHost::registry)
        .Field("references", &ItemRegistryHost::references)
        .Field("sourceKey", &ItemRegistryHost::sourceKey)
        .Field("secondKey", &ItemRegistryHost::secondKey)
        .Field("editorReference", &ItemRegistryHost::editorReference);
}

}  // namespace game

namespace {

using engine::SerializeContext;
using engine::Serializer;
using engine::Value;

Value ItemToValue(const game::RegistryItem& item) {
    return Value::Members{{"id", Value(item.id)},
                          {"name", Value(item.name)},
                          {"parentId", Value(item.parentId)},
                          {"orderKey", Value(item.orderKey)}};
}

void ItemFromValue(const Value& v, game::RegistryItem& item, SerializeContext& c) {
    // An absent member leaves the item's own value, so an item stored without an id keeps the
    // random one from its constructor.
    if (const Value* id = v.Find("id")) Serializer<int>::FromValue(*id, item.id, c);
    if (const Value* name = v.Find("name")) Serializer<std::string>::FromValue(*name, item.name, c);
    if (const Value* parentId = v.Find("parentId")) Serializer<int>::FromValue(*parentId, item.parentId, c);
    if (const Value* orderKey = v.Find("orderKey")) Serializer<float>::FromValue(*orderKey, item.orderKey, c);
}

const Value::Array& ListOf(const Value& v, const char* key) {
    // The function returns a reference, so the empty list for an absent or null member has to
    // outlive the call.
    static const Value::Array none;
    const Value* list = v.Find(key);
    if (!list || list->isNull()) return none;
    if (list->kind() != Value::Kind::Array) throw engine::ValueError(std::string(key) + " is not a list");
    return list->asArray();
}

}  // namespace

Value engine::Serializer<game::ItemRegistry>::ToValue(const game::ItemRegistry& registry, SerializeContext& c) {
    Value::Array bindings;
    // Goes through the registry's own lists rather than AllItems(), so inherited items are not
    // written; they are built again from the source.
    for (const auto& binding : registry.bindings) {
        Value item = ItemToValue(*binding);
        item.Set("target", Serializer<Ref<Object>>::ToValue(binding->target, c));
        item.Set("path", Value(binding->path));
        bindings.push_back(std::move(item));
    }
    Value::Array states;
    for (const auto& state : registry.states) states.push_back(ItemToValue(*state));
    return Value::Members{{"bindings", Value(std::move(bindings))},
                          {"states", Value(std::move(states))},
                          {"localOnlyIds", Serializer<std::vector<int>>::ToValue(registry.localOnlyIds, c)}};
}

void engine::Serializer<game::ItemRegistry>::FromValue(const Value& v, game::ItemRegistry& out, SerializeContext& c) {
    // Checked before anything is cleared, so a value of another kind leaves the registry as it
    // was.
    if (v.kind() != Value::Kind::Members) throw ValueError("an item registry is an object");
    out.bindings.clear();
    out.states.clear();
    for (const Value& item : ListOf(v, "bindings")) {
        auto binding = std::make_shared<game::BindingItem>();
        ItemFromValue(item, *binding, c);
        if (const Value* target = item.Find("target")) Serializer<Ref<Object>>::FromValue(*target, binding->target, c);
        if (const Value* path = item.Find("path")) Serializer<std::string>::FromValue(*path, binding->path, c);
        // Add also makes `out` the owner. A registry copied elsewhere afterwards needs
        // ClaimItems(), or its items keep pointing at `out`.
        out.Add(std::move(binding));
    }
    for (const Value& item : ListOf(v, "states")) {
        auto state = std::make_shared<game::StateItem>();
        ItemFromValue(item, *state, c);
        out.Add(std::move(state));
    }
    std::vector<int> localOnly;
    if (const Value* ids = v.Find("localOnlyIds")) Serializer<std::vector<int>>::FromValue(*ids, localOnly, c);
    // Sorted whatever the file's order, since the binary searches of IsLocalOnly and SetLocalOnly
    // depend on it: 8, 3, 5 becomes 3, 5, 8.
    std::sort(localOnly.begin(), localOnly.end());
    out.localOnlyIds = std::move(localOnly);
}

Value engine::Serializer<game::ObjectReferenceRegistry>::ToValue(const game::ObjectReferenceRegistry& references,
                                                                 SerializeContext& c) {
    Value::Array entries;
    for (const auto& entry : references.entries)
        entries.push_back(
            Value::Members{{"id", Value(entry.id)}, {"target", Serializer<Ref<Object>>::ToValue(entry.target, c)}});
    return Value(std::move(entries));
}

void engine::Serializer<game::ObjectReferenceRegistry>::FromValue(const Value& v, game::ObjectReferenceRegistry& out,
                                                                  SerializeContext& c) {
    if (v.kind() != Value::Kind::Array) throw ValueError("object references are a list");
    out.entries.clear();
    for (const Value& entry : v.asArray()) {
        // An absent id stays 0 and an absent target stays empty.
        game::ObjectReferenceEntry read;
        if (const Value* id = entry.Find("id")) Serializer<int>::FromValue(*id, read.id, c);
        if (const Value* target = entry.Find("target")) Serializer<Ref<Object>>::FromValue(*target, read.target, c);
        out.entries.push_back(std::move(read));
    }
}
