// A walker carrying a crate walks into a slot group: it claims the first free
// slot, walks beside it and sets the crate on top; a walk that stops short
// frees the slot again. On the walkers' path network with real triggers.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/walkers/WalkerNetFixture.h"
#include "game/world/SlotGroup.h"
#include "game/world/SlotPlaceable.h"

namespace world_test {
namespace {

using namespace engine;
using game::Intersector;
using game::MoveOnSpline;
using game::SlotGroup;
using game::SlotPlaceable;

// Group and Carrier set up the two sides of a meeting: a box that notices the walker, and a walker
// that brings a crate. The slots and the crate are kept here so that tests can compare positions
// with them and remove them between cases.
class SlotTest : public walkers_test::WalkerNetTest {
protected:
    // A group whose box spans x = -1..1 on the path, with slots at x = 2 and 3.
    SlotGroup* Group() {
        GameObject* go = GameObject::Create("Slots");
        go->AddComponent<BoxCollider>()->set_size({2, 2, 2});
        for (float x : {2.0f, 3.0f}) {
            GameObject* slot = GameObject::Create("Slot");
            slot->transform()->set_position({x, 0, 0});
            slots.push_back(slot->transform());
        }
        // Off while the list is filled, so that the group wakes with all its slots known.
        go->SetActive(false);
        auto* group = go->AddComponent<SlotGroup>();
        for (Transform* s : slots) group->slots.push_back(Ref(s));
        go->SetActive(true);
        return group;
    }

    // A walker at x = -4 with a trigger, carrying a crate.
    SlotPlaceable* Carrier(Intersector* path) {
        MoveOnSpline* walker = Walker(path, 0.1f);
        walker->gameObject()->AddComponent<SphereCollider>()->set_isTrigger(true);
        // Trigger contacts need a rigidbody on one side; a kinematic one leaves the movement to
        // the spline walker.
        walker->gameObject()->AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* placeable = walker->gameObject()->AddComponent<SlotPlaceable>();
        crate = GameObject::Create("Crate");
        // The crate hangs at a height of 3, well above the slots, so a y still at 3 later proves
        // that it was not set down.
        crate->transform()->set_position({-4, 3, 0});
        placeable->carried = Ref(crate);
        return placeable;
    }

    std::vector<Transform*> slots;
    GameObject* crate = nullptr;
};

TEST_F(SlotTest, AWalkerClaimsTheFirstFreeSlotAndSetsItsCrateThere) {
    struct Case {
        const char* name;
        bool firstTaken;
        int claimed;
    };
    const Case cases[] = {
        {"both free: the first", false, 0},
        {"the first taken: the second", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Intersector* path = Flat("A", 0, 0);
        Settle();
        SlotGroup* group = Group();
        // Marked before the walker exists, so its search has to pass over slot 0.
        if (c.firstTaken) group->MarkFilled(slots[0]);
        SlotPlaceable* placeable = Carrier(path);
        Frames(1);
        // The walk is ordered to parameter 0.5 and not to a slot; it is the claim, made on
        // entering the box, that leads it on to x = 2 or 3.
        placeable->walker->MoveToParameter(0.5f, false);
        Frames(20 * 60);
        EXPECT_EQ(placeable->claimedSlot.get(), slots[size_t(c.claimed)]);
        EXPECT_NEAR(placeable->transform()->position().x, slots[size_t(c.claimed)]->position().x, 0.05f)
            << "it walked on past the group to its slot";
        // Setting the crate down ends the job, and the component switches itself off.
        EXPECT_FALSE(placeable->enabled());
        EXPECT_NEAR(crate->transform()->position().x, slots[size_t(c.claimed)]->position().x, 1e-4);
        // One claim fills the group only if the other slot was taken beforehand.
        EXPECT_TRUE(group->AllFilled() == c.firstTaken);
        // The cases share one world, so everything is removed by hand. The list must be emptied
        // too, because Group appends to it and would hand the old slots to the next group.
        for (Transform* s : slots) Object::Destroy(s->gameObject());
        Object::Destroy(group->gameObject());
        Object::Destroy(crate);
        slots.clear();
        NextCase();
    }
}

TEST_F(SlotTest, AWalkThatStopsShortFreesTheSlot) {
    Intersector* path = Flat("A", 0, 0);
    Settle();
    SlotGroup* group = Group();
    SlotPlaceable* placeable = Carrier(path);
    Frames(1);
    placeable->walker->MoveToParameter(0.5f, false);
    // Goes frame by frame to catch the moment of the claim, while the walker is still on its way
    // to the slot.
    for (int i = 0; i < 20 * 60 && !placeable->claimedSlot; ++i) Frames(1);
    ASSERT_EQ(placeable->claimedSlot.get(), slots[0]);
    EXPECT_TRUE(group->filled[0]);
    // The slot is free as soon as the walk stops, with no frame in between, and the component
    // stays on, unlike after a delivery.
    placeable->walker->Stop();
    EXPECT_FALSE(placeable->claimedSlot);
    EXPECT_FALSE(group->filled[0]);
    EXPECT_TRUE(placeable->enabled());
    EXPECT_NEAR(crate->transform()->position().y, 3, 1e-4) << "nothing set down";
}

}  // namespace
}  // namespace world_test
