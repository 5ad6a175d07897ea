/*
 * Draws a sprite whose four pixels all differ in colour and samples the screen at known world
 * positions, so a wrong pivot, flip, tint or blend shows as a wrong colour. The fixture supplies
 * the texture and the sprite object; a test then changes the renderer, its material or its
 * position, runs Frames, and only then samples. The closing test draws nothing and checks the
 * measurements that Sprite::Create works out.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "support/OffscreenRender.h"

using namespace engine;

namespace {

class SpriteRendererTest : public testing_support::OffscreenRenderTest {
protected:
    // 2x2: red, green along the bottom; blue, white along the top; half
    // transparent where asked.
    Texture2D* Checker(float alpha = 1.0f) {
        Texture2D* t = Texture2D::Create(2, 2);
        // Point filtering keeps each pixel a flat square, so samples do not pick up a mix of
        // neighbouring colours.
        t->set_filterMode(FilterMode::Point);
        t->SetPixels(std::vector<Color>{Color(1, 0, 0, alpha), Color(0, 1, 0, alpha), Color(0, 0, 1, alpha),
                                        Color(1, 1, 1, alpha)});
        // SetPixels alone does not reach the drawn texture; Apply sends the pixels on.
        t->Apply();
        return t;
    }

    // Two world units a side.
    SpriteRenderer* MakeSprite(Texture2D* texture, Vector3 position = {}) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->set_position(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        // Two pixels at one pixel per unit make two units, and the middle pivot puts them from -1
        // to 1 around the object. Samples at 0.5 either side of its position therefore hit pixel
        // centres.
        r->sprite = Ref(Sprite::Create(texture, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 1.0f));
        return r;
    }
};

TEST_F(SpriteRendererTest, ASpriteIsItsTextureAroundItsPivot) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    SpriteRenderer* r = MakeSprite(Checker());
    EXPECT_EQ(r->sharedMaterial()->shader(), Shader::Find("Sprites/Default"));
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {-0.5f, -0.5f, 0}), Color::red()));
    EXPECT_TRUE(Near(PixelAt(camera, {0.5f, -0.5f, 0}), Color::green()));
    EXPECT_TRUE(Near(PixelAt(camera, {-0.5f, 0.5f, 0}), Color::blue()));
    EXPECT_TRUE(Near(PixelAt(camera, {0.5f, 0.5f, 0}), Color::white()));
    // The sprite ends at x = 1, so this point shows the background.
    EXPECT_TRUE(Near(PixelAt(camera, {1.5f, 0, 0}), Color::black()));
    EXPECT_EQ(r->bounds(), Bounds({0, 0, 0}, {2, 2, 0}));
}

TEST_F(SpriteRendererTest, FlipsMirrorAboutThePivotAndColourTints) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    SpriteRenderer* r = MakeSprite(Checker());
    struct Case {
        const char* name;
        bool flipX, flipY;
        Color tint;
        Color lowerLeft;
    };
    // Only the lower left is sampled, and each flip brings a different corner there: across brings
    // green, up brings blue, both bring white from the opposite corner. The tint multiplies: (1,
    // 0, 0) by (0.5, 1, 1) gives (0.5, 0, 0).
    const Case cases[] = {
        {"flipped across", true, false, Color::white(), Color::green()},
        {"flipped up", false, true, Color::white(), Color::blue()},
        {"both", true, true, Color::white(), Color::white()},
        {"tinted", false, false, Color(0.5f, 1, 1, 1), Color(0.5f, 0, 0)},
    };
    for (const Case& c : cases) {
        // All three fields are assigned each time, so no flip or tint is left over from the case
        // before.
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        r->color = c.tint;
        Frames(1);
        EXPECT_TRUE(Near(PixelAt(camera, {-0.5f, -0.5f, 0}), c.lowerLeft)) << c.name;
    }
}

TEST_F(SpriteRendererTest, ATransparentSpriteBlendsOverAnOpaqueMeshAndHidesBehindOne) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    // The quad is at z = 1, farther from the camera at z = -10 than the sprite at z = 0, and is
    // scaled up to lie behind the sampled corner.
    MakeQuadObject(MakeMaterial("Unlit/Color", Color::blue()), {0, 0, 1}, {3, 3, 1});
    SpriteRenderer* sprite = MakeSprite(Checker(0.5f), {0, 0, 0});
    Frames(1);
    // Red at half alpha over blue.
    EXPECT_TRUE(Near(PixelAt(camera, {-0.5f, -0.5f, 0}), Color(0.5f, 0, 0.5f), 3));
    // Now the sprite is beyond the quad. Blending without regard to depth would show the purple
    // mix again.
    sprite->transform()->set_position({0, 0, 2});
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {-0.5f, -0.5f, 2}), Color::blue())) << "behind the opaque quad";
}

TEST_F(SpriteRendererTest, TheDefaultMaterialIsSharedUntilARendererAsksForItsOwn) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    SpriteRenderer* a = MakeSprite(Checker(), {-1, 0, 0});
    SpriteRenderer* b = MakeSprite(Checker(), {1, 0, 0});
    // The list stays empty although sharedMaterial() returns a material, so the default is a
    // fallback and not a stored entry.
    EXPECT_TRUE(a->sharedMaterials.empty()) << "nothing for a scene file to name";
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // From here on a has a material of its own, so the zero alpha set below must not reach b.
    Material* own = a->material();
    ASSERT_NE(own, b->sharedMaterial());
    EXPECT_EQ(own->shader(), Shader::Find("Sprites/Default"));
    own->set_color(Color(1, 1, 1, 0));
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {-1.5f, -0.5f, 0}), Color::black())) << "faded out";
    EXPECT_TRUE(Near(PixelAt(camera, {0.5f, -0.5f, 0}), Color::red()));
}

TEST_F(SpriteRendererTest, NoSpriteOrTextureDrawsNothing) {
    MakeCamera({0, 0, -10}, true, Color::black());
    SpriteRenderer* r = MakeSprite(Checker());
    // None of the sprite's four colours is black, so black at the centre can only be the
    // background.
    r->sprite = nullptr;
    Frames(1);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::black()));
    EXPECT_FALSE(r->isVisible());
}

TEST(Sprite, AWholeTextureSpriteIsCentredAtAHundredPixelsAUnit) {
    // There is no fixture here, so the test makes its own World for the texture and the sprites.
    World world;
    Texture2D* t = Texture2D::Create(200, 50);
    Sprite* s = Sprite::Create(t);
    EXPECT_EQ(s->texture(), t);
    EXPECT_EQ(s->rect(), Rect(0, 0, 200, 50));
    EXPECT_EQ(s->pivot(), Vector2(100, 25)) << "in pixels, as the engine gives it";
    EXPECT_EQ(s->pixelsPerUnit(), 100.0f);
    // 200 / 100 = 2 and 50 / 100 = 0.5 units, centred on the middle pivot.
    EXPECT_EQ(s->bounds(), Bounds({0, 0, 0}, {2, 0.5f, 0}));
    // The right half of the texture at 50 pixels a unit measures 2 by 1. With the pivot in its
    // lower left corner, the far vertex is (2, 1), and u starts at 100 / 200 = 0.5.
    Sprite* part = Sprite::Create(t, Rect(100, 0, 100, 50), {0, 0}, 50);
    EXPECT_EQ(part->vertices()[3], Vector2(2, 1));
    EXPECT_EQ(part->uv()[0], Vector2(0.5f, 0));
}

}  // namespace
