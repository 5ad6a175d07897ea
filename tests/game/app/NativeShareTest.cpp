#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/app/NativeShare.h"
#include "game/app/native/NativeOverlay.h"
#include "game/app/native/ShareStandIn.h"
#include "support/OffscreenRender.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::NativeShare;
using game::ShareStandIn;

namespace {

// The records are static and outlive a test, so without this a check such as Shares().size() == 1
// would also count what earlier tests left.
void ClearNative() {
    ShareStandIn::Clear();
    game::NativeOverlay::Clear();
}

class NativeShareTest : public testing_support::WorldTest {
protected:
    NativeShareTest() { ClearNative(); }

    // Made in a member initialiser, after the WorldTest base is built and before the constructor
    // body runs.
    NativeShare* share = GameObject::Create("Share")->AddComponent<NativeShare>();
    testing_support::TempDataFolder data;
};

TEST_F(NativeShareTest, ShareHandsItsArgumentsOverInTheRecordsOrder) {
    share->Share("text", "aGVsbG8=", "https://example.com", "subject");
    ASSERT_EQ(ShareStandIn::Shares().size(), 1u);
    const game::ShareRecord& r = ShareStandIn::Shares()[0];
    EXPECT_EQ(r.text, "text");
    EXPECT_EQ(r.image, "aGVsbG8=");
    EXPECT_EQ(r.url, "https://example.com");
    EXPECT_EQ(r.subject, "subject");
}

TEST_F(NativeShareTest, ShowAlertReachesTheNativeAlert) {
    NativeShare::ShowAlert("Title", "Message");
    ASSERT_EQ(ShareStandIn::Alerts().size(), 1u);
    EXPECT_EQ(ShareStandIn::Alerts()[0].title, "Title");
    EXPECT_EQ(ShareStandIn::Alerts()[0].message, "Message");
}

TEST_F(NativeShareTest, AScreenshotNameThatLeavesTheDataFolderIsRefused) {
    data.Write("keep.png", "precious");
    // The name must be a plain file name. "shots/shot.png" is refused although it stays below the
    // data folder, and so is a full path to a file that really is inside it.
    struct Case {
        const char* name;
        std::string screenshotName;
    } cases[] = {
        {"empty", ""},
        {"up a folder", "../shot.png"},
        {"absolute", "/tmp/shot.png"},
        {"in a sub folder", "shots/shot.png"},
        {"the parent", ".."},
        {"the folder", "."},
        {"an absolute path into the folder", data.Path("keep.png").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each name, so the count of 1 belongs to this case alone.
        Debug::ClearLogs();
        share->screenshotName = c.screenshotName;
        share->ShareScreenshot("look");
        EXPECT_EQ(CountLogs(LogType::Error, "is not a file name inside the data folder"), 1);
    }
    // Gives a share that was started by mistake time to show up before the check that there is
    // none.
    Frames(5);
    EXPECT_TRUE(ShareStandIn::Shares().empty());
    EXPECT_EQ(data.Read("keep.png"), "precious") << "nothing outside a plain name is deleted";
}

TEST_F(NativeShareTest, WithoutAFrameTheShareWaitsAndAPausedGameStillShares) {
    share->ShareScreenshot("look");
    // Nothing renders in this fixture, so no picture appears and the wait goes on until the test
    // writes the file.
    Frames(10);
    EXPECT_TRUE(ShareStandIn::Shares().empty());
    data.Write("screenshot.png", "written late");
    Time::set_timeScale(0);
    Frames(4);
    ASSERT_EQ(ShareStandIn::Shares().size(), 1u) << "the wait runs on unscaled time";
    EXPECT_EQ(ShareStandIn::Shares()[0].text, "look");
}

TEST_F(NativeShareTest, WhenNoScreenshotAppearsTheShareGivesUpAndSaysSo) {
    for (float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        ClearNative();
        Debug::ClearLogs();
        Time::set_timeScale(timeScale);
        share->ShareScreenshot("look");
        // At 60 frames a second this stops ten frames short of the limit; the 20 frames that
        // follow end ten frames past it. The error must therefore fall inside that window, at time
        // scale 1 and at 0 alike.
        Frames(int(NativeShare::kScreenshotWaitSeconds * 60) - 10);
        EXPECT_TRUE(ShareStandIn::Shares().empty()) << "the wait lasts a few seconds";
        EXPECT_EQ(CountLogs(LogType::Error, "was not written"), 0);
        Frames(20);
        EXPECT_EQ(CountLogs(LogType::Error, "was not written"), 1);
        ASSERT_EQ(ShareStandIn::Shares().size(), 1u) << "the text is still shared";
        EXPECT_EQ(ShareStandIn::Shares()[0].text, "look");
        ASSERT_EQ(ShareStandIn::Alerts().size(), 1u) << "the player is told the picture is missing";
        EXPECT_EQ(ShareStandIn::Alerts()[0].message, "Cannot find image");
        Frames(60);
        EXPECT_EQ(ShareStandIn::Shares().size(), 1u) << "the coroutine has ended";
    }
    Time::set_timeScale(1);
}

class NativeShareCaptureTest : public testing_support::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        ClearNative();
    }
    testing_support::TempDataFolder data;
};

TEST_F(NativeShareCaptureTest, TheScreenshotIsWrittenInTheDataFolderAndShared) {
    MakeCamera({0, 0, -10}, true, Color::green());
    auto* share = GameObject::Create("Share")->AddComponent<NativeShare>();
    // A leftover picture would end the wait at once and be shared in place of the new one, so it
    // has to be gone before the capture.
    data.Write("screenshot.png", "an old capture");
    share->ShareScreenshot("My landscape");
    EXPECT_FALSE(std::filesystem::exists(data.Path("screenshot.png"))) << "the old capture goes at once";
    EXPECT_TRUE(ShareStandIn::Shares().empty());
    // One frame is enough for the capture to be written; the share itself follows within the next
    // four, once the wait has seen the file.
    Frames(1);
    ASSERT_TRUE(std::filesystem::exists(data.Path("screenshot.png")));
    Frames(4);
    ASSERT_EQ(ShareStandIn::Shares().size(), 1u);
    const game::ShareRecord& r = ShareStandIn::Shares()[0];
    EXPECT_EQ(r.text, "My landscape");
    // The shared path is the resolved one, so the expected path is resolved too, in case the
    // temporary folder is reached through a link.
    EXPECT_EQ(r.image, std::filesystem::weakly_canonical(data.Path("screenshot.png")).string());
    EXPECT_EQ(r.url, "");
    EXPECT_EQ(r.subject, "");
    ASSERT_EQ(r.items.size(), 2u);
    EXPECT_EQ(r.items[1].kind, game::ShareItemKind::Image);
    EXPECT_EQ(r.items[1].width, kWidth);
    EXPECT_EQ(r.items[1].height, kHeight);
    EXPECT_TRUE(ShareStandIn::Alerts().empty());
    ASSERT_EQ(game::NativeOverlay::Open().size(), 1u);
    EXPECT_EQ(game::NativeOverlay::Open()[0].kind, game::OverlayKind::ShareSheet);
}

}  // namespace
