#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/animation/TwoColorBlend.h"
#include "support/TestWorld.h"

using namespace engine;
using game::TwoColorBlend;

namespace {

class TwoColorBlendTest : public testing_support::WorldTest {};

TEST_F(TwoColorBlendTest, BlendsTheSpriteBetweenTheTwoColours) {
    GameObject* go = GameObject::Create("Bar");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* blend = go->AddComponent<TwoColorBlend>();
    ASSERT_EQ(blend->graphic.get(), sprite) << "found on Awake";
    blend->SetColorA(Color(0, 0, 0, 1));
    EXPECT_EQ(sprite->color, Color(0, 0, 0, 1)) << "colour A shows at once";
    blend->SetColorB(Color(1, 0.5f, 0, 1));
    EXPECT_EQ(sprite->color, Color(0, 0, 0, 1)) << "colour B is only stored";
    struct Case {
        float t;
        Color shown;
    } cases[] = {{0, Color(0, 0, 0, 1)},
                 {0.5f, Color(0.5f, 0.25f, 0, 1)},
                 {1, Color(1, 0.5f, 0, 1)},
                 {1.5f, Color(1, 0.5f, 0, 1)},
                 {-1, Color(0, 0, 0, 1)}};
    for (const Case& c : cases) {
        blend->Blend(c.t);
        EXPECT_EQ(sprite->color, c.shown) << c.t;
    }
    EXPECT_EQ(CountLogs(LogType::Log, "blend "), 5);
}

TEST_F(TwoColorBlendTest, WithoutAGraphicNothingHappens) {
    auto* blend = GameObject::Create("Bare")->AddComponent<TwoColorBlend>();
    EXPECT_FALSE(blend->graphic);
    blend->SetColorA(Color(1, 0, 0, 1));
    blend->Blend(0.5f);
    EXPECT_EQ(blend->ColorA(), Color(1, 0, 0, 1));
    EXPECT_EQ(blend->ColorB(), Color(0.691f, 0.808f, 1.0f, 1));
    EXPECT_EQ(CountLogs(LogType::Log, "blend "), 0);
}

}  // namespace
