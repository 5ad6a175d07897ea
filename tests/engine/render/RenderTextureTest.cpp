/*
 * Tests how temporary render textures are pooled and how a render texture's description is checked
 * and frozen. The pool tests compare raw pointers: a request that returns the same address was
 * served from the pool. Time matters there too, since a released texture stays available for a few
 * frames and is destroyed after many. The last test follows one texture through creation, refused
 * changes, release and change again. Expected failures show up as logged errors, which the tests
 * count.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/render/RenderTexture.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class RenderTextureTest : public testing_support::WorldTest {};

// The defaults are the base request, so each case can differ from it in a single field and show
// that this field takes part in the match.
struct Description {
    int width = 64, height = 32, depth = 0;
    RenderTextureFormat format = RenderTextureFormat::Default;
    int antiAliasing = 1;

    RenderTexture* Get() const {
        return RenderTexture::GetTemporary(width, height, depth, format, RenderTextureReadWrite::Default, antiAliasing);
    }
};

TEST_F(RenderTextureTest, GetTemporaryReusesAReleasedTextureOfTheSameDescription) {
    struct Case {
        const char* name;
        Description second;
        bool releaseFirst;
        bool same;
    };
    const Description base;
    // Depth 8 is the one differing value that still matches: it ends up with the same depth bits
    // as the base depth of 0, while 24 does not.
    const Case cases[] = {
        {"released, same description", base, true, true},
        {"still held", base, false, false},
        {"another width", {65, 32, 0, RenderTextureFormat::Default, 1}, true, false},
        {"another depth", {64, 32, 24, RenderTextureFormat::Default, 1}, true, false},
        {"depth rounding to the same bits", {64, 32, 8, RenderTextureFormat::Default, 1}, true, true},
        {"another format", {64, 32, 0, RenderTextureFormat::ARGBHalf, 1}, true, false},
        {"another anti-aliasing", {64, 32, 0, RenderTextureFormat::Default, 4}, true, false},
    };
    for (const Case& c : cases) {
        // A new World per case keeps textures obtained by an earlier case out of the comparison.
        World fresh;
        RenderTexture* first = base.Get();
        EXPECT_TRUE(first->IsCreated()) << c.name;
        if (c.releaseFirst) RenderTexture::ReleaseTemporary(first);
        RenderTexture* second = c.second.Get();
        EXPECT_EQ(second == first, c.same) << c.name;
        EXPECT_EQ(second->width(), c.second.width) << c.name;
        EXPECT_EQ(second->height(), c.second.height) << c.name;
    }
}

TEST_F(RenderTextureTest, PooledTexturesLeftUnusedForAWhileAreDestroyed) {
    RenderTexture* first = RenderTexture::GetTemporary(16, 16);
    // The Ref turns false when the object is destroyed, which the raw pointer cannot show.
    Ref<RenderTexture> held(first);
    RenderTexture::ReleaseTemporary(first);
    Frames(3);
    // This request takes the texture out of the pool again, so it has to be released a second time
    // before the long wait.
    EXPECT_EQ(RenderTexture::GetTemporary(16, 16), first) << "a few frames later it is still pooled";
    RenderTexture::ReleaseTemporary(first);
    Frames(30);
    // Another size is requested so that this call cannot take the 16x16 texture back into use.
    RenderTexture* later = RenderTexture::GetTemporary(8, 8);
    Frames(1);
    EXPECT_FALSE(held) << "destroyed once unused for long";
    EXPECT_NE(later, nullptr);
}

TEST_F(RenderTextureTest, ReleasingATextureThatIsNotPooledIsAnError) {
    RenderTexture* own = RenderTexture::New(8, 8, 0);
    RenderTexture::ReleaseTemporary(own);
    RenderTexture::ReleaseTemporary(nullptr);
    // Two releases but one error: releasing null is silently accepted.
    EXPECT_EQ(CountLogs(LogType::Error, "is not a temporary render texture"), 1);
}

TEST_F(RenderTextureTest, CreateChecksTheSizeAndFreezesTheDescription) {
    struct Case {
        const char* name;
        int width, height;
        bool created;
    };
    const Case cases[] = {
        {"ordinary", 4, 128, true},
        {"zero width", 0, 16, false},
        {"negative height", 16, -1, false},
        {"too large", 100000, 16, false},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::New(c.width, c.height, 0);
        EXPECT_EQ(rt->Create(), c.created) << c.name;
        EXPECT_EQ(rt->IsCreated(), c.created) << c.name;
    }
    // One error for each of the three refused sizes.
    EXPECT_EQ(CountLogs(LogType::Error, "cannot create"), 3);

    RenderTexture* rt = RenderTexture::New(4, 128, 16);
    EXPECT_EQ(rt->depth(), 16);
    EXPECT_EQ(rt->mipmapCount(), 1) << "mip maps are off unless asked for";
    EXPECT_EQ(rt->wrapMode(), TextureWrapMode::Clamp);
    ASSERT_TRUE(rt->Create());
    // Once created, both setters leave the value alone and log an error, hence the count of 2
    // below.
    rt->set_width(8);
    rt->set_depth(24);
    EXPECT_EQ(rt->width(), 4);
    EXPECT_EQ(rt->depth(), 16);
    EXPECT_EQ(CountLogs(LogType::Error, "cannot change"), 2);
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
    rt->set_width(8);
    EXPECT_EQ(rt->width(), 8);
    rt->set_useMipMap(true);
    // The longer side decides: 128 halves seven times to reach 1, which makes 8 levels, where the
    // width of 8 alone would give 4.
    EXPECT_EQ(rt->mipmapCount(), 8);
}

}  // namespace
