// The row of copies a line cloner builds: spacing by the renderers' width,
// names, no cloner on the copies, and a second Clone replacing the row.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/world/LineCloner.h"
#include "support/TestWorld.h"

namespace world_test {
namespace {

using namespace engine;
using game::LineCloner;

// Post builds a template from two sprites and leaves the copying to the component, which puts its
// copies in a container child that Row looks up. Row gives null when no container exists, so the
// tests check it before use.
class LineClonerTest : public testing_support::WorldTest {
protected:
    // A fence post two units wide (two one-unit sprites side by side).
    LineCloner* Post(Vector3 at, int count) {
        GameObject* go = GameObject::Create("Post");
        go->SetActive(false);
        go->transform()->set_position(at);
        Sprite* sprite = Sprite::Create(Texture2D::Create(100, 100));
        // The sprites are centred at -0.5 and 0.5, so together they span -1 to 1. The width of 2
        // appears only when both child renderers are measured; one alone would give 1.
        for (float x : {-0.5f, 0.5f}) {
            GameObject* part = GameObject::Create("Part");
            part->transform()->SetParent(go->transform(), false);
            part->transform()->set_localPosition({x, 0, 0});
            part->AddComponent<SpriteRenderer>()->sprite = Ref(sprite);
        }
        auto* cloner = go->AddComponent<LineCloner>();
        // The count is set before activation because the row is built from it when the component
        // starts.
        cloner->count = count;
        go->SetActive(true);
        return cloner;
    }

    static Transform* Row(LineCloner* cloner) { return cloner->transform()->Find(LineCloner::kContainerName); }
};

TEST_F(LineClonerTest, StartBuildsARowOfCopiesOneWidthApart) {
    LineCloner* cloner = Post({1, 2, 3}, 3);
    Frames(2);
    Transform* row = Row(cloner);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->localPosition(), Vector3::zero());
    ASSERT_EQ(row->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Transform* copy = row->GetChild(i);
        EXPECT_EQ(copy->gameObject()->name(), "Post (" + std::to_string(i) + ")");
        // The post itself stands at x 1 and takes the first place, so the copies follow at 3, 5
        // and 7.
        EXPECT_NEAR(copy->position().x, 1 + 2 * (i + 1), 1e-4);
        EXPECT_EQ(copy->position().y, 2);
        EXPECT_EQ(copy->position().z, 3);
        EXPECT_EQ(copy->GetComponent<LineCloner>(), nullptr) << "copies do not clone themselves";
        EXPECT_EQ(copy->Find(LineCloner::kContainerName), nullptr);
        // Two children means only the sprite parts were copied, with no nested row.
        EXPECT_EQ(copy->childCount(), 2);
    }
    EXPECT_EQ(GameObject::Find("Post(Clone)"), nullptr) << "the template is gone";
}

TEST_F(LineClonerTest, CloningAgainReplacesTheRow) {
    LineCloner* cloner = Post({0, 0, 0}, 2);
    Frames(1);
    cloner->count = 4;
    cloner->Clone();
    // The result is read a frame later, by which time the earlier row has to be gone; a leftover
    // would make four children of the post instead of three.
    Frames(1);
    ASSERT_NE(Row(cloner), nullptr);
    EXPECT_EQ(Row(cloner)->childCount(), 4);
    EXPECT_EQ(cloner->transform()->childCount(), 3) << "two parts and one row";
}

}  // namespace
}  // namespace world_test
