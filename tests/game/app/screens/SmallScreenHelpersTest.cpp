// The left-right event splitter and the resource sprite loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "game/app/screens/LeftRightEventSplitter.h"
#include "game/app/screens/ResourceSpriteLoader.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class SmallScreenHelpersTest : public testing_support::WorldTest {};

TEST_F(SmallScreenHelpersTest, TheSplitterSendsAComponentByItsSide) {
    auto* splitter = GameObject::Create("Splitter")->AddComponent<game::LeftRightEventSplitter>();
    // The splitter's own x of 1 is the dividing line for the cases below, which lie at 0.5, 1 and
    // 3.
    splitter->transform()->set_position({1, 0, 0});
    // The listeners capture this list by reference, so it has to outlive the calls to Split. One
    // list for both sides also records the order of the events.
    std::vector<std::string> heard;
    splitter->onLeft.AddListener(
        Action<Ref<Component>>([&](Ref<Component> c) { heard.push_back("left " + c->name()); }));
    splitter->onRight.AddListener(
        Action<Ref<Component>>([&](Ref<Component> c) { heard.push_back("right " + c->name()); }));
    struct Case {
        const char* name;
        float x;
    } cases[] = {{"a", 0.5f}, {"b", 1.0f}, {"c", 3.0f}};
    // The objects sit at y = 5 while the splitter is at 0, which shows that height plays no part
    // in choosing the side.
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->transform()->set_position({c.x, 5, 0});
        splitter->Split(Ref<Component>(go->transform()));
    }
    // A null component is sent to neither side, so the list still has three entries.
    splitter->Split(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"left a", "right b", "right c"})) << "equal x goes right";
}

TEST_F(SmallScreenHelpersTest, TheLoaderPutsTheCursorSpriteOnItsImage) {
    GameObject* go = GameObject::Create("Cursor");
    auto* image = go->AddComponent<Image>();
    go->AddComponent<game::ResourceSpriteLoader>();
    // The test assigns no sprite itself. One frame is enough for the loader to find the image on
    // its own object and fill it.
    Frames(1);
    // Stops the test here if loading failed, as the next line reads through the sprite to its
    // texture.
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->texture()->width(), 32);
}

}  // namespace
