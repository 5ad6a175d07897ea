/*
 * Checks which references an object list reports as contained, with null standing for the empty
 * reference. A fresh list and loose objects are made for each test, and the answers come straight
 * from Contains without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/animation/ObjectList.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ObjectList;

namespace {

class ObjectListTest : public testing_support::WorldTest {
protected:
    ObjectList* list = GameObject::Create("List")->AddComponent<ObjectList>();
    GameObject* kept = GameObject::Create("Kept");
    GameObject* gone = GameObject::Create("Gone");
    GameObject* other = GameObject::Create("Other");
};

TEST_F(ObjectListTest, ComparesAsTheEngineDoes) {
    list->objects = {Ref(kept), Ref(gone)};
    EXPECT_TRUE(list->Contains(kept));
    EXPECT_FALSE(list->Contains(other));
    EXPECT_FALSE(list->Contains(nullptr)) << "no entry is empty yet";
    // The entry stays in the list; its destruction alone turns the null query from false to true.
    Object::DestroyImmediate(gone);
    EXPECT_TRUE(list->Contains(nullptr)) << "a destroyed entry equals the empty reference";
    EXPECT_TRUE(list->Contains(kept));
}

TEST_F(ObjectListTest, AnEmptyListHoldsNothing) {
    EXPECT_FALSE(list->Contains(kept));
    EXPECT_FALSE(list->Contains(nullptr));
}

}  // namespace
