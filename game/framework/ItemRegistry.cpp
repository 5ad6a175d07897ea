/*
 * Keeps a registry's own bindings and states together with copies of the items of another host's
 * registry. AllItems, on which the sorted and id lookups rest, goes through Inherited(), which
 * builds those copies on first use. Items refer to each other by id, not by pointer, and reach
 * their registry through owner, which Add, BuildInherited and ClaimItems set. Binding items
 * resolve their path lazily, and state items look up their value in a module of the current world.
 */
#include "game/framework/ItemRegistry.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/core/math/Random.h"
#include "game/framework/GameUtil.h"
#include "game/framework/ItemRegistryHost.h"

namespace game {

RegistryItem::RegistryItem() : id(Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())) {}

RegistryItem* RegistryItem::Parent() const {
    if (!owner) return nullptr;
    for (RegistryItem* item : owner->AllItems())
        if (item->id == parentId) return item;
    return nullptr;
}

std::vector<RegistryItem*> RegistryItem::Children() const {
    std::vector<RegistryItem*> out;
    if (!owner) return out;
    for (RegistryItem* item : owner->SortedItems())
        if (item->parentId == id) out.push_back(item);
    return out;
}

std::vector<RegistryItem*> RegistryItem::Siblings() const {
    std::vector<RegistryItem*> out;
    if (!owner) return out;
    // Parents are compared as found items, so an item whose parentId matches nothing counts as a
    // sibling of the items without a parent.
    const RegistryItem* parent = Parent();
    for (RegistryItem* item : owner->SortedItems())
        if (item->Parent() == parent) out.push_back(item);
    return out;
}

int RegistryItem::IndexInSiblings() const {
    const std::vector<RegistryItem*> siblings = Siblings();
    auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? -1 : int(found - siblings.begin());
}

float RegistryItem::OrderKeyNextTo(bool after) const {
    const std::vector<RegistryItem*> siblings = Siblings();
    const int neighbour = IndexInSiblings() + (after ? 1 : -1);
    // Halfway to the neighbour: keys 1 and 2 give 1.5. At either end of the siblings, or without
    // an owner, the key is one step beyond, so 2 gives 3 or 1. The own index is tested too, since
    // -1 plus 1 would otherwise pick sibling 0.
    if (IndexInSiblings() >= 0 && neighbour >= 0 && neighbour < int(siblings.size()))
        return (orderKey + siblings[size_t(neighbour)]->orderKey) / 2;
    return orderKey + (after ? 1.0f : -1.0f);
}

bool RegistryItem::IsInherited() const {
    if (!owner) return false;
    for (const auto& item : owner->Inherited())
        if (item->id == id) return true;
    return false;
}

bool RegistryItem::IsLocalOnly() const {
    // The binary search relies on localOnlyIds being ascending.
    return owner && std::binary_search(owner->localOnlyIds.begin(), owner->localOnlyIds.end(), id);
}

void RegistryItem::CopyBaseTo(RegistryItem& copy) const {
    copy.id = id;
    copy.name = name;
    copy.parentId = parentId;
    copy.orderKey = orderKey;
}

MemberPathResolver& BindingItem::Resolver() {
    // The outcome of the first parse is kept, good or bad, so a change of target or path goes
    // unnoticed until Reset().
    if (resolver_) return *resolver_;
    resolver_.emplace(target.get(), path);
    if (resolver_->valid()) {
        // One read and write-back proves the whole path, setters included.
        try {
            resolver_->SetValue(resolver_->GetValue());
        } catch (const std::exception& e) {
            // A path that throws is logged once and then replaced by a default-constructed
            // resolver, so it is not tried again on each use.
            Debug::LogException(std::runtime_error("member path \"" + path + "\": " + e.what()), target.get());
            resolver_.emplace();
        }
    }
    return *resolver_;
}

bool BindingItem::IsValid() { return Resolver().valid(); }

namespace {

std::string Unresolved(const BindingItem& item) {
    return "The binding to " + GameUtil::DescribeObject(item.target.get()) + " cannot reach \"" + item.path + "\"";
}

}  // namespace

Value BindingItem::GetValue() {
    if (!Resolver().valid()) {
        Debug::LogWarning(Unresolved(*this));
        return {};
    }
    return Resolver().GetValue();
}

void BindingItem::SetValue(const Value& value) {
    if (!Resolver().valid()) {
        Debug::LogWarning(Unresolved(*this) + ", so the value is not set");
        return;
    }
    Resolver().SetValue(value);
}

std::shared_ptr<RegistryItem> BindingItem::Clone() const {
    // The resolver is not copied, so the copy parses the path itself and can be given another
    // target first, as BuildInherited does.
    auto copy = std::make_shared<BindingItem>();
    CopyBaseTo(*copy);
    copy->target = target;
    copy->path = path;
    return copy;
}

// The pointer leads into the vector and holds only until an entry is added.
bool* StateItemStates::Find(int id) {
    for (auto& [key, value] : states)
        if (key == id) return &value;
    return nullptr;
}

bool StateItem::IsOn() {
    if (!cachedRead_) {
        if (const bool* stored = World::current().Module<StateItemStates>().Find(id)) cached_ = *stored;
        cachedRead_ = true;
    }
    return cached_;
}

void StateItem::SetOn(bool value) {
    // Comparing with IsOn() first means that switching on a new item whose id has no entry writes
    // nothing.
    if (value == IsOn()) return;
    StateItemStates& world = World::current().Module<StateItemStates>();
    bool* stored = world.Find(id);
    if (!stored) {
        // The address is taken after the insertion, as growth may move the entries. The value
        // added here is overwritten below.
        world.states.emplace_back(id, true);
        stored = &world.states.back().second;
    }
    *stored = value;
    cached_ = value;
}

std::shared_ptr<RegistryItem> StateItem::Clone() const {
    auto copy = std::make_shared<StateItem>();
    CopyBaseTo(*copy);
    return copy;
}

std::vector<RegistryItem*> ItemRegistry::AllItems() {
    std::vector<RegistryItem*> out;
    // Inherited() comes first because building it can erase from bindings and states, which must
    // not happen while they are walked.
    for (const auto& item : Inherited()) out.push_back(item.get());
    for (const auto& item : bindings) out.push_back(item.get());
    for (const auto& item : states) out.push_back(item.get());
    return out;
}

std::vector<RegistryItem*> ItemRegistry::SortedItems() {
    std::vector<RegistryItem*> out = AllItems();
    std::stable_sort(out.begin(), out.end(),
                     [](const RegistryItem* a, const RegistryItem* b) { return a->orderKey < b->orderKey; });
    return out;
}

const std::vector<std::shared_ptr<RegistryItem>>& ItemRegistry::Inherited() {
    if (!inherited_) BuildInherited();
    return *inherited_;
}

void ItemRegistry::BuildInherited() {
    // Engaged before the source is asked: if hosts inherit from each other in a circle, the nested
    // call finds an empty list instead of building again without end.
    inherited_.emplace();
    Object* source = host ? host->SourceObject() : nullptr;
    if (!source) return;
    auto* sourceObject = dynamic_cast<GameObject*>(source);
    if (auto* component = dynamic_cast<Component*>(source)) sourceObject = component->gameObject();
    ItemRegistryHost* sourceHost = sourceObject ? sourceObject->GetComponent<ItemRegistryHost>() : nullptr;
    if (!sourceHost || sourceHost == host) {
        Debug::Log("The item registry's source " + GameUtil::DescribeObject(source) + " has no other registry host",
                   host);
        return;
    }
    ItemRegistry& from = sourceHost->registry;
    for (RegistryItem* item : from.AllItems()) {
        // The mark is looked up in the source's registry, as the item's owner is still the source.
        if (item->IsLocalOnly()) continue;
        std::shared_ptr<RegistryItem> copy = item->Clone();
        copy->owner = this;
        inherited_->push_back(std::move(copy));
    }
    auto inheritedId = [&](int id) {
        return std::any_of(inherited_->begin(), inherited_->end(), [id](const auto& i) { return i->id == id; });
    };
    // The inherited copy wins over an own item with the same id. With inherited ids 4 and 9, own
    // bindings 4 and 5 shrink to 5.
    std::erase_if(bindings, [&](const auto& item) { return inheritedId(item->id); });
    std::erase_if(states, [&](const auto& item) { return inheritedId(item->id); });
    // An inherited id is the source's to mark.
    std::erase_if(localOnlyIds, inheritedId);
    for (const auto& item : *inherited_) {
        auto* binding = dynamic_cast<BindingItem*>(item.get());
        if (!binding || !binding->target) continue;
        // A copied binding still points at the source's object. Map goes from that object to its
        // id on the source host, and from the id to the object this host lists under it. With no
        // counterpart the binding stays in the list with a null target.
        Object* mapped = sourceHost->references.Map(binding->target.get(), host->gameObject());
        if (!mapped)
            Debug::Log("The inherited binding \"" + binding->path + "\" has no counterpart of " +
                           GameUtil::DescribeObject(binding->target.get()) + " in this scene",
                       host);
        binding->target = Ref<Object>(mapped);
        binding->Reset();
    }
}

void ItemRegistry::Add(std::shared_ptr<RegistryItem> item) {
    if (auto binding = std::dynamic_pointer_cast<BindingItem>(item)) {
        binding->owner = this;
        // Duplicates are recognised by pointer only; two items with the same id can both be added.
        if (std::find(bindings.begin(), bindings.end(), binding) == bindings.end()) bindings.push_back(binding);
    } else if (auto state = std::dynamic_pointer_cast<StateItem>(item)) {
        state->owner = this;
        if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
    } else {
        // A null item ends here too, since both casts give null.
        throw std::invalid_argument("an item registry holds binding and state items only");
    }
}

void ItemRegistry::RemoveById(int id) {
    std::erase_if(bindings, [id](const auto& item) { return item->id == id; });
    std::erase_if(states, [id](const auto& item) { return item->id == id; });
}

RegistryItem* ItemRegistry::FindById(int id) {
    for (RegistryItem* item : AllItems())
        if (item->id == id) return item;
    return nullptr;
}

// Own bindings only: inherited ones are neither searched nor built here, unlike in FindById and
// FindFirstByName.
BindingItem* ItemRegistry::FindBindingByName(const std::string& wanted) {
    for (const auto& item : bindings)
        if (item->name == wanted) return item.get();
    return nullptr;
}

BindingItem* ItemRegistry::FindBindingById(int id) {
    for (const auto& item : bindings)
        if (item->id == id) return item.get();
    return nullptr;
}

RegistryItem* ItemRegistry::FindFirstByName(const std::string& wanted) {
    for (RegistryItem* item : SortedItems())
        if (item->name == wanted) return item;
    return nullptr;
}

bool ItemRegistry::IsIdFree(int id) { return FindById(id) == nullptr; }

void ItemRegistry::SetLocalOnly(const RegistryItem& item, bool localOnly) {
    // One search gives both the test for presence and the place that keeps the list ascending: 5
    // goes into {3, 8} before the 8.
    auto found = std::lower_bound(localOnlyIds.begin(), localOnlyIds.end(), item.id);
    const bool present = found != localOnlyIds.end() && *found == item.id;
    if (present == localOnly) return;
    if (localOnly)
        localOnlyIds.insert(found, item.id);
    else
        localOnlyIds.erase(found);
}

void ItemRegistry::ClaimItems() {
    // The registry lets go of its inherited copies here, so raw pointers to them from earlier
    // listings must not be used afterwards; the next listing builds them again.
    inherited_.reset();
    for (const auto& item : bindings) item->owner = this;
    for (const auto& item : states) item->owner = this;
}

}  // namespace game
