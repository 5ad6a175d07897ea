/*
 * Checks that a drag or a press on an object with one of the two stop components ends the player's
 * walk. Each case builds a path, a walker with the player tag and a separate handle object that
 * carries the component. The walker is sent off, and the component's event method is called
 * directly, without passing through the input system. The menu path in the type's metadata is
 * compared as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/TypeInfo.h"
#include "engine/input/PointerEventData.h"
#include "game/walkers/PlayerWalker.h"
#include "game/walkers/StopCharacter.h"
#include "tests/game/walkers/WalkerNetFixture.h"

namespace walkers_test {
namespace {

using game::StopCharacterOnDrag;
using game::StopCharacterOnPointerDown;

class StopCharacterTest : public WalkerNetTest {};

// The two older stop components still stop the player in old scenes.
TEST_F(StopCharacterTest, ADragOrAPressStopsThePlayer) {
    // The two components share no method to call, so each case brings its own functions for adding
    // the component and for raising its event.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        std::function<void(GameObject*, PointerEventData&)> raise;
        const char* menuPath;
        const TypeInfo* type;
    } cases[] = {
        {"on drag", [](GameObject* go) { go->AddComponent<StopCharacterOnDrag>(); },
         [](GameObject* go, PointerEventData& data) { go->GetComponent<StopCharacterOnDrag>()->OnDrag(data); },
         "Deprecated/StopCharacterOnDrag", &StopCharacterOnDrag::StaticType()},
        {"on pointer down", [](GameObject* go) { go->AddComponent<StopCharacterOnPointerDown>(); },
         [](GameObject* go, PointerEventData& data) {
             go->GetComponent<StopCharacterOnPointerDown>()->OnPointerDown(data);
         },
         "Deprecated/StopCharacterOnPointerDown", &StopCharacterOnPointerDown::StaticType()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NextCase();
        Intersector* path = Flat("Path", 0, 0);
        Settle();
        MoveOnSpline* player = Walker(path, 0.1f, "Character");
        // The stop component sits on another object and is given no link to the walker; the tag
        // marks this walker as the player.
        player->gameObject()->set_tag(std::string(game::kPlayerTag));
        GameObject* handle = GameObject::Create("Handle");
        c.add(handle);
        Frames(1);
        ASSERT_TRUE(player->MoveToParameter(0.9f, false));
        // Lets the walk get under way first. The way from 0.1 to 0.9 is far too long to be
        // finished in five frames, so standing still afterwards is due to the stop.
        Frames(5);
        PointerEventData data;
        c.raise(handle, data);
        EXPECT_FALSE(player->IsWalking());
        EXPECT_EQ(c.type->meta().menuPath, c.menuPath);
        // Removed at once, so that the next case starts without this handle.
        Object::DestroyImmediate(handle);
    }
}

}  // namespace
}  // namespace walkers_test
