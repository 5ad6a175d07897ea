// Shares a screenshot of the game through the device's share sheet, and
// shows native alerts. The screenshot is written into the persistent data
// folder and shared from there once the engine has written it.
#pragma once

#include <string>

#include "engine/core/Coroutine.h"
#include "game/framework/Common.h"

namespace game {

class NativeShare : public MonoBehaviour {
    ENGINE_OBJECT(NativeShare, MonoBehaviour)
public:
    // How long the engine gets to write the capture, in unscaled time so a
    // paused game still shares.
    static constexpr float kScreenshotWaitSeconds = 3;

    // A plain file name inside the persistent data folder.
    std::string screenshotName = "screenshot.png";

    // Deletes an old screenshot, captures this frame and shares it with
    // `text` once the file is there; when it is not there in time, the text
    // is shared and the share sheet says the image is missing. A screenshot
    // name that would leave the data folder is logged as an error and nothing
    // is captured.
    void ShareScreenshot(const std::string& text);
    // Arguments in this order; the native record holds text, url, image, subject.
    void Share(const std::string& text, const std::string& image, const std::string& url, const std::string& subject);
    static void ShowAlert(const std::string& title, const std::string& message);

private:
    // Tests every 0.05 s of unscaled time; after the wait above, logs an
    // error and shares anyway, so the native side reports the missing image.
    IEnumerator WaitAndShare(std::string path, std::string text);
};

}  // namespace game
