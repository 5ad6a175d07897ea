#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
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
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), leafMarker);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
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
    EXPECT_THROW(a->set_layer(32), std::out_of_range);
}

TEST_F(GameObjects, HandlesReadNullAfterDestroyAndCompareByTarget) {
    GameObject* a = GameObject::Create("A");
    Ref<GameObject> r1(a), r2(a);
    Ref<Object> asObject = r1;
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(asObject.get(), a);
    Object::DestroyImmediate(a);
    EXPECT_FALSE(r1);
    EXPECT_TRUE(r1 == nullptr);
    EXPECT_TRUE(r1.IsStale());
    EXPECT_FALSE(Ref<GameObject>().IsStale());
}

TEST_F(GameObjects, DontDestroyOnLoadNeedsARoot) {
    GameObject* p = GameObject::Create("P");
    GameObject* c = GameObject::Create("C");
    c->transform()->SetParent(p->transform());
    Object::DontDestroyOnLoad(c);
    EXPECT_EQ(c->scene(), &world.activeScene());
    EXPECT_EQ(CountLogs(LogType::Warning, "root"), 1);
    Object::DontDestroyOnLoad(p);
    EXPECT_EQ(p->scene(), &world.residentScene());
    EXPECT_EQ(c->scene(), &world.residentScene()) << "children move with their root";
}

}  // namespace
