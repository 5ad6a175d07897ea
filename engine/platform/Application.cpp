/*
 * Holds the application's settings at two levels. Folders, the frame-rate target and the quit flag
 * are in one AppState for the whole process, while the screenshot handler, the save failure and
 * the opened addresses are modules of a world. Reads through FindModule give an empty answer when
 * there is no world or nothing is stored; the calls that go straight to World::current() need a
 * world.
 */
#include "engine/platform/Application.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

struct AppState {
    std::string dataPath;
    std::string cachePath;
    int targetFrameRate = -1;
    // Atomic, so one thread may ask to quit while another polls.
    std::atomic<bool> quit{false};
};

// Made on first use, so it works even when called during static initialisation.
AppState& State() {
    static AppState state;
    return state;
}

// A world's frames are its device's: one left alive by another world must
// not answer for it.
struct WorldScreenshots {
    Application::ScreenshotHandler handler = nullptr;
};

struct WorldSaves {
    std::string failure;
};

struct OpenedURLs {
    static constexpr size_t kLimit = 64;
    std::vector<std::string> urls;
};

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/srv/d the base is /srv/d;
// with only HOME=/home/u it is /home/u/.local/share; with neither it is the system's temporary
// folder.
std::string UserFolder(const char* xdgVariable, const char* fallback) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / fallback;
    else
        base = std::filesystem::temp_directory_path();
    return (base / "ridgeway").string();
}

// A folder that already exists is no error. After a failure the path is still returned, so the
// caller's own file access will fail too. As this runs on each call, a folder deleted meanwhile is
// made again.
const std::string& Ensure(std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Debug::LogWarning("cannot make folder " + path + ": " + ec.message());
    return path;
}

}  // namespace

const std::string& Application::persistentDataPath() {
    auto& s = State();
    // The environment is read only while the path is empty, so a path set earlier wins and later
    // changes to the variables have no effect.
    if (s.dataPath.empty()) s.dataPath = UserFolder("XDG_DATA_HOME", ".local/share");
    return Ensure(s.dataPath);
}

// References handed out by persistentDataPath point at this same string, so their holders see the
// new path.
void Application::set_persistentDataPath(std::string path) { State().dataPath = std::move(path); }

const std::string& Application::temporaryCachePath() {
    auto& s = State();
    if (s.cachePath.empty()) s.cachePath = UserFolder("XDG_CACHE_HOME", ".cache");
    return Ensure(s.cachePath);
}

std::string Application::dataPath() { return Assets::contentRoot().string(); }

std::string Application::streamingAssetsPath() { return (Assets::contentRoot() / "StreamingAssets").string(); }

const std::string& Application::version() {
    static const std::string v = "1.0";
    return v;
}

const std::string& Application::productName() {
    static const std::string n = "Ridgeway";
    return n;
}

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::set_targetFrameRate(int fps) { State().targetFrameRate = fps; }

void Application::ReportSaveFailure(std::string reason) {
    World::current().Module<WorldSaves>().failure = std::move(reason);
}

void Application::ReportSaved() {
    // With no world there is no recorded failure to clear.
    if (World::exists()) World::current().Module<WorldSaves>().failure.clear();
}

std::string Application::saveFailure() {
    const WorldSaves* saves = World::exists() ? World::current().FindModule<WorldSaves>() : nullptr;
    return saves ? saves->failure : std::string();
}

// Only raises a flag, which stays up until ResetQuit; the process stops when whoever polls it
// acts.
void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }

void Application::OpenURL(const std::string& url) {
    Debug::Log("open URL (not opened on this platform): " + url);
    auto& urls = World::current().Module<OpenedURLs>().urls;
    // Drops the oldest first: the 65th address leaves numbers 2 to 65.
    if (urls.size() == OpenedURLs::kLimit) urls.erase(urls.begin());
    urls.push_back(url);
}

// The reference is to the live list, so a later OpenURL changes it and may invalidate its
// elements.
const std::vector<std::string>& Application::openedURLs() { return World::current().Module<OpenedURLs>().urls; }

void Application::SendPause(bool paused) {
    World::current().ForEachListening(Message::OnApplicationPause,
                                      [paused](MonoBehaviour* b) { b->OnApplicationPause(paused); });
}

void Application::SendFocus(bool focused) {
    World::current().ForEachListening(Message::OnApplicationFocus,
                                      [focused](MonoBehaviour* b) { b->OnApplicationFocus(focused); });
}
// The flag outlives worlds, so without this a second run in the same process would start with
// quitting already requested.
void Application::ResetQuit() { State().quit = false; }

void Application::CaptureScreenshot(const std::string& filename, int superSize) {
    const WorldScreenshots* slot = World::exists() ? World::current().FindModule<WorldScreenshots>() : nullptr;
    if (slot && slot->handler) {
        // The handler gets the name as given, so placing a relative one in the data folder is its
        // job; the path below is built only for the error message.
        slot->handler(filename, superSize);
        return;
    }
    std::filesystem::path file(filename);
    if (file.is_relative()) file = std::filesystem::path(persistentDataPath()) / file;
    Debug::LogError("cannot capture a screenshot to " + file.string() + ": there is no renderer (--no-render)");
}

void Application::SetScreenshotHandler(World& world, ScreenshotHandler handler) {
    // Takes the world explicitly, so a handler can be set for one that is not current.
    world.Module<WorldScreenshots>().handler = handler;
}

}  // namespace engine
