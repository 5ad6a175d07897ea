// The screen zone hears the pointer input manager's ups (or downs) and
// reacts only inside its rectangle; ReparentToRoot lifts an object to its
// root and leaves a root alone.
#include <gtest/gtest.h>

#include "WorldObjectsFixture.h"
#include "game/world/ReparentToRoot.h"
#include "game/world/ScreenRectZone.h"

namespace world_test {
namespace {

using ScreenRectZoneTest = WorldObjectsTest;

// The rectangle is in fractions of the screen: it starts at half the width and takes the full
// height, so only x decides here. The case at 513 is just inside that left edge.
TEST_F(ScreenRectZoneTest, OnlyPointersReleasedInTheRightHalfCount) {
    auto* zone = GameObject::Create("Zone")->AddComponent<game::ScreenRectZone>();
    zone->normalizedRect = Rect(0.5f, 0, 0.5f, 1);
    int heard = 0;
    zone->onPointerInZone.AddListener(Action<>([&] { ++heard; }));
    // The zone needs a frame to start before it can hear the input.
    Frames(1);
    struct Case {
        const char* name;
        Vector2 at;
        int heard;
    };
    const Case cases[] = {
        {"right half", {800, 100}, 1},
        {"left half", {200, 600}, 0},
        {"just right of the middle", {513, 384}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard = 0;
        input.Down(0, c.at);
        EXPECT_EQ(heard, 0) << "downs are not listened to";
        input.Up(0, c.at);
        EXPECT_EQ(heard, c.heard);
    }
    zone->set_enabled(false);
    heard = 0;
    // The tap is inside the rectangle, so only the disabling can explain the silence.
    input.Tap(0, {800, 100});
    EXPECT_EQ(heard, 0) << "disabled";
}

TEST_F(ScreenRectZoneTest, ReparentToRootLiftsAnObjectAndLeavesARoot) {
    GameObject* root = GameObject::Create("Root");
    GameObject* middle = GameObject::Create("Middle");
    middle->transform()->SetParent(root->transform(), false);
    middle->transform()->set_localPosition({1, 0, 0});
    GameObject* leaf = GameObject::Create("Leaf");
    leaf->transform()->SetParent(middle->transform(), false);
    leaf->transform()->set_localPosition({0, 2, 0});
    leaf->AddComponent<game::ReparentToRoot>();
    // The root carries the component as well: having no parent, it must stay where it is and not
    // become its own child.
    root->AddComponent<game::ReparentToRoot>();
    Frames(1);
    // The leaf ends under the topmost ancestor, not loose in the scene. Its offsets of 1 and 2 add
    // up to (1, 2, 0), and that world position survives the move.
    EXPECT_EQ(leaf->transform()->parent(), root->transform());
    EXPECT_EQ(leaf->transform()->position(), Vector3(1, 2, 0));
    EXPECT_EQ(root->transform()->parent(), nullptr);
}

}  // namespace
}  // namespace world_test
