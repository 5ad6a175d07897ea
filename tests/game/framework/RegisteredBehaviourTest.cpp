/*
 * Checks that a component family keeps its lists of members in step with enabling, disabling,
 * deactivation and destruction. The small hierarchy runs from root through middle to leaf, so one
 * enabled leaf is expected in three lists at once. The tests create objects in the test world,
 * change their state and read the lists back through FamilyRoot's static lookups. One test also
 * changes the family from inside a loop over its own list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/RegisteredBehaviour.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class FamilyRoot : public game::RegisteredBehaviour<FamilyRoot> {
    ENGINE_OBJECT(FamilyRoot, game::RegisteredBehaviour<FamilyRoot>)
};

class FamilyMiddle : public FamilyRoot {
    ENGINE_OBJECT(FamilyMiddle, FamilyRoot)
};

class FamilyLeaf : public FamilyMiddle {
    ENGINE_OBJECT(FamilyLeaf, FamilyMiddle)
};

// No test here creates one, so the lookup by this type starts with nothing registered for it.
class FamilyNeverMade : public FamilyRoot {
    ENGINE_OBJECT(FamilyNeverMade, FamilyRoot)
};

// Disables every other member of the family while it iterates over them.
class FamilySilencer : public FamilyRoot {
    ENGINE_OBJECT(FamilySilencer, FamilyRoot)
public:
    // Returns the number of members visited, itself included. Disabling a member takes it off the
    // family's lists, so the loop depends on GetInstances handing out a list that those removals
    // do not touch.
    int SilenceOthers() {
        int seen = 0;
        for (FamilyRoot* r : GetInstances()) {
            ++seen;
            if (r != this) r->set_enabled(false);
        }
        return seen;
    }
};

ENGINE_REGISTER(FamilyRoot) {}
ENGINE_REGISTER(FamilyMiddle) {}
ENGINE_REGISTER(FamilyLeaf) {}
ENGINE_REGISTER(FamilyNeverMade) {}
ENGINE_REGISTER(FamilySilencer) {}

// Compares addresses after converting T* to FamilyRoot*, so one helper serves the lists of the
// root, middle and leaf types.
template <class T>
bool Lists(const std::vector<T*>& list, const FamilyRoot* member) {
    return std::find(list.begin(), list.end(), member) != list.end();
}

class RegisteredBehaviourTest : public testing_support::WorldTest {};

TEST_F(RegisteredBehaviourTest, AMemberIsListedUnderEveryTypeOfItsChainWhileEnabled) {
    auto* leaf = GameObject::Create("Leaf")->AddComponent<FamilyLeaf>();
    auto* middle = GameObject::Create("Middle")->AddComponent<FamilyMiddle>();

    EXPECT_TRUE(Lists(FamilyRoot::GetInstancesOf<FamilyLeaf>(), leaf));
    EXPECT_TRUE(Lists(FamilyRoot::GetInstancesOf<FamilyMiddle>(), leaf));
    EXPECT_TRUE(Lists(FamilyRoot::GetInstances(), leaf));
    EXPECT_EQ(FamilyRoot::GetInstances().size(), 2u);
    EXPECT_EQ(FamilyRoot::GetInstancesOf<FamilyMiddle>().size(), 2u);
    EXPECT_EQ(FamilyRoot::GetInstancesOf<FamilyLeaf>().size(), 1u);
    EXPECT_FALSE(Lists(FamilyRoot::GetInstancesOf<FamilyLeaf>(), middle));

    // Disabling must take the leaf off all three lists, not just its own; the middle member stays,
    // which leaves one entry under the root.
    leaf->set_enabled(false);
    EXPECT_FALSE(Lists(FamilyRoot::GetInstancesOf<FamilyLeaf>(), leaf));
    EXPECT_FALSE(Lists(FamilyRoot::GetInstancesOf<FamilyMiddle>(), leaf));
    EXPECT_FALSE(Lists(FamilyRoot::GetInstances(), leaf));
    EXPECT_EQ(FamilyRoot::GetInstances().size(), 1u);

    leaf->set_enabled(true);
    EXPECT_TRUE(Lists(FamilyRoot::GetInstances(), leaf));
}

TEST_F(RegisteredBehaviourTest, DeactivatingOrDestroyingTheObjectUnlists) {
    auto* a = GameObject::Create("A")->AddComponent<FamilyLeaf>();
    auto* b = GameObject::Create("B")->AddComponent<FamilyLeaf>();
    a->gameObject()->SetActive(false);
    Object::Destroy(b->gameObject());
    // Lets the requested destruction of B take effect before the lists are read.
    Frames(1);
    EXPECT_TRUE(FamilyRoot::GetInstances().empty());
    EXPECT_TRUE(FamilyRoot::GetList(FamilyLeaf::StaticType()).empty());
}

TEST_F(RegisteredBehaviourTest, RegisterListsOnceMoreAndUnregisterRemovesOneListing) {
    auto* leaf = GameObject::Create("Leaf")->AddComponent<FamilyLeaf>();
    // Enabling has already listed the leaf once, so this call gives a second entry for the same
    // object.
    leaf->Register();
    EXPECT_EQ(FamilyRoot::GetInstancesOf<FamilyMiddle>().size(), 2u);
    leaf->Unregister();
    // Two listings less one leaves one, so the leaf is still found.
    EXPECT_EQ(FamilyRoot::GetInstancesOf<FamilyMiddle>(), std::vector<FamilyMiddle*>{leaf});
}

TEST_F(RegisteredBehaviourTest, ATypeNeverSeenGivesAnEmptyListAndKeepsAnEntry) {
    // This lookup has to come before the log call: asking for the type is what leaves the entry
    // that is then printed with a count of 0.
    EXPECT_TRUE(FamilyRoot::GetInstancesOf<FamilyNeverMade>().empty());
    FamilyRoot::LogInstances();
    EXPECT_EQ(CountLogs(LogType::Log, "FamilyNeverMade: 0 instance(s)"), 1);
}

TEST_F(RegisteredBehaviourTest, CallersGetCopiesTheyMayChangeTheFamilyDuring) {
    auto* silencer = GameObject::Create("Silencer")->AddComponent<FamilySilencer>();
    GameObject::Create("Leaf 1")->AddComponent<FamilyLeaf>();
    GameObject::Create("Leaf 2")->AddComponent<FamilyLeaf>();
    // Three are seen: the silencer and two leaves. Both leaves are still visited although the
    // first is disabled before the loop reaches the second.
    EXPECT_EQ(silencer->SilenceOthers(), 3);
    EXPECT_EQ(FamilyRoot::GetInstances(), std::vector<FamilyRoot*>{silencer});
}

}  // namespace
