/*
 * Checks that loaded assets belong to the World that loaded them, and that assets which refer to
 * each other in a ring still load. The tests write small WorldAsset files to temporary content and
 * read them through Assets. Load and PathOf answer for the current World, so a nested World
 * changes their answers until it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/core/ScriptableObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "support/TempContent.h"
#include "support/TestWorld.h"

using namespace engine;

namespace assetstest {

class WorldAsset : public ScriptableObject {
    ENGINE_OBJECT(WorldAsset, ScriptableObject)
public:
    int level = 0;
    // Lets one asset file name another, or itself, which the ring test needs.
    Ref<WorldAsset> next;
};

ENGINE_REGISTER(WorldAsset) { type.Field("level", &WorldAsset::level).Field("next", &WorldAsset::next); }

class AssetCache : public testing_support::WorldTest {
protected:
    AssetCache() { content.Write("data/shared.asset.json", R"({"type": "WorldAsset", "fields": {"level": 3}})"); }

    testing_support::TempContent content;
};

TEST_F(AssetCache, EachWorldLoadsAndFindsOnlyItsOwnAssets) {
    auto* outer = Assets::Load<WorldAsset>("data/shared.asset.json");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(Assets::Load<WorldAsset>("data/shared.asset.json"), outer) << "one object per file";
    {
        World inner;
        EXPECT_EQ(Assets::PathOf(outer), "") << "the inner world has not loaded it";
        auto* own = Assets::Load<WorldAsset>("data/shared.asset.json");
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, outer);
        // Changes the inner object only. The next Load must return it without reading the file
        // again, and the outer object must still hold 3 afterwards.
        own->level = 9;
        EXPECT_EQ(Assets::Load<WorldAsset>("data/shared.asset.json"), own);
        EXPECT_EQ(Assets::PathOf(own), "data/shared.asset.json");
    }
    // With the inner World gone, the outer one is current again and still has its first object.
    EXPECT_EQ(Assets::Load<WorldAsset>("data/shared.asset.json"), outer);
    EXPECT_EQ(outer->level, 3);
    EXPECT_EQ(Assets::PathOf(outer), "data/shared.asset.json");
}

TEST_F(AssetCache, AssetsThatReferToEachOtherWhileTheyLoadAreReportedAndLoad) {
    content.Write("data/self.asset.json",
                  R"({"type": "WorldAsset", "fields": {"next": {"asset": "data/self.asset.json"}}})");
    content.Write("data/ping.asset.json",
                  R"({"type": "WorldAsset", "fields": {"next": {"asset": "data/pong.asset.json"}}})");
    content.Write("data/pong.asset.json",
                  R"({"type": "WorldAsset", "fields": {"next": {"asset": "data/ping.asset.json"}}})");
    auto* self = Assets::Load<WorldAsset>("data/self.asset.json");
    ASSERT_NE(self, nullptr);
    // The asset loads, but the link that would close the ring is left null.
    EXPECT_EQ(self->next.get(), nullptr);
    EXPECT_EQ(
        CountLogs(LogType::Error, "refers to itself while it loads (data/self.asset.json > data/self.asset.json)"), 1);
    auto* ping = Assets::Load<WorldAsset>("data/ping.asset.json");
    ASSERT_NE(ping, nullptr);
    ASSERT_NE(ping->next.get(), nullptr);
    // Loading ping loads pong, whose link back meets ping still unfinished. Only that last link is
    // dropped; ping's own link to pong holds.
    EXPECT_EQ(ping->next->next.get(), nullptr);
    // The message lists the files in the order they were entered, ending with the one met twice.
    EXPECT_EQ(CountLogs(LogType::Error, "(data/ping.asset.json > data/pong.asset.json > data/ping.asset.json)"), 1);
}

}  // namespace assetstest
