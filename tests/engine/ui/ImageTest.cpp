/*
 * Checks how an Image fills its rectangle: sliced, simply stretched, with the middle left out,
 * with borders that do not fit, and without a sprite. The sprite tests share Draw, which places a
 * nine-slice sprite of three flat colours near the lower left of the screen and steps the world,
 * so a probed pixel tells which part of the sprite landed there.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {

const Color kCorner(1, 0, 0, 1);
const Color kEdge(0, 1, 0, 1);
const Color kMiddle(0, 0, 1, 1);

// A 12 x 12 sprite with a 4-pixel border: red corners, green edges, a blue middle.
Sprite* NineSlice() {
    Texture2D* t = Texture2D::Create(12, 12);
    // Point filtering keeps the three colours unmixed when the sprite is stretched, so
    // neighbouring pixels can be told apart.
    t->set_filterMode(FilterMode::Point);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // Columns and rows 0 to 3 and 8 to 11 are border: (5, 9) is in a border row alone and
            // becomes green, (5, 5) blue.
            bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            t->SetPixel(x, y, edgeX && edgeY ? kCorner : edgeX || edgeY ? kEdge : kMiddle);
        }
    t->Apply();
    return Sprite::Create(t, Rect(0, 0, 12, 12), {0.5f, 0.5f}, 100.0f, Vector4(4, 4, 4, 4));
}

class ImageTest : public ui_testing::UITest {
protected:
    // An image of `size` in the lower left of the screen, one pixel in.
    Image* Draw(Vector2 size, Image::Type type, bool fillCenter = true) {
        MakeCamera();
        Canvas* canvas = MakeCanvas();
        GameObject* go = MakeRect(canvas, "Image", {}, size);
        auto* r = go->GetComponent<RectTransform>();
        // With anchors and pivot all at zero, the anchored position is the lower left corner in
        // pixels; the row and column left free at 0 let a test probe the background.
        r->anchorMin = r->anchorMax = Vector2::zero();
        r->pivot = Vector2::zero();
        r->anchoredPosition = Vector2(1, 1);
        auto* image = go->AddComponent<Image>();
        image->sprite = Ref(NineSlice());
        image->type = type;
        image->fillCenter = fillCenter;
        // Steps the current world, since the caller may have made a fresh one after the fixture's.
        World::current().Step(1.0f / 60.0f);
        return image;
    }
};

TEST_F(ImageTest, ASlicedImageKeepsItsCornersAtTheirSize) {
    struct Case {
        const char* name;
        Vector2 size;
    } cases[] = {{"small", {20, 16}}, {"wide", {60, 20}}, {"tall", {24, 44}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        Device()->Attach(fresh);
        Screen::SetResolution(kWidth, kHeight, false);
        Draw(c.size, Image::Type::Sliced);
        // One past the last pixel: at 20 x 16 they are 21 and 17, so the right corners fill x from
        // 17 to 20 and (21, 17) is background.
        int right = 1 + int(c.size.x), top = 1 + int(c.size.y);
        // Each corner is 4 x 4 pixels: its inner pixel is red, the next one in is not.
        struct Probe {
            int x, y;
            Color color;
        } probes[] = {
            {1, 1, kCorner},
            {4, 4, kCorner},
            {5, 4, kEdge},
            {4, 5, kEdge},
            {right - 1, 1, kCorner},
            {right - 4, 4, kCorner},
            {right - 5, 4, kEdge},
            {right - 1, top - 1, kCorner},
            {right - 4, top - 4, kCorner},
            {right - 4, top - 5, kEdge},
            {1, top - 1, kCorner},
            {4, top - 4, kCorner},
            {5, top - 4, kEdge},
            {(1 + right) / 2, (1 + top) / 2, kMiddle},
            {(1 + right) / 2, 2, kEdge},
            {0, 0, Color::black()},
            {right, top, Color::black()},
        };
        for (const Probe& p : probes) EXPECT_TRUE(Near(Pixel(p.x, p.y), p.color)) << "at " << p.x << ", " << p.y;
    }
}

TEST_F(ImageTest, SimpleStretchesTheWholeSpriteAndSlicedCanLeaveTheMiddleOut) {
    Draw({24, 24}, Image::Type::Simple);
    // Twice the sprite's size: each corner is 8 x 8 pixels.
    EXPECT_TRUE(Near(Pixel(8, 8), kCorner));
    // The image starts at 1 and doubles the sprite, so x = 10 falls on texel (10 - 1) / 2 = 4,
    // just past the corner.
    EXPECT_TRUE(Near(Pixel(10, 4), kEdge));
    EXPECT_TRUE(Near(Pixel(13, 13), kMiddle));

    World fresh;
    Device()->Attach(fresh);
    Screen::SetResolution(kWidth, kHeight, false);
    Draw({24, 24}, Image::Type::Sliced, false);
    EXPECT_TRUE(Near(Pixel(13, 13), Color::black()));
    EXPECT_TRUE(Near(Pixel(13, 2), kEdge));
}

TEST_F(ImageTest, BordersLargerThanTheRectangleShrinkTogether) {
    // 6 x 6 pixels: the 4 + 4 borders become 3 + 3, corners meet in the middle.
    Draw({6, 6}, Image::Type::Sliced);
    EXPECT_TRUE(Near(Pixel(1, 1), kCorner));
    // The image covers pixels 1 to 6; 1 to 3 belong to the lower left corner and 4 to 6 to the
    // upper right.
    EXPECT_TRUE(Near(Pixel(3, 3), kCorner));
    EXPECT_TRUE(Near(Pixel(4, 4), kCorner));
    EXPECT_TRUE(Near(Pixel(7, 7), Color::black()));
}

TEST_F(ImageTest, WithoutASpriteTheImageIsItsColour) {
    MakeCamera();
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas, {0, 0}, {10, 10}, Color(1, 1, 0, 1));
    Frames(1);
    EXPECT_TRUE(Near(Pixel(32, 24), Color(1, 1, 0, 1)));
    EXPECT_TRUE(Near(Pixel(32, 30), Color::black()));
}

}  // namespace
