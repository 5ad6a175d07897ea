/*
 * Checks that a hill passes blocked-touch feedback on to the hills below it in the hierarchy. A
 * probe hill writes its name into the journal when it is notified, so the journal shows who was
 * reached and in what order. The group gathers its list when it starts, and forwarding before that
 * throws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/shaping/ChildComponentGroup.h"
#include "game/shaping/DraggableSpline.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ChildComponentGroup;

namespace {

// A hill part that only notes the blocked-touch feedback it is given.
class BlockedProbe : public game::DraggableSpline {
    ENGINE_OBJECT(BlockedProbe, game::DraggableSpline)
public:
    // Replaces the start-up of the base class, as these bare objects are given no spline to work
    // on.
    void Start() override {}
    void OnTouchBlocked() override { testing_support::Note(name()); }
};

ENGINE_REGISTER(BlockedProbe) {}

class ChildComponentGroupTest : public testing_support::WorldTest {};

TEST_F(ChildComponentGroupTest, ForwardsToTheChildHillsAndNotToItself) {
    GameObject* hill = GameObject::Create("Hill");
    hill->AddComponent<BlockedProbe>();
    for (const char* name : {"Left part", "Right part"}) {
        GameObject* part = GameObject::Create(name);
        // The parts are attached before the frame in which the group collects its components, so
        // they are in the list.
        part->transform()->SetParent(hill->transform());
        part->AddComponent<BlockedProbe>();
    }
    auto* group = hill->AddComponent<ChildComponentGroup>();
    EXPECT_THROW(group->ForwardToChildren(), game::NullReferenceError) << "before the group started";
    Frames(1);
    ASSERT_TRUE(group->components.has_value());
    EXPECT_EQ(group->components->size(), 3u) << "the group's own hill is listed too";
    group->ForwardToChildren();
    // The list has three entries but the journal two: forwarding skips the group's own object,
    // although the list contains it.
    EXPECT_EQ(testing_support::Journal(), (std::vector<std::string>{"Left part", "Right part"}));
}

}  // namespace
