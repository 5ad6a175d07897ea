// The in-game panel that shares a screenshot with a fixed text and records
// the screen, previews the recording and discards it. Its buttons and
// animation events call the operations; it shows and hides itself through
// its parent's canvas. Recording controls show only where the device can
// record the screen.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/ui/Canvas.h"
#include "game/app/NativeShare.h"
#include "game/framework/Common.h"

namespace game {

class ShareAndRecordPanel : public MonoBehaviour {
    ENGINE_OBJECT(ShareAndRecordPanel, MonoBehaviour)
public:
    // Set when the capture is on disk, so the panel's animation starts with the picture.
    static constexpr const char* kScreenshotTrigger = "Screenshot";
    static constexpr const char* kSharingBool = "Sharing";
    // A device gives a stopped recording at most this long to become ready.
    static constexpr float kPreviewWaitSeconds = 120;
    static constexpr float kSharePollSeconds = 0.05f;

    // A plain file name inside the persistent data folder.
    std::string screenshotName = "ridgeway-screenshot.png";
    std::string shareText = "Look at the hills I shaped in Ridgeway!";
    Ref<GameObject> startRecordButton;
    Ref<GameObject> stopRecordButton;
    Ref<GameObject> recordButtonsLayout;

    void Start() override;

    void ShowPanel();
    void HidePanel();
    void TakeScreenshot();
    void ShareScreenshotNow();
    void RefreshButtons();
    void StartRecording();
    void StopRecording();
    void DiscardRecording();
    IEnumerator ShareWhenReady();

    const std::string& screenshotPath() const { return screenshotPath_; }
    bool waitingForRecording() const { return recordWait_ && !recordWait_.isDone(); }

private:
    IEnumerator WaitForScreenshot();
    IEnumerator PreviewWhenReady();
    void SetRecordButtons(bool start, bool stop);
    void StopRecordWait();

    std::string screenshotPath_;
    Coroutine recordWait_;
    Coroutine screenshotWait_;
    Ref<NativeShare> share_;
    Ref<Animator> animator_;
    Ref<Canvas> panelCanvas_;
};

}  // namespace game
