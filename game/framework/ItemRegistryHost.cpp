#include "game/framework/ItemRegistryHost.h"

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
    for (const ObjectReferenceEntry& entry : entries)
        if (entry.target.get() == object) return &entry;
    return nullptr;
}

Object* ObjectReferenceRegistry::Map(const Object* object, const GameObject* otherHost) const {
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
    references.entries.clear();
    editorReference = {};
}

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
    if (!made.empty()) key = std::move(made);
}

}  // namespace

Object* ItemRegistryHost::SourceObject() const { return ObjectOfKey(sourceKey); }
void ItemRegistryHost::SetSourceObject(Object* object) { StoreKey(object, sourceKey); }
Object* ItemRegistryHost::SecondObject() const { return ObjectOfKey(secondKey); }
void ItemRegistryHost::SetSecondObject(Object* object) { StoreKey(object, secondKey); }

void ItemRegistryHost::Notify(Object* object) {
    if (const auto& hook = Hooks().notifyChanged) hook(object);
}

ENGINE_REGISTER(ItemRegistryHost) {
    type.Field("sourceKey", &ItemRegistryHost::sourceKey)
        .Tooltip("The persistent key of the object whose registry this one inherits")
        .Field("secondKey", &ItemRegistryHost::secondKey)
        .Tooltip("A second persistent object key")
        .Field("editorReference", &ItemRegistryHost::editorReference)
        .Tooltip("Kept for the editor; dropped in the player");
}

}  // namespace game
