// The running application: its folders, identity, frame-rate target and
// quitting. Folders are per user; the command line may move the data folder.
#pragma once

#include <string>
#include <vector>

namespace engine {

class World;

enum class RuntimePlatform { LinuxPlayer, IPhonePlayer, OSXEditor };

class Application {
public:
    // Settings, screenshots and logs: --data-dir, else $XDG_DATA_HOME/ridgeway,
    // else ~/.local/share/ridgeway. Made on first use.
    static const std::string& persistentDataPath();
    static void set_persistentDataPath(std::string path);
    // $XDG_CACHE_HOME/ridgeway, else ~/.cache/ridgeway.
    static const std::string& temporaryCachePath();
    // The content root, and its StreamingAssets folder.
    static std::string dataPath();
    static std::string streamingAssetsPath();

    static bool isPlaying() { return true; }
    static bool isEditor() { return false; }
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static const std::string& version();
    static const std::string& productName();

    static int targetFrameRate();
    static void set_targetFrameRate(int fps);

    // Writes the current world's frame, once it is drawn, as a PNG in the
    // persistent data folder (or at an absolute path). The device that draws
    // for the world provides the writing; a world that no device draws for
    // logs that there is no renderer, and writes nothing.
    static void CaptureScreenshot(const std::string& filename, int superSize = 1);
    using ScreenshotHandler = void (*)(const std::string& filename, int superSize);
    // Who writes the world's screenshots from now on; null for no one.
    static void SetScreenshotHandler(World& world, ScreenshotHandler handler);

    // Persistent data of the current world that could not be written: the
    // latest reason, until a later write succeeds. A headless run that ends
    // with data unsaved exits with a status of its own.
    static void ReportSaveFailure(std::string reason);
    static void ReportSaved();
    static std::string saveFailure();

    // The app went to the background (or the window was minimised) and came
    // back, or the window lost or gained the focus: every behaviour of the
    // current world hears OnApplicationPause or OnApplicationFocus.
    static void SendPause(bool paused);
    static void SendFocus(bool focused);

    // Desktop builds open nothing: the address is logged and recorded (the
    // latest 64 of the current world), so a request can be checked.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();

    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
};

}  // namespace engine
