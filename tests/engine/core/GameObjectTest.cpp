/*
 * Covers type registration, component and object lookups, tags and layers, handles, scene
 * residence, and messages sent by name. The tests build small object trees in a test world, then
 * check results both before and after objects are deactivated, moved or destroyed. Marker and
 * SubMarker exist to show that lookups accept subclasses, while Receiver records which objects a
 * message reached. Expected errors and warnings are read from the log, where CountLogs matches on
 * part of the text.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/Value.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Marker : public MonoBehaviour {
    ENGINE_OBJECT(Marker, MonoBehaviour)
};
class SubMarker : public Marker {
    ENGINE_OBJECT(SubMarker, Marker)
};

ENGINE_REGISTER(Marker) {}
ENGINE_REGISTER(SubMarker) {}

using GameObjects = testing_support::WorldTest;

TEST_F(GameObjects, RegistryKnowsNamesAndBases) {
    const TypeInfo* sub = TypeRegistry::Find("SubMarker");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->IsSubclassOf(Marker::StaticType()));
    EXPECT_TRUE(sub->IsSubclassOf(*sub)) << "a type counts as its own subclass";
    EXPECT_FALSE(Marker::StaticType().IsSubclassOf(*sub));
    EXPECT_TRUE(sub->IsSubclassOf(Object::StaticType()));
    EXPECT_EQ(TypeRegistry::Find("NoSuchType"), nullptr);
}

// Root carries a Marker, Leaf a SubMarker and Mid nothing, so a search from Mid must leave its own
// object, and the direction decides which marker it finds.
TEST_F(GameObjects, ComponentLookupsSearchTheRightObjects) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid");
    GameObject* leaf = GameObject::Create("Leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto* rootMarker = root->AddComponent<Marker>();
    auto* leafMarker = leaf->AddComponent<SubMarker>();

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), rootMarker) << "the object itself comes first";
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), leafMarker);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), leafMarker);
    EXPECT_EQ(mid->GetComponentInParent<Marker>(), rootMarker);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(root->GetComponent(Marker::StaticType()), rootMarker);

    leaf->SetActive(false);
    // Leaf is inactive now and is skipped by default; passing true includes inactive objects.
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), leafMarker);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    // Two results again: the search starts with the inactive leaf's own SubMarker and climbs past
    // Mid to the Marker on Root.
    EXPECT_EQ(leaf->GetComponentsInParent<Marker>(true).size(), 2u);
}

TEST_F(GameObjects, FindObjectsOfTypeSeesActiveObjectsOnly) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->AddComponent<Marker>();
    auto* bm = b->AddComponent<Marker>();
    bm->set_enabled(false);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u) << "disabled behaviours on active objects are found";
    b->SetActive(false);
    // Activity of the object decides, not the enabled flag: B's marker was still counted while
    // merely disabled.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(FindObjectOfType<Marker>(), a->GetComponent<Marker>());
}

TEST_F(GameObjects, TagsAndLayers) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->set_tag("Player");
    EXPECT_TRUE(a->CompareTag("Player"));
    EXPECT_FALSE(b->CompareTag("Player"));
    EXPECT_EQ(b->tag(), "Untagged");
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    // Layers run from 0 to 31, one for each bit of a 32-bit mask, so 32 is the first value above
    // the range.
    EXPECT_THROW(a->set_layer(32), std::out_of_range);
}

TEST_F(GameObjects, HandlesReadNullAfterDestroyAndCompareByTarget) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> r1(a), r2(a);
    // A handle converts to a handle of a base type and still refers to the same object.
    Ref<Object> asObject = r1;
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(asObject.get(), a);
    Object::DestroyImmediate(a);
    EXPECT_FALSE(r1);
    EXPECT_TRUE(r1 == nullptr);
    EXPECT_TRUE(r1.IsStale());
    // Stale means the handle once had a target that is now destroyed. A handle that was never set
    // also reads null but is not stale.
    EXPECT_FALSE(Ref<GameObject>().IsStale());
}

TEST_F(GameObjects, DontDestroyOnLoadNeedsARoot) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(p->transform());
    Object::DontDestroyOnLoad(c);
    // The request on a child is refused with a warning and leaves it where it was, since a child
    // shares the scene of its root.
    EXPECT_EQ(c->scene(), &world.activeScene());
    EXPECT_EQ(CountLogs(LogType::Warning, "root"), 1);
    Object::DontDestroyOnLoad(p);
    EXPECT_EQ(p->scene(), &world.residentScene());
    EXPECT_EQ(c->scene(), &world.residentScene()) << "children move with their root";
}

}  // namespace

namespace {

class Receiver : public MonoBehaviour {
    ENGINE_OBJECT(Receiver, MonoBehaviour)
public:
    void Ping() { ++pings; }
    void Add(int v) { total += v; }
    int pings = 0;
    int total = 0;
};

// Messages are looked up by string, so both methods must be registered under the names the tests
// send.
ENGINE_REGISTER(Receiver) { type.Method("Ping", &Receiver::Ping).Method("Add", &Receiver::Add); }

using Messages = testing_support::WorldTest;

TEST_F(Messages, SendMessageReachesEveryBehaviourWithTheMethod) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    auto* r1 = root->AddComponent<Receiver>();
    auto* r2 = root->AddComponent<Receiver>();
    auto* r3 = child->AddComponent<Receiver>();
    r2->set_enabled(false);

    root->SendMessage("Ping");
    // One ping each for r1 and the disabled r2. The child's receiver gets none because SendMessage
    // stays on the object itself.
    EXPECT_EQ(r1->pings + r2->pings, 2) << "disabled behaviours receive messages too";
    EXPECT_EQ(r3->pings, 0);
    root->BroadcastMessage("Add", Value(5));
    EXPECT_EQ(r3->total, 5);
    // Going upwards starts at the child, so r3 gets its first ping and r1 goes from 1 to 2.
    child->SendMessageUpwards("Ping", Value());
    EXPECT_EQ(r1->pings, 2);
    EXPECT_EQ(r3->pings, 1);

    root->SendMessage("Nobody");
    EXPECT_EQ(CountLogs(LogType::Error, "SendMessage Nobody has no receiver!"), 1);
    root->SendMessage("Nobody", SendMessageOptions::DontRequireReceiver);
    // The count covers the whole test so far, so staying at 1 shows that the second send logged
    // nothing.
    EXPECT_EQ(CountLogs(LogType::Error, "has no receiver"), 1);
    child->SetActive(false);
    child->SendMessage("Ping", SendMessageOptions::DontRequireReceiver);
    // r3 keeps the ping it got from the upward send.
    EXPECT_EQ(r3->pings, 1) << "inactive objects receive nothing";
}

}  // namespace
