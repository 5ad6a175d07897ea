/*
 * Runs a builder that places copies of its prefabs along the line between two points, under a
 * container child it makes itself. The fixture sets up three prefabs, both points and a builder on
 * an inactive object, so a test decides when spawning happens, mostly by calling Spawn. The tests
 * then read the names and x positions of the container's children. Spawn can be repeated, since it
 * replaces the container, while Start leaves an existing one alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/framework/Exceptions.h"
#include "game/framework/HierarchyBuilder.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using game::HierarchyBuilder;

class HierarchyBuilderTest : public testing_support::WorldTest {
protected:
    HierarchyBuilderTest() {
        for (const char* name : {"A", "B", "C"}) {
            GameObject* prefab = GameObject::Create(name);
            prefab->SetActive(false);
            prefabs.emplace_back(prefab);
        }
        // Switched off before the component is added, so that Start can't spawn on its own before
        // a test has set the fields.
        builderObject->SetActive(false);
        builder = builderObject->AddComponent<HierarchyBuilder>();
        builder->start = Ref(Point("Start", Vector3(0, 0, 0)));
        builder->end = Ref(Point("End", Vector3(10, 0, 0)));
        builder->prefabs = prefabs;
    }

    static Transform* Point(const char* name, Vector3 at) {
        Transform* t = GameObject::Create(name)->transform();
        t->set_position(at);
        return t;
    }

    Transform* Container() const { return builderObject->transform()->Find(HierarchyBuilder::kContainerName); }

    // Returns an empty list when there is no container, while Xs needs one to exist.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        if (Transform* container = Container())
            for (int i = 0; i < container->childCount(); ++i) out.push_back(container->GetChild(i)->name());
        return out;
    }
    std::vector<float> Xs() const {
        std::vector<float> out;
        Transform* container = Container();
        for (int i = 0; i < container->childCount(); ++i) out.push_back(container->GetChild(i)->position().x);
        return out;
    }

    std::vector<Ref<GameObject>> prefabs;
    // The initialiser runs after the base class constructor, so the world is there when the object
    // is created.
    GameObject* builderObject = GameObject::Create("Builder");
    HierarchyBuilder* builder = nullptr;
};

TEST_F(HierarchyBuilderTest, PicksInTurnStartingWithTheSecondPrefab) {
    struct Case {
        int count;
        std::vector<std::string> names;
    } cases[] = {
        {4, {"B(Clone) (0)", "C(Clone) (1)", "A(Clone) (2)", "B(Clone) (3)"}},
        {1, {"B(Clone) (0)"}},
        {0, {}},
    };
    // The turn starts anew with each Spawn: the first case ends on B, and the next one begins with
    // B again, not C. A count of 0 still makes a container, just an empty one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        builder->count = c.count;
        builder->Spawn();
        ASSERT_NE(Container(), nullptr);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_F(HierarchyBuilderTest, SpacesCopiesEvenlyBetweenTheInsetEnds) {
    // Insets shorten the line before it is divided: 0 to 10 with insets of 1 runs from 1 to 9, and
    // three copies leave two gaps of 4, giving 1, 5, 9. One copy has no gap to divide and sits at
    // the first point.
    struct Case {
        const char* name;
        int count;
        Vector2 insets;
        Vector3 offset;
        std::vector<float> xs;
    } cases[] = {
        {"insets", 3, Vector2(1, 1), Vector3(), {1, 5, 9}},
        {"whole line", 5, Vector2(), Vector3(), {0, 2.5f, 5, 7.5f, 10}},
        {"one copy at the first point", 1, Vector2(2, 0), Vector3(), {2}},
        {"offset", 2, Vector2(), Vector3(0.5f, 1, 0), {0.5f, 10.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder->count = c.count;
        builder->insets = c.insets;
        builder->offset = c.offset;
        builder->Spawn();
        EXPECT_EQ(Xs(), c.xs);
        EXPECT_EQ(Container()->GetChild(0)->position().y, c.offset.y);
    }
    // With both points in one place the line has no direction, so the insets move nothing and both
    // copies land at 0.
    builder->end->set_position(Vector3(0, 0, 0));
    builder->count = 2;
    builder->insets = Vector2(1, 1);
    builder->offset = Vector3();
    builder->Spawn();
    EXPECT_EQ(Xs(), (std::vector<float>{0, 0}));
}

TEST_F(HierarchyBuilderTest, SpawningAgainReplacesTheContainerAndStartSpawnsOnlyWithoutOne) {
    builder->count = 2;
    builderObject->SetActive(true);
    Frames(1);
    EXPECT_EQ(Names().size(), 2u);
    builder->Spawn();
    builder->Spawn();
    EXPECT_EQ(builderObject->transform()->childCount(), 1);
    EXPECT_EQ(Names().size(), 2u);

    GameObject* second = GameObject::Create("Second");
    // The container is already there when Start runs, so it must stay empty although the builder
    // has points and prefabs.
    GameObject::Create(HierarchyBuilder::kContainerName)->transform()->SetParent(second->transform(), false);
    auto* kept = second->AddComponent<HierarchyBuilder>();
    kept->start = builder->start;
    kept->end = builder->end;
    kept->prefabs = prefabs;
    Frames(1);
    EXPECT_EQ(second->transform()->Find(HierarchyBuilder::kContainerName)->childCount(), 0);
}

TEST_F(HierarchyBuilderTest, WarnsAboutMissingEndsAndFailsToPickFromNoPrefabs) {
    builder->end = {};
    builder->Spawn();
    EXPECT_EQ(CountLogs(LogType::Warning, "no end point: Builder"), 1);
    EXPECT_EQ(Container(), nullptr);
    builder->start = {};
    builder->Spawn();
    EXPECT_EQ(CountLogs(LogType::Warning, "no start point"), 1);

    builder->start = Ref(Point("S", Vector3()));
    builder->end = Ref(Point("E", Vector3(1, 0, 0)));
    builder->prefabs.clear();
    // Missing prefabs matter only once one has to be picked, so a count of 0 passes and a count of
    // 2 throws.
    builder->count = 0;
    EXPECT_NO_THROW(builder->Spawn());
    builder->count = 2;
    EXPECT_THROW(builder->Spawn(), game::ArgumentOutOfRangeError);
}

TEST_F(HierarchyBuilderTest, RandomOrderPicksAmongThePrefabs) {
    builder->randomOrder = true;
    builder->count = 30;
    builder->Spawn();
    for (const std::string& name : Names()) EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'C') << name;
    EXPECT_GE(builder->lastIndex, 0);
    EXPECT_LT(builder->lastIndex, 3);
}

TEST_F(HierarchyBuilderTest, HandsAMaterialToEachCopysRenderer) {
    GameObject* child = GameObject::Create("Body");
    // The renderer goes under the second prefab, since that is the one the first copy is made
    // from.
    child->transform()->SetParent(prefabs[1]->transform(), false);
    child->AddComponent<MeshRenderer>();
    auto* material = World::current().Create<Material>(Shader::Find("Unlit/Color"));
    builder->copyValue = Ref<Object>(material);
    builder->count = 1;
    builder->Spawn();
    // The builder's object is still inactive, so the search has to include inactive objects to
    // find the renderer.
    EXPECT_EQ(Container()->GetChild(0)->GetComponentInChildren<MeshRenderer>(true)->sharedMaterial(), material);
}

}  // namespace
