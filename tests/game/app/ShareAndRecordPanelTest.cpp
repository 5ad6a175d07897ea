#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/app/ShareAndRecordPanel.h"
#include "game/app/native/NativeOverlay.h"
#include "game/app/native/ReplayKit.h"
#include "game/app/native/ShareStandIn.h"
#include "support/OffscreenRender.h"
#include "support/TempDataFolder.h"
#include "support/TestWorld.h"

using namespace engine;
using game::ReplayKit;
using game::ShareAndRecordPanel;
using game::ShareStandIn;

namespace {

namespace fs = std::filesystem;

// The panel as a scene holds it: under a canvas, with its two recording
// buttons in a layout object placed off centre.
struct PanelScene {
    // Members are initialised in the order they are declared, so the canvas object has to stay
    // above the canvas that is added to it.
    GameObject* canvasObject = GameObject::Create("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    GameObject* start = GameObject::Create("Start");
    GameObject* stop = GameObject::Create("Stop");
    GameObject* layout = GameObject::Create("Layout");
    ShareAndRecordPanel* panel = nullptr;

    PanelScene() {
        GameObject* go = GameObject::Create("Panel");
        go->transform()->SetParent(canvasObject->transform());
        // The x of 120 is what the tests watch: it must become 0 when recording is unavailable and
        // stay 120 otherwise.
        layout->transform()->set_localPosition({120, 5, 2});
        panel = go->AddComponent<ShareAndRecordPanel>();
        panel->startRecordButton = Ref(start);
        panel->stopRecordButton = Ref(stop);
        panel->recordButtonsLayout = Ref(layout);
    }
};

class ShareAndRecordPanelTest : public testing_support::WorldTest {
protected:
    ShareAndRecordPanelTest() {
        ShareStandIn::Clear();
        game::NativeOverlay::Clear();
    }
    testing_support::TempDataFolder data;
};

// The first frame must both hide the canvas and delete a screenshot left from earlier. The
// expected path goes through weakly_canonical because the panel reports a resolved path, and by
// then the file is gone, which plain canonical would reject.
TEST_F(ShareAndRecordPanelTest, ThePanelStartsHiddenWithoutTheOldScreenshot) {
    data.Write("ridgeway-screenshot.png", "an old capture");
    PanelScene scene;
    Frames(1);
    EXPECT_FALSE(scene.canvas->enabled());
    EXPECT_FALSE(fs::exists(data.Path("ridgeway-screenshot.png")));
    EXPECT_EQ(scene.panel->screenshotPath(), fs::weakly_canonical(data.Path("ridgeway-screenshot.png")).string());
    scene.panel->ShowPanel();
    EXPECT_TRUE(scene.canvas->enabled());
    scene.panel->HidePanel();
    EXPECT_FALSE(scene.canvas->enabled());
}

TEST_F(ShareAndRecordPanelTest, WithoutScreenRecordingTheControlsStayHiddenAndDoNothing) {
    ReplayKit::set_APIAvailable(false);
    PanelScene scene;
    Frames(1);
    scene.panel->ShowPanel();
    scene.panel->RefreshButtons();
    EXPECT_FALSE(scene.start->activeSelf());
    EXPECT_FALSE(scene.stop->activeSelf());
    // Only x is centred, from 120 to 0; y and z keep the values the scene gave them.
    EXPECT_EQ(scene.layout->transform()->localPosition(), Vector3(0, 5, 2));
    scene.panel->StartRecording();
    EXPECT_FALSE(ReplayKit::isRecording());
    scene.panel->StopRecording();
    // With no recording to end, the stop must not begin the wait for a preview.
    EXPECT_FALSE(scene.panel->waitingForRecording());
    scene.panel->DiscardRecording();
    EXPECT_TRUE(scene.canvas->enabled()) << "discarding leaves the panel up";
}

TEST_F(ShareAndRecordPanelTest, TheButtonsFollowTheRecordingAndFailedCallsOnlyWarn) {
    PanelScene scene;
    Frames(1);
    scene.panel->RefreshButtons();
    EXPECT_TRUE(scene.start->activeSelf());
    EXPECT_FALSE(scene.stop->activeSelf());
    scene.panel->StartRecording();
    scene.panel->RefreshButtons();
    EXPECT_FALSE(scene.start->activeSelf());
    EXPECT_TRUE(scene.stop->activeSelf());
    EXPECT_EQ(scene.layout->transform()->localPosition(), Vector3(120, 5, 2));

    // Earlier log lines are dropped so that the counts below cover only the calls that follow.
    Debug::ClearLogs();
    scene.panel->StartRecording();
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot start recording: a recording is already running"), 1);
    scene.panel->StopRecording();
    EXPECT_TRUE(scene.panel->waitingForRecording());
    // The first stop ended the recording and began the wait; this second one fails with a warning
    // and must not cancel that wait.
    scene.panel->StopRecording();
    EXPECT_EQ(CountLogs(LogType::Warning, "cannot stop recording: no recording is running"), 1);
    EXPECT_TRUE(scene.panel->waitingForRecording()) << "a failed stop keeps the running wait";
}

TEST_F(ShareAndRecordPanelTest, AScreenshotNameOutsideTheDataFolderIsRefused) {
    data.Write("keep.png", "precious");
    PanelScene scene;
    // The name is set before the first frame because the refusal is logged during that frame,
    // ahead of any screenshot call.
    scene.panel->screenshotName = "../keep.png";
    Debug::ClearLogs();
    Frames(1);
    EXPECT_EQ(CountLogs(LogType::Error, "is not a file name inside the data folder"), 1);
    scene.panel->TakeScreenshot();
    Frames(2);
    EXPECT_EQ(data.Read("keep.png"), "precious");
}

class ShareAndRecordCaptureTest : public testing_support::OffscreenRenderTest {
protected:
    // The base set-up comes first because it prepares the off-screen rendering that the camera
    // made here draws into.
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        ShareStandIn::Clear();
        game::NativeOverlay::Clear();
        MakeCamera({0, 0, -10}, true, Color::green());
    }
    testing_support::TempDataFolder data;
};

TEST_F(ShareAndRecordCaptureTest, ARecordingWritesFramesAndThePreviewOpensThem) {
    PanelScene scene;
    Frames(1);
    scene.panel->ShowPanel();
    scene.panel->StartRecording();
    // One image is written per rendered frame and numbering starts at zero, so five frames end
    // with frame_00004.png.
    Frames(5);
    scene.panel->StopRecording();
    const fs::path folder = data.Path(ReplayKit::kFolderName);
    EXPECT_EQ(ReplayKit::framesWritten(), 5);
    EXPECT_TRUE(fs::exists(folder / "frame_00004.png"));
    // The stop only begins a wait; the preview opens, and the buttons are refreshed, when the next
    // frame runs.
    Frames(1);
    ASSERT_EQ(ReplayKit::Previews().size(), 1u);
    const game::RecordingPreview& preview = ReplayKit::Previews()[0];
    EXPECT_EQ(preview.frames, 5);
    EXPECT_EQ(preview.width, kWidth);
    EXPECT_EQ(preview.height, kHeight);
    EXPECT_TRUE(scene.start->activeSelf());
    EXPECT_FALSE(scene.stop->activeSelf());
    EXPECT_FALSE(scene.panel->waitingForRecording());
    Frames(3);
    EXPECT_EQ(ReplayKit::framesWritten(), 5) << "nothing is written once stopped";

    // Discarding a finished recording deletes its folder and closes the panel, unlike the discard
    // without screen recording, which leaves the panel up.
    scene.panel->DiscardRecording();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(ReplayKit::recordingAvailable());
    EXPECT_FALSE(scene.canvas->enabled());
    EXPECT_FALSE(scene.start->activeSelf());
}

TEST_F(ShareAndRecordCaptureTest, ThePreviewWaitsForTheRecordingUpToItsDeadline) {
    // Seconds after the stop: the last look before the preview may open, then the look after.
    struct Case {
        const char* name;
        float readyDelay;
        float stillWaitingAt;
        float doneAt;
        bool previewed;
    } cases[] = {
        {"ready 3 s after stopping", 3, 2.8f, 3.2f, true},
        {"never ready within the wait", ShareAndRecordPanel::kPreviewWaitSeconds + 30,
         ShareAndRecordPanel::kPreviewWaitSeconds - 0.2f, ShareAndRecordPanel::kPreviewWaitSeconds + 0.2f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PanelScene scene;
        Frames(1);
        ReplayKit::set_readyDelay(c.readyDelay);
        // The list of previews carries over from one case to the next, so each case compares
        // against the count it started with.
        const size_t previews = ReplayKit::Previews().size();
        scene.panel->StartRecording();
        Frames(2);
        scene.panel->StopRecording();
        // The stop button is switched on by hand to show which way the wait ended: opening the
        // preview refreshes the buttons and hides it, while running out of time leaves it as it
        // was.
        scene.stop->SetActive(true);
        // In the first case 28 frames of 0.1 s reach 2.8 s, just short of the 3 s delay, and four
        // more reach 3.2 s, just past it.
        Frames(int(c.stillWaitingAt * 10), 0.1f);
        EXPECT_TRUE(scene.panel->waitingForRecording());
        EXPECT_EQ(ReplayKit::Previews().size(), previews) << "not before it is ready";
        Frames(int((c.doneAt - c.stillWaitingAt) * 10), 0.1f);
        EXPECT_EQ(ReplayKit::Previews().size(), previews + (c.previewed ? 1 : 0));
        EXPECT_EQ(scene.stop->activeSelf(), !c.previewed);
        EXPECT_FALSE(scene.panel->waitingForRecording());
    }
}

TEST_F(ShareAndRecordCaptureTest, AScreenshotIsTakenAfreshAndSharedWithTheText) {
    PanelScene scene;
    Frames(1);
    // The old picture is written after the first frame because start-up would have deleted it, and
    // here the deletion has to come from TakeScreenshot itself.
    data.Write("ridgeway-screenshot.png", "an old capture");
    scene.panel->TakeScreenshot();
    EXPECT_FALSE(fs::exists(data.Path("ridgeway-screenshot.png"))) << "the wait never sees the old picture";
    // The coroutine waits for the new picture to appear on disk, so the five frames must cover
    // both the capture and the share.
    scene.panel->StartCoroutine(scene.panel->ShareWhenReady());
    Frames(5);
    ASSERT_EQ(ShareStandIn::Shares().size(), 1u);
    EXPECT_EQ(ShareStandIn::Shares()[0].text, scene.panel->shareText);
    EXPECT_EQ(ShareStandIn::Shares()[0].image, scene.panel->screenshotPath());
    ASSERT_EQ(ShareStandIn::Shares()[0].items.size(), 2u);
    EXPECT_EQ(ShareStandIn::Shares()[0].items[1].width, kWidth);
    // The picture already exists, so this shares at once without a frame in between.
    scene.panel->ShareScreenshotNow();
    EXPECT_EQ(ShareStandIn::Shares().size(), 2u);
}

}  // namespace
