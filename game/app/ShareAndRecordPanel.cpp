/*
 * Runs two flows that end in files or recordings which appear some time after they are requested,
 * so each starts a coroutine that waits for the result. The screenshot flow deletes the old file,
 * captures, and sets an animator trigger once the new file exists. The recording flow stops the
 * recorder, waits for the recording and opens its preview. Start must run first, because it
 * resolves the path, the share component, the animator and the canvas that the other methods use.
 */
#include "game/app/ShareAndRecordPanel.h"

#include <exception>
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Application.h"
#include "game/app/native/ReplayKit.h"
#include "game/app/native/ShareStandIn.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Only a name of its own: anything else would let the scene's value point
// the capture, and the deletion before it, outside the data folder.
bool IsPlainFileName(const std::string& name) {
    // A path equal to its own last component has no folder part: "a/b.png" has the file name
    // "b.png" and is refused, "b.png" passes. The names "." and ".." also equal their last
    // component, so they are tested separately.
    fs::path p(name);
    return !name.empty() && p.has_filename() && p == p.filename() && name != "." && name != "..";
}

// The error_code overload makes a failed lookup count as "not there" instead of throwing into the
// coroutines that poll it.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    if (!path.empty()) fs::remove(path, ec);
}

}  // namespace

// An unusable name leaves screenshotPath_ empty, which the file helpers and TakeScreenshot treat
// as "no screenshot".
void ShareAndRecordPanel::Start() {
    share_ = Ref(gameObject()->AddComponent<NativeShare>());
    share_->screenshotName = screenshotName;
    if (IsPlainFileName(screenshotName)) {
        if (auto path = ShareStandIn::InDataFolder(screenshotName)) screenshotPath_ = path->string();
    }
    if (screenshotPath_.empty())
        DebugLogger::LogError("screenshotName \"" + screenshotName + "\" is not a file name inside the data folder",
                              this);
    // A picture left by an earlier run would otherwise end the wait in ShareWhenReady at once.
    RemoveFile(screenshotPath_);
    animator_ = Ref(GetComponent<Animator>());
    // The panel starts hidden. Only the parent's canvas is switched off, and ShowPanel switches it
    // on again; without such a canvas both show and hide do nothing.
    if (Transform* parent = transform()->parent()) {
        if (Canvas* canvas = parent->gameObject()->GetComponent<Canvas>()) {
            panelCanvas_ = Ref(canvas);
            canvas->set_enabled(false);
        }
    }
}

void ShareAndRecordPanel::ShowPanel() {
    if (panelCanvas_) panelCanvas_->set_enabled(true);
}

void ShareAndRecordPanel::HidePanel() {
    if (panelCanvas_) panelCanvas_->set_enabled(false);
}

void ShareAndRecordPanel::TakeScreenshot() {
    if (screenshotPath_.empty()) return;
    // The old picture goes first, or the wait would start the animation on it.
    RemoveFile(screenshotPath_);
    // A second capture replaces the pending wait, so two quick calls set the trigger once, not
    // twice.
    if (screenshotWait_) StopCoroutine(screenshotWait_);
    Application::CaptureScreenshot(screenshotName);
    screenshotWait_ = StartCoroutine(WaitForScreenshot());
}

// Checks once per frame until the capture has reached the disk.
IEnumerator ShareAndRecordPanel::WaitForScreenshot() {
    while (!FileExists(screenshotPath_)) co_yield nullptr;
    if (animator_) animator_->SetTrigger(kScreenshotTrigger);
}

// Shares at once, without looking whether the file exists; ShareWhenReady is the variant that
// waits for it.
void ShareAndRecordPanel::ShareScreenshotNow() {
    if (!share_) return;
    share_->Share(shareText, screenshotPath_, "", "");
    if (animator_) animator_->SetBool(kSharingBool, false);
}

IEnumerator ShareAndRecordPanel::ShareWhenReady() {
    while (!FileExists(screenshotPath_)) co_await WaitForSeconds(kSharePollSeconds);
    if (share_) share_->Share(shareText, screenshotPath_, "", "");
}

// Changes both buttons or neither: when one is missing, the other keeps its state.
void ShareAndRecordPanel::SetRecordButtons(bool start, bool stop) {
    if (!startRecordButton || !stopRecordButton) return;
    startRecordButton->SetActive(start);
    stopRecordButton->SetActive(stop);
}

void ShareAndRecordPanel::RefreshButtons() {
    // Both are hidden first, each on its own, so they stay hidden where recording is unavailable.
    // Otherwise exactly one comes back: stop while recording, start when not.
    if (startRecordButton) startRecordButton->SetActive(false);
    if (stopRecordButton) stopRecordButton->SetActive(false);
    if (ReplayKit::APIAvailable()) {
        const bool recording = ReplayKit::isRecording();
        SetRecordButtons(!recording, recording);
    } else if (recordButtonsLayout) {
        // Only x is reset; the layout keeps its height and depth.
        Vector3 p = recordButtonsLayout->transform()->localPosition();
        p.x = 0;
        recordButtonsLayout->transform()->set_localPosition(p);
    }
}

void ShareAndRecordPanel::StopRecordWait() {
    if (recordWait_) StopCoroutine(recordWait_);
    // The cleared handle makes waitingForRecording report false.
    recordWait_ = Coroutine();
}

void ShareAndRecordPanel::StartRecording() {
    if (!ReplayKit::APIAvailable()) return;
    // A wait left from the previous stop must end here, or it could open a preview during the new
    // recording.
    StopRecordWait();
    try {
        ReplayKit::StartRecording(false, false);
    } catch (const std::exception& e) {
        DebugLogger::LogWarning(std::string("cannot start recording: ") + e.what(), this);
    }
}

void ShareAndRecordPanel::StopRecording() {
    if (!ReplayKit::APIAvailable()) return;
    DebugLogger::Log("stopping the screen recording", this);
    try {
        ReplayKit::StopRecording();
    } catch (const std::exception& e) {
        DebugLogger::LogWarning(std::string("cannot stop recording: ") + e.what(), this);
        // After a failed stop there is nothing new to wait for, so a wait already running is left
        // alone.
        return;
    }
    StopRecordWait();
    recordWait_ = StartCoroutine(PreviewWhenReady());
}

IEnumerator ShareAndRecordPanel::PreviewWhenReady() {
    // With the limit of 120 seconds, a recording stopped at time 30 is awaited until time 150.
    const float deadline = Time::time() + kPreviewWaitSeconds;
    while (!ReplayKit::recordingAvailable() && Time::time() < deadline) co_yield nullptr;
    // The loop also ends at the deadline, so availability is asked again before the preview.
    if (ReplayKit::recordingAvailable()) {
        DebugLogger::Log("the screen recording is ready", this);
        try {
            ReplayKit::Preview();
        } catch (const std::exception& e) {
            DebugLogger::LogWarning(std::string("cannot preview the recording: ") + e.what(), this);
        }
        // Placed after the catch, so the start button returns even when the preview could not
        // open.
        SetRecordButtons(true, false);
    }
    recordWait_ = Coroutine();
}

// Both buttons go away until RefreshButtons or a finished preview shows one again. Discard is
// called only when a recording is available.
void ShareAndRecordPanel::DiscardRecording() {
    SetRecordButtons(false, false);
    if (!ReplayKit::APIAvailable()) return;
    if (ReplayKit::recordingAvailable()) ReplayKit::Discard();
    HidePanel();
}

ENGINE_REGISTER(ShareAndRecordPanel) {
    type.Field("screenshotName", &ShareAndRecordPanel::screenshotName)
        .Field("shareText", &ShareAndRecordPanel::shareText)
        .Field("startRecordButton", &ShareAndRecordPanel::startRecordButton)
        .Field("stopRecordButton", &ShareAndRecordPanel::stopRecordButton)
        .Field("recordButtonsLayout", &ShareAndRecordPanel::recordButtonsLayout)
        .Method("ShowPanel", &ShareAndRecordPanel::ShowPanel)
        .Method("HidePanel", &ShareAndRecordPanel::HidePanel)
        .Method("TakeScreenshot", &ShareAndRecordPanel::TakeScreenshot)
        .Method("ShareScreenshotNow", &ShareAndRecordPanel::ShareScreenshotNow)
        .Method("RefreshButtons", &ShareAndRecordPanel::RefreshButtons)
        .Method("StartRecording", &ShareAndRecordPanel::StartRecording)
        .Method("StopRecording", &ShareAndRecordPanel::StopRecording)
        .Method("DiscardRecording", &ShareAndRecordPanel::DiscardRecording);
}

}  // namespace game
