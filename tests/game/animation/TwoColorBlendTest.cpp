/*
 * Checks a component that mixes two stored colours and writes the result to a UI graphic or,
 * failing that, to a sprite. Its target is looked up as soon as it is added, so the tests put the
 * renderer or image on the object first. Setting the first colour shows it at once, while the
 * second appears only through Blend.
 */
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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
    ASSERT_EQ(blend->spriteRenderer.get(), sprite) << "found on Awake";
    EXPECT_FALSE(blend->graphic);
    blend->SetColorA(Color(0, 0, 0, 1));
    EXPECT_EQ(sprite->color, Color(0, 0, 0, 1)) << "colour A shows at once";
    blend->SetColorB(Color(1, 0.5f, 0, 1));
    EXPECT_EQ(sprite->color, Color(0, 0, 0, 1)) << "colour B is only stored";
    struct Case {
        float t;
        // Halfway gives (0.5, 0.25, 0); 1.5 and -1 are clamped to the two end colours.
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
    // One log line for each Blend call; setting the colours logs none.
    EXPECT_EQ(CountLogs(LogType::Log, "blend "), 5);
}

TEST_F(TwoColorBlendTest, TintsAUIGraphicBeforeASprite) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Panel");
    go->transform()->SetParent(canvas->transform());
    // Added before the image, so the graphic is not preferred merely for coming first.
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* image = go->AddComponent<Image>();
    auto* blend = go->AddComponent<TwoColorBlend>();
    ASSERT_EQ(blend->graphic.get(), image);
    blend->SetColorA(Color(0, 0, 1, 1));
    blend->SetColorB(Color(1, 0, 1, 1));
    blend->Blend(0.25f);
    // Red goes a quarter of the way from 0 to 1, while blue is 1 in both colours.
    EXPECT_EQ(image->color, Color(0.25f, 0, 1, 1));
    EXPECT_EQ(sprite->color, Color::white()) << "the sprite is left alone";
}

TEST_F(TwoColorBlendTest, WithoutAGraphicNothingHappens) {
    auto* blend = GameObject::Create("Bare")->AddComponent<TwoColorBlend>();
    EXPECT_FALSE(blend->graphic);
    EXPECT_FALSE(blend->spriteRenderer);
    blend->SetColorA(Color(1, 0, 0, 1));
    blend->Blend(0.5f);
    // The colours are stored even with nothing to tint. Colour B was never set, so the next check
    // reads its default.
    EXPECT_EQ(blend->ColorA(), Color(1, 0, 0, 1));
    EXPECT_EQ(blend->ColorB(), Color(0.691f, 0.808f, 1.0f, 1));
    // Without a target, Blend returns before it logs.
    EXPECT_EQ(CountLogs(LogType::Log, "blend "), 0);
}

}  // namespace
