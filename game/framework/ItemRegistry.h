// A registry of items with stable ids, names, an order and a parent, kept by
// an ItemRegistryHost on a scene object. Binding items read and write a
// member of a scene object through a member path; state items keep an on/off
// state per id, shared by every state item of the world. A registry may
// inherit the items of a linked registry on another host.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/Common.h"
#include "game/framework/MemberPathResolver.h"

namespace game {

class ItemRegistry;
class ItemRegistryHost;

class RegistryItem {
public:
    // A fresh item takes a random id, as a new GUID's hash would be.
    RegistryItem();
    virtual ~RegistryItem() = default;

    ItemRegistry* owner = nullptr;
    int id = 0;
    std::string name;
    int parentId = 0;
    float orderKey = 0;

    // The first item of the owner whose id is parentId; null for none.
    RegistryItem* Parent() const;
    void SetParent(const RegistryItem& parent) { parentId = parent.id; }
    std::vector<RegistryItem*> Children() const;
    // The owner's sorted items with the same parent (this one included).
    std::vector<RegistryItem*> Siblings() const;
    int IndexInSiblings() const;
    // The order key for a new item placed just after (or before) this one.
    float OrderKeyNextTo(bool after) const;

    // A copy of the same kind with the same id, name, parent and order; it
    // belongs to no registry until one takes it.
    virtual std::shared_ptr<RegistryItem> Clone() const = 0;
    bool IsInherited() const;
    bool IsLocalOnly() const;

protected:
    void CopyBaseTo(RegistryItem& copy) const;
};

class BindingItem : public RegistryItem {
public:
    Ref<Object> target;
    std::string path;

    // The value at the path, or none (with a warning) when it does not resolve.
    Value GetValue();
    void SetValue(const Value& value);
    // The next use parses the path again.
    void Reset() { resolver_.reset(); }
    bool IsValid();

    std::shared_ptr<RegistryItem> Clone() const override;

private:
    MemberPathResolver& Resolver();
    std::optional<MemberPathResolver> resolver_;
};

class StateItem : public RegistryItem {
public:
    // An id the world's states do not hold reads as the item's own value,
    // on for a new item.
    bool IsOn();
    void SetOn(bool value);

    std::shared_ptr<RegistryItem> Clone() const override;

private:
    bool cachedRead_ = false;
    bool cached_ = true;
};

// The on/off states of the world's state items, by id.
struct StateItemStates {
    std::vector<std::pair<int, bool>> states;
    bool* Find(int id);
};

class ItemRegistry {
public:
    ItemRegistryHost* host = nullptr;
    std::vector<std::shared_ptr<BindingItem>> bindings;
    std::vector<std::shared_ptr<StateItem>> states;
    // Ids that inheriting registries do not receive, ascending.
    std::vector<int> localOnlyIds;

    // Inherited items, then bindings, then states.
    std::vector<RegistryItem*> AllItems();
    // By order key; equal keys keep their order among all items.
    std::vector<RegistryItem*> SortedItems();
    // Built on first use from the source host's registry, until claimed.
    const std::vector<std::shared_ptr<RegistryItem>>& Inherited();

    // Takes a binding or a state item, once; any other kind is refused with
    // std::invalid_argument.
    void Add(std::shared_ptr<RegistryItem> item);
    void RemoveById(int id);
    RegistryItem* FindById(int id);
    BindingItem* FindBindingByName(const std::string& name);
    BindingItem* FindBindingById(int id);
    RegistryItem* FindFirstByName(const std::string& name);
    bool IsIdFree(int id);
    void SetLocalOnly(const RegistryItem& item, bool localOnly);
    // Drops the inherited items and owns every binding and state item again.
    void ClaimItems();

private:
    void BuildInherited();
    std::optional<std::vector<std::shared_ptr<RegistryItem>>> inherited_;
};

}  // namespace game
