/*
 * Checks a registry of binding and state items: ordering, parents, ids, on/off states, bound
 * values, and inheritance from another host's registry. Host creates a registry on a GameObject
 * and Item adds a named item to it, while Names reduces item lists to strings for comparison.
 * Inheritance needs more setup: key hooks turn a source object into a key and back, and the two
 * hosts' reference lists pair their objects by id. The last tests cover the behaviour without
 * hooks, loading from a scene file, and copying a host.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "game/framework/ItemRegistry.h"
#include "game/framework/ItemRegistryHost.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using game::BindingItem;
using game::ItemRegistry;
using game::ItemRegistryHost;
using game::RegistryItem;
using game::StateItem;

// The object that bindings read and write. Registering level lets a binding path and a scene file
// reach it by name.
class RegistryTarget : public MonoBehaviour {
    ENGINE_OBJECT(RegistryTarget, MonoBehaviour)
public:
    float level = 1.0f;
};

}  // namespace

ENGINE_REGISTER(RegistryTarget) { type.Field("level", &RegistryTarget::level); }

namespace {

class ItemRegistryTest : public testing_support::WorldTest {
protected:
    // Also records the GameObject under its name, which the key hooks use as its key. A second
    // host of the same name would replace the first entry.
    ItemRegistryHost* Host(const std::string& name) {
        auto* host = GameObject::Create(name)->AddComponent<ItemRegistryHost>();
        keys[name] = host->gameObject();
        return host;
    }
    // Sets the name and order key before adding the item. The returned pointer shares ownership
    // with the registry, so a test can still use the item after it is removed.
    template <class T>
    static std::shared_ptr<T> Item(ItemRegistry& registry, const std::string& name, float orderKey) {
        auto item = std::make_shared<T>();
        item->name = name;
        item->orderKey = orderKey;
        registry.Add(item);
        return item;
    }
    static std::vector<std::string> Names(const std::vector<RegistryItem*>& items) {
        std::vector<std::string> out;
        for (const RegistryItem* item : items) out.push_back(item->name);
        return out;
    }
    // Makes object names serve as source keys. An unknown object gives an empty key and an unknown
    // key gives null. The lambdas capture the fixture, so they may be called only while it is
    // alive.
    void InstallKeyHooks() {
        auto& hooks = ItemRegistryHost::Hooks();
        hooks.objectToKey = [this](Object* object) {
            for (const auto& [key, value] : keys)
                if (value == object) return key;
            return std::string();
        };
        hooks.keyToObject = [this](const std::string& key) -> Object* {
            auto found = keys.find(key);
            return found == keys.end() ? nullptr : found->second;
        };
    }

    std::map<std::string, Object*> keys;
};

TEST_F(ItemRegistryTest, OrderKeysNextToAnItemSitBetweenItsSiblings) {
    ItemRegistry& registry = Host("Host")->registry;
    auto first = Item<StateItem>(registry, "first", 0);
    auto second = Item<StateItem>(registry, "second", 1);
    auto third = Item<BindingItem>(registry, "third", 2);
    // The keys are 0, 1 and 2. Before the first gives 0 - 1 = -1 and after the last 2 + 1 = 3.
    // Between two siblings it is their midpoint: after first (0 + 1) / 2 = 0.5, before third (1 +
    // 2) / 2 = 1.5. The third item is a binding, so both kinds share one sibling order.
    struct Case {
        const char* name;
        const RegistryItem* item;
        bool after;
        float expected;
    } cases[] = {
        {"before the first", first.get(), false, -1},
        {"after the last", third.get(), true, 3},
        {"between", first.get(), true, 0.5f},
        {"between, before", third.get(), false, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item->OrderKeyNextTo(c.after), c.expected);
    }
    EXPECT_EQ(third->IndexInSiblings(), 2);
}

TEST_F(ItemRegistryTest, SortsByOrderKeyKeepingTheOrderOfEqualKeys) {
    ItemRegistry& registry = Host("Host")->registry;
    // At key 1 the state is added before the binding, yet the binding is expected first. Equal
    // keys fall back to bindings ahead of states, not to the order of the Add calls across the two
    // kinds.
    Item<StateItem>(registry, "state at 1", 1);
    Item<BindingItem>(registry, "binding at 1", 1);
    Item<BindingItem>(registry, "binding at 0", 0);
    Item<StateItem>(registry, "state at 0", 0);
    EXPECT_EQ(Names(registry.SortedItems()),
              (std::vector<std::string>{"binding at 0", "state at 0", "binding at 1", "state at 1"}));
    EXPECT_EQ(registry.FindFirstByName("state at 0")->orderKey, 0);
}

TEST_F(ItemRegistryTest, ParentsChildrenAndSiblings) {
    ItemRegistry& registry = Host("Host")->registry;
    auto group = Item<StateItem>(registry, "group", 0);
    auto a = Item<BindingItem>(registry, "a", 2);
    auto b = Item<StateItem>(registry, "b", 1);
    auto loose = Item<StateItem>(registry, "loose", 5);
    // The group now holds a with key 2 and b with key 1, so children come out as b, a. An item
    // counts among its own siblings, and items without a parent are siblings of each other.
    a->SetParent(*group);
    b->SetParent(*group);
    EXPECT_EQ(a->Parent(), group.get());
    EXPECT_EQ(loose->Parent(), nullptr);
    EXPECT_EQ(Names(group->Children()), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Names(a->Siblings()), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Names(loose->Siblings()), (std::vector<std::string>{"group", "loose"}));
    // Only siblings count: the neighbour before a is b, so the key is (1 + 2) / 2 = 1.5.
    EXPECT_EQ(a->OrderKeyNextTo(false), 1.5f);
}

TEST_F(ItemRegistryTest, AddsEachItemOnceAndRefusesOtherKinds) {
    ItemRegistry& registry = Host("Host")->registry;
    auto binding = Item<BindingItem>(registry, "b", 0);
    // Adding the same item again leaves a single entry.
    registry.Add(binding);
    EXPECT_EQ(registry.bindings.size(), 1u);
    EXPECT_EQ(binding->owner, &registry);
    // Neither a binding nor a state, so Add has to refuse it with an exception.
    struct OtherItem : RegistryItem {
        std::shared_ptr<RegistryItem> Clone() const override { return std::make_shared<OtherItem>(); }
    };
    EXPECT_THROW(registry.Add(std::make_shared<OtherItem>()), std::invalid_argument);
    EXPECT_EQ(registry.FindBindingById(binding->id), binding.get());
    EXPECT_EQ(registry.FindBindingByName("b"), binding.get());
    EXPECT_FALSE(registry.IsIdFree(binding->id));
    // The local shared pointer keeps the binding alive, so its id can still be read after the
    // removal.
    registry.RemoveById(binding->id);
    EXPECT_TRUE(registry.IsIdFree(binding->id));

    auto kept = Item<StateItem>(registry, "s", 0);
    registry.SetLocalOnly(*kept, true);
    // The repeated call must not list the id twice.
    registry.SetLocalOnly(*kept, true);
    EXPECT_EQ(registry.localOnlyIds, std::vector<int>{kept->id});
    EXPECT_TRUE(kept->IsLocalOnly());
    registry.SetLocalOnly(*kept, false);
    EXPECT_TRUE(registry.localOnlyIds.empty());
}

TEST_F(ItemRegistryTest, StateItemsShareTheWorldsStates) {
    auto item = std::make_shared<StateItem>();
    EXPECT_TRUE(item->IsOn());
    // An item without a stored state counts as on, so setting it to on records nothing. Turning it
    // off creates the entry, and turning it on again keeps that entry with the value true.
    item->SetOn(true);
    EXPECT_EQ(World::current().Module<game::StateItemStates>().Find(item->id), nullptr);
    item->SetOn(false);
    item->SetOn(true);
    ASSERT_NE(World::current().Module<game::StateItemStates>().Find(item->id), nullptr);
    EXPECT_TRUE(*World::current().Module<game::StateItemStates>().Find(item->id));
    item->SetOn(false);
    auto sameId = std::make_shared<StateItem>();
    // The state belongs to the id and not to the item object, so a second item with the same id
    // reads off as well.
    sameId->id = item->id;
    EXPECT_FALSE(sameId->IsOn());
}

TEST_F(ItemRegistryTest, BindingsReadAndWriteTheirPathAndWarnWhenItDoesNotResolve) {
    auto* target = GameObject::Create("Target")->AddComponent<RegistryTarget>();
    BindingItem binding;
    binding.target = Ref<Object>(target);
    // The path "m_Level" reaches the field registered as "level".
    binding.path = "m_Level";
    EXPECT_EQ(binding.GetValue(), Value(1.0));
    binding.SetValue(Value(0.25));
    EXPECT_EQ(target->level, 0.25f);

    binding.path = "nothing";
    // Called after the path changes, so that the next read works from the new path.
    binding.Reset();
    EXPECT_TRUE(binding.GetValue().isNull());
    binding.SetValue(Value(1.0));
    // The read and the write each warn, which makes two warnings, but the exception is logged once
    // for both.
    EXPECT_EQ(CountLogs(LogType::Exception, "nothing"), 1);
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot reach \"nothing\""), 2);
}

TEST_F(ItemRegistryTest, InheritsTheSourcesItemsWithTargetsMappedToThisScene) {
    InstallKeyHooks();
    ItemRegistryHost* source = Host("Source");
    ItemRegistryHost* local = Host("Local");
    auto* there = GameObject::Create("There")->AddComponent<RegistryTarget>();
    auto* here = GameObject::Create("Here")->AddComponent<RegistryTarget>();
    here->level = 4;
    // Both hosts use id 7, and that shared id is what maps There in the source to Here in the
    // local scene.
    source->references.entries.push_back({7, Ref<Object>(there)});
    local->references.entries.push_back({7, Ref<Object>(here)});

    auto shared = Item<BindingItem>(source->registry, "shared", 0);
    shared->target = Ref<Object>(there);
    shared->path = "level";
    // Its target has no entry in the source's references, so the inherited copy ends up without a
    // target and one message is logged.
    auto unmapped = Item<BindingItem>(source->registry, "unmapped", 1);
    unmapped->target = Ref<Object>(GameObject::Create("Elsewhere"));
    // Local-only items stay with their own host, which is why two items are inherited and not
    // three.
    auto hidden = Item<StateItem>(source->registry, "hidden", 2);
    source->registry.SetLocalOnly(*hidden, true);
    // Takes the id of shared and is even marked local-only. The source's item wins: afterwards the
    // local states and localOnlyIds are both empty.
    auto own = Item<StateItem>(local->registry, "own copy", 3);
    own->id = shared->id;
    local->registry.localOnlyIds = {shared->id};

    local->SetSourceObject(source->gameObject());
    EXPECT_EQ(local->sourceKey, "Source");
    local->Bind();
    const auto& inherited = local->registry.Inherited();
    ASSERT_EQ(inherited.size(), 2u);
    auto* copy = dynamic_cast<BindingItem*>(inherited[0].get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->id, shared->id);
    // The copy points at Here, so it reads 4; There still has its default level of 1.
    EXPECT_EQ(copy->target.get(), here);
    EXPECT_EQ(copy->GetValue(), Value(4.0));
    EXPECT_TRUE(copy->IsInherited());
    EXPECT_FALSE(dynamic_cast<BindingItem*>(inherited[1].get())->target);
    EXPECT_EQ(CountLogs(LogType::Log, "has no counterpart"), 1);
    EXPECT_TRUE(local->registry.states.empty());
    EXPECT_TRUE(local->registry.localOnlyIds.empty());
    EXPECT_EQ(Names(local->registry.AllItems()), (std::vector<std::string>{"shared", "unmapped"}));

    local->registry.ClaimItems();
    // Without a source key there is no source to inherit from, so the list comes back empty.
    local->sourceKey.clear();
    EXPECT_TRUE(local->registry.Inherited().empty());
}

TEST_F(ItemRegistryTest, WithoutHooksNoSourceResolvesAndThePlayerDropsReferences) {
    ItemRegistryHost* host = Host("Host");
    // With no hook to turn the object into a key, the key stays empty. A key set by hand does not
    // resolve either.
    host->SetSourceObject(host->gameObject());
    EXPECT_TRUE(host->sourceKey.empty());
    host->sourceKey = "anything";
    EXPECT_EQ(host->SourceObject(), nullptr);
    EXPECT_TRUE(host->registry.Inherited().empty());

    host->references.entries.push_back({1, Ref<Object>(host)});
    EXPECT_EQ(host->references.entries[0].ToString(), "1: Host");
    // The entry added above is gone once the host has run a frame.
    Frames(1);
    EXPECT_TRUE(host->references.entries.empty());
}

TEST_F(ItemRegistryTest, ScenesKeepTheItemsAndReferencesAndCopiesCarryThem) {
    testing_support::TempContent content;
    auto path = content.Write("scenes/registry.scene.json", R"({
      "format": 1,
      "objects": [
        {"id": "target", "name": "Target", "components": [{"type": "RegistryTarget", "fields": {"level": 3}}]},
        {"name": "Host", "components": [{"type": "ItemRegistryHost", "fields": {
          "registry": {
            "bindings": [{"id": 11, "name": "level", "orderKey": 2, "target": {"ref": "target", "component": "RegistryTarget"},
                          "path": "level"}],
            "states": [{"id": 12, "name": "lamp", "parentId": 11, "orderKey": 1}],
            "localOnlyIds": [12]},
          "references": [{"id": 5, "target": {"ref": "target"}}]}}]}
      ]})");
    LoadReport report;
    std::string fatal;
    ASSERT_TRUE(SceneFile::Load(path, world.activeScene(), report, fatal)) << fatal;
    ASSERT_TRUE(report.ok()) << report.problems.front();
    auto* host = FindObjectOfType<ItemRegistryHost>();
    ASSERT_NE(host, nullptr);
    // SortedItems is flat and ignores parents: lamp with key 1 comes before level with key 2,
    // although lamp is level's child.
    EXPECT_EQ(Names(host->registry.SortedItems()), (std::vector<std::string>{"lamp", "level"}));
    EXPECT_EQ(host->registry.FindBindingByName("level")->GetValue(), Value(3.0));
    // The file stores only parentId 11; the parent is found by that id.
    EXPECT_EQ(host->registry.FindById(12)->Parent(), host->registry.FindById(11));
    EXPECT_TRUE(host->registry.FindById(12)->IsLocalOnly());
    ASSERT_EQ(host->references.entries.size(), 1u);
    EXPECT_EQ(host->references.entries[0].target->name(), "Target");

    GameObject* copy = Instantiate(host->gameObject());
    auto* copied = copy->GetComponent<ItemRegistryHost>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->registry.bindings.size(), 1u);
    // The copy's items must name the copy's registry as owner, and that registry must name the
    // copied host. Pointers left on the original would tie the two together.
    EXPECT_EQ(copied->registry.bindings[0]->owner, &copied->registry);
    EXPECT_EQ(copied->registry.host, copied);
}

}  // namespace
