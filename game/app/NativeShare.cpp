#include "game/app/NativeShare.h"

#include <filesystem>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Application.h"
#include "game/app/native/NativePlugins.h"
#include "game/app/native/ShareStandIn.h"
#include "game/framework/debug/DebugLogger.h"

namespace game {

namespace {

// Only a name of its own: a folder part, a root or ".." would let the
// scene's value point the capture (and its deletion) elsewhere.
bool IsPlainFileName(const std::string& name) {
    std::filesystem::path p(name);
    return !name.empty() && p.has_filename() && p == p.filename() && name != "." && name != "..";
}

}  // namespace

void NativeShare::ShareScreenshot(const std::string& text) {
    std::optional<std::filesystem::path> path;
    if (IsPlainFileName(screenshotName)) path = ShareStandIn::InDataFolder(screenshotName);
    if (!path) {
        DebugLogger::LogError("screenshotName \"" + screenshotName + "\" is not a file name inside the data folder",
                              this);
        return;
    }
    std::error_code ec;
    std::filesystem::remove(*path, ec);
    Application::CaptureScreenshot(screenshotName);
    StartCoroutine(WaitAndShare(path->string(), text));
}

IEnumerator NativeShare::WaitAndShare(std::string path, std::string text) {
    std::error_code ec;
    float giveUpAt = Time::unscaledTime() + kScreenshotWaitSeconds;
    while (!std::filesystem::exists(path, ec)) {
        if (Time::unscaledTime() >= giveUpAt) {
            // The share still goes out: its sheet shows the text, and the
            // native side tells the player the image is missing.
            DebugLogger::LogError("the screenshot \"" + path + "\" was not written within " +
                                      std::to_string(int(kScreenshotWaitSeconds)) + " s; sharing without it",
                                  this);
            break;
        }
        co_await WaitForSecondsRealtime(0.05f);
    }
    Share(text, path, "", "");
}

void NativeShare::Share(const std::string& text, const std::string& image, const std::string& url,
                        const std::string& subject) {
    NativeShareData data{text.c_str(), url.c_str(), image.c_str(), subject.c_str()};
    ShowNativeShareSheet(&data);
}

void NativeShare::ShowAlert(const std::string& title, const std::string& message) {
    NativeAlertData data{title.c_str(), message.c_str()};
    ShowNativeAlert(&data);
}

ENGINE_REGISTER(NativeShare) {
    type.Field("screenshotName", &NativeShare::screenshotName).Method("ShareScreenshot", &NativeShare::ShareScreenshot);
}

}  // namespace game
