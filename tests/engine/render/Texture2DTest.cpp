/*
 * Checks a texture's pixels in memory and then on screen. The Texture2DTest cases read and write
 * pixels directly, covering wrapping, formats, PNG data and refused input; the Texture2DDrawTest
 * cases run frames. Two copies of the pixels matter throughout: SetPixel and SetPixels change the
 * readable one, and Apply sends it to the one that is drawn. Pattern gives several tests the same
 * small image, in which a swapped row or column changes a checked colour.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "support/OffscreenRender.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Texture2DTest : public testing_support::WorldTest {};

// 3x2: the bottom row red, green, blue; the top row white, black, clear.
Texture2D* Pattern() {
    Texture2D* t = Texture2D::Create(3, 2);
    t->SetPixels(std::vector<Color>{Color::red(), Color::green(), Color::blue(), Color::white(), Color::black(),
                                    Color::clear()});
    return t;
}

TEST_F(Texture2DTest, PixelsOutsideWrapOrClampByTheWrapMode) {
    Texture2D* t = Pattern();
    struct Case {
        const char* name;
        TextureWrapMode mode;
        int x, y;
        Color expected;
    };
    // Column 3 of a texture 3 wide repeats to 3 - 3 = 0, red, while mirroring repeats the edge and
    // gives column 2, blue. Row -1 repeats to row 1, white. Clamping takes column 7 to 2 and row
    // -4 to 0. MirrorOnce at column 9 also ends on the last column, blue.
    const Case cases[] = {
        {"inside", TextureWrapMode::Repeat, 1, 0, Color::green()},
        {"repeat right", TextureWrapMode::Repeat, 3, 0, Color::red()},
        {"repeat below", TextureWrapMode::Repeat, 0, -1, Color::white()},
        {"clamp right", TextureWrapMode::Clamp, 7, 0, Color::blue()},
        {"clamp below", TextureWrapMode::Clamp, 1, -4, Color::green()},
        {"mirror right", TextureWrapMode::Mirror, 3, 0, Color::blue()},
        {"mirror left", TextureWrapMode::Mirror, -1, 1, Color::white()},
        {"mirror once far right", TextureWrapMode::MirrorOnce, 9, 0, Color::blue()},
    };
    for (const Case& c : cases) {
        t->set_wrapMode(c.mode);
        EXPECT_EQ(t->GetPixel(c.x, c.y), c.expected) << c.name;
    }
}

TEST_F(Texture2DTest, FormatsKeepWhatTheyStore) {
    Texture2D* rgb = Texture2D::Create(1, 1, TextureFormat::RGB24);
    rgb->SetPixel(0, 0, Color(1, 0, 0, 0.2f));
    // RGB24 has no room for alpha, so the 0.2 is lost and the pixel reads as opaque.
    EXPECT_EQ(rgb->GetPixel(0, 0), Color(1, 0, 0, 1));
    Texture2D* alpha = Texture2D::Create(1, 1, TextureFormat::Alpha8);
    alpha->SetPixel(0, 0, Color(0.2f, 0.3f, 0.4f, 0.6f));
    // Alpha8 keeps only alpha, and the colour reads as white. The comparison is in bytes because
    // 0.6 is stored as 0.6 * 255 = 153.
    EXPECT_EQ(Color32(alpha->GetPixel(0, 0)), Color32(255, 255, 255, 153));
}

TEST_F(Texture2DTest, PngRoundTripsPixelsAndOrientation) {
    Texture2D* t = Pattern();
    std::vector<uint8_t> png = t->EncodeToPNG();
    // A PNG signature is 8 bytes, so a longer result holds more than that. The ASSERT also guards
    // the index on the next line.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // Starts at another size, so LoadImage has to resize the texture as well as fill it.
    Texture2D* back = Texture2D::Create(1, 1);
    ASSERT_TRUE(back->LoadImage(png));
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
    // PNG stores the top row first. If only one of EncodeToPNG and LoadImage turned the rows over,
    // white would be here.
    EXPECT_EQ(back->GetPixel(0, 0), Color::red()) << "row 0 is the bottom row";
}

TEST_F(Texture2DTest, DataThatIsNoImageLeavesTheTextureAlone) {
    Texture2D* t = Pattern();
    std::vector<uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    std::string error;
    EXPECT_FALSE(t->LoadImage(junk, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(t->LoadImage(junk)) << "the reason is optional";
    // A successful load replaces size and pixels, so both are checked to be as before.
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->GetPixel(2, 0), Color::blue());
}

// A PNG signature and header chunk that claim the size; no pixel data.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // Writes each size with its most significant byte first, as PNG requires: 8193 becomes 0, 0,
    // 32, 1.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(v >> shift));
    for (uint8_t b : {8, 6, 0, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
    return bytes;
}

TEST_F(Texture2DTest, ImagesTooLargeOrNotPngAreRefusedBeforeDecoding) {
    // The header-only inputs have no pixels to decode, so a message naming their size must come
    // from the header alone. The 8193 x 1 case has few pixels in total, which shows that the limit
    // of 8192 applies to a single side.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"a header claiming 19536 x 17748", PngHeader(19536, 17748), "19536 x 17748 pixels; at most 8192"},
        {"one pixel too wide", PngHeader(8193, 1), "8193 x 1 pixels"},
        {"a bitmap",
         {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
         "not a PNG image"},
        {"a bare signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, "not a PNG image"},
    };
    for (const Case& c : cases) {
        Texture2D* t = Pattern();
        std::string error;
        EXPECT_FALSE(t->LoadImage(c.bytes, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(t->width(), 3) << c.name;
    }
}

TEST_F(Texture2DTest, BadBlocksAreRefusedWithAMessage) {
    Texture2D* t = Pattern();
    // Five colours for six pixels: the whole block is refused, and not even the first pixel turns
    // white.
    t->SetPixels(std::vector<Color>(5, Color::white()));
    EXPECT_EQ(t->GetPixel(0, 0), Color::red());
    EXPECT_EQ(CountLogs(LogType::Error, "Texture2D.SetPixels"), 1);
    t->SetPixel(9, 9, Color::white());
    // The block comes back row by row from the bottom: (1, 0), (2, 0), then (1, 1), (2, 1).
    EXPECT_EQ(t->GetPixels(1, 0, 2, 2),
              (std::vector<Color>{Color::green(), Color::blue(), Color::black(), Color::clear()}));
}

TEST_F(Texture2DTest, PixelsReleasedByApplyCannotBeRead) {
    Texture2D* t = Pattern();
    // The second argument gives up the readable copy once it has been sent.
    t->Apply(false, true);
    EXPECT_FALSE(t->isReadable());
    // Called only for the error it logs; the returned colour does not matter.
    t->GetPixel(0, 0);
    EXPECT_EQ(CountLogs(LogType::Error, "is not readable"), 1);
}

TEST_F(Texture2DTest, BilinearSamplingBlendsNeighbours) {
    Texture2D* t = Texture2D::Create(2, 1);
    t->set_wrapMode(TextureWrapMode::Clamp);
    t->SetPixel(0, 0, Color::black());
    t->SetPixel(1, 0, Color::white());
    // Pixel centres lie half a pixel in, so u = 0.5 on a width of 2 gives 0.5 * 2 - 0.5 = 0.5,
    // midway between black and white. u = 0.25 gives 0, exactly the first pixel.
    EXPECT_EQ(t->GetPixelBilinear(0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(t->GetPixelBilinear(0.25f, 0.5f), Color::black()) << "a pixel centre";
}

class Texture2DDrawTest : public testing_support::OffscreenRenderTest {};

TEST_F(Texture2DDrawTest, ATextureIsDrawnTheRightWayUpAndUpdatedByApply) {
    Camera* camera = MakeCamera({0, 0, -10}, true, Color::black());
    Texture2D* t = Pattern();
    t->set_filterMode(FilterMode::Point);
    t->Apply();
    Material* m = MakeMaterial("Unlit/Texture", Color::white());
    m->set_mainTexture(t);
    MakeQuadObject(m, {}, {3, 2, 1});
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {-2, -1, 0}), Color::red())) << "lower left";
    EXPECT_TRUE(Near(PixelAt(camera, {2, -1, 0}), Color::blue())) << "lower right";
    EXPECT_TRUE(Near(PixelAt(camera, {-2, 1, 0}), Color::white())) << "upper left";
    // Changes only the readable copy. The frame drawn before the next Apply must therefore still
    // show red.
    t->SetPixel(0, 0, Color::green());
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {-2, -1, 0}), Color::red())) << "not sent before Apply";
    t->Apply();
    Frames(1);
    EXPECT_TRUE(Near(PixelAt(camera, {-2, -1, 0}), Color::green()));
}

TEST_F(Texture2DDrawTest, ReadPixelsCopiesTheFrame) {
    MakeCamera({0, 0, -10}, false, Color(0, 0, 1));
    // There has to be a drawn frame before ReadPixels can copy from it.
    Frames(1);
    Texture2D* t = Texture2D::Create(4, 4);
    // Copies a 2 by 2 block of the frame to (1, 1), which fills (1, 1) to (2, 2). Pixel (0, 0)
    // keeps the clear colour of a new texture.
    t->ReadPixels(Rect(10, 10, 2, 2), 1, 1);
    EXPECT_EQ(t->GetPixel(1, 1), Color::blue());
    EXPECT_EQ(t->GetPixel(2, 2), Color::blue());
    EXPECT_EQ(t->GetPixel(0, 0), Color::clear()) << "outside the copied block";
}

}  // namespace
