// The share-and-record sample played headless, drawn, with its script: the
// player opens the panel, takes a picture, records a little over half a
// second and stops, and the preview opens the recorded frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/player/Player.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Canvas.h"
#include "game/app/ShareAndRecordPanel.h"
#include "game/app/native/ReplayKit.h"
#include "support/TempDataFolder.h"

using namespace engine;

namespace {

TEST(ShareRecordSampleSceneTest, TheScriptRecordsFramesAndThePreviewOpensThem) {
    // The whole log is checked after the run, so lines left by earlier tests have to go first.
    Debug::ClearLogs();
    // The run gets this folder through its data-dir argument, and it must outlive the checks on
    // the files below.
    testing_support::TempDataFolder data;
    const auto root = Assets::contentRoot();
    // A small screen: each frame is encoded as a PNG while recording.
    std::vector<std::string> args = {"--scene",
                                     (root / "scenes" / "share-record-sample.scene.json").string(),
                                     "--input",
                                     (root / "input" / "share-record-sample.input.json").string(),
                                     "--headless",
                                     "--resolution",
                                     "256x192",
                                     "--seconds",
                                     "2.5",
                                     "--data-dir",
                                     data.root().string()};
    PlayerOptions options;
    // Parse yields something that tests true when it rejects the arguments, so false here means
    // they were accepted.
    ASSERT_FALSE(PlayerOptions::Parse(args, options));
    // The player stays in scope after Run returns, so the scene it played can still be searched
    // for the panel.
    Player player(options);
    ASSERT_EQ(player.Run(), 0);
    // A single warning or error anywhere in the run fails the test, with its message shown.
    for (const auto& e : Debug::RecentLogs()) EXPECT_EQ(e.type, LogType::Log) << e.message;

    auto* panel = FindObjectOfType<game::ShareAndRecordPanel>();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->transform()->parent()->GetComponent<Canvas>()->enabled()) << "the script opened the panel";
    EXPECT_TRUE(std::filesystem::exists(data.Path("ridgeway-screenshot.png")));

    // About 0.6 s at 60 frames a second is some 36 frames, so asking for more than 20 leaves room
    // for the exact timing of the script. The preview below must then report this same count,
    // whatever it turned out to be.
    const int written = game::ReplayKit::framesWritten();
    EXPECT_GT(written, 20) << "about 0.6 s at 60 frames a second";
    EXPECT_FALSE(game::ReplayKit::isRecording());
    EXPECT_TRUE(std::filesystem::exists(data.Path("recording/frame_00000.png")));
    ASSERT_EQ(game::ReplayKit::Previews().size(), 1u);
    const game::RecordingPreview& preview = game::ReplayKit::Previews()[0];
    EXPECT_EQ(preview.frames, written);
    EXPECT_EQ(preview.width, 256);
    EXPECT_EQ(preview.height, 192);
    // With the recording over, the panel must offer a new start and no stop.
    EXPECT_TRUE(panel->startRecordButton->activeSelf());
    EXPECT_FALSE(panel->stopRecordButton->activeSelf());
}

}  // namespace
