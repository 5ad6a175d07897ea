#include "engine/player/Player.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/RuntimeInitialize.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/math/Random.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeveloperOptions.h"
#include "engine/platform/FileUtil.h"
#include "engine/platform/Screen.h"
#include "engine/player/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Json.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
std::atomic<bool> quitRequested{false};

// The screen comes first, so that the first scene's Awake sees its size.
bool StartScreenAndInput(const PlayerOptions& o) {
    if (o.resolution) Screen::SetResolution(o.resolution->width, o.resolution->height, Screen::fullScreen());
    if (o.dpi) Screen::set_dpi(*o.dpi);
    if (!o.input) return true;
    std::string error;
    auto script = InputScript::Load(*o.input, error);
    if (!script) {
        std::fprintf(stderr, "ridgeway: cannot read the input script: %s\n", error.c_str());
        return false;
    }
    script->Play();
    return true;
}

// What the run draws with: a window and a device in it, or headless an EGL
// device, unless --no-render. Headless runs without a driver go on without
// drawing (a screenshot then fails); a window that cannot open ends the run.
// The device is released before the window it draws in.
struct Display {
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderDevice> device;
    bool failed = false;
};

Display OpenDisplay(const PlayerOptions& o) {
    Display display;
    if (o.noRender) return display;
    std::string error;
    if (o.headless) {
        display.device = RenderDevice::StartHeadless(error);
        if (!display.device)
            std::fprintf(stderr, "ridgeway: no headless renderer, running without drawing: %s\n", error.c_str());
        return display;
    }
    display.window = Window::Open(Application::productName(), Screen::width(), Screen::height(), error);
    if (display.window) display.device = RenderDevice::StartInWindow(*display.window, error);
    if (!display.device) {
        std::fprintf(stderr, "ridgeway: cannot open the window: %s; run with --headless to play without one\n",
                     error.c_str());
        display.failed = true;
    }
    return display;
}
}  // namespace

void Player::RequestQuit() { quitRequested = true; }

Player::Player(PlayerOptions options) : options_(std::move(options)) {
    quitRequested = false;
    Application::ResetQuit();
    if (options_.dataDir) Application::set_persistentDataPath(*options_.dataDir);
    DeveloperOptions::set_inspectorAtStart(options_.inspector);
    // The log level is the process's, like stderr that it filters.
    if (options_.logLevel) Debug::set_logLevel(*options_.logLevel);
    // The generator seeded is the world's: `world_` is made, and current,
    // before this body runs. Headless runs are repeatable: the same seed
    // unless one is given.
    if (options_.seed)
        Random::InitState(*options_.seed);
    else if (options_.headless)
        Random::InitState(0);
    else
        Random::InitState(int(std::chrono::steady_clock::now().time_since_epoch().count()));
}

bool Player::Finished(int frames, double elapsed) const {
    if (quitRequested || Application::quitRequested()) return true;
    if (options_.frames) return frames >= *options_.frames;
    if (options_.seconds) return elapsed >= *options_.seconds - 1e-9;
    return false;
}

bool Player::Boot() {
    // The build list names the project's layers, which every scene file uses,
    // and the anti-aliasing the game draws with.
    BuildList::scenes();
    QualitySettings::set_antiAliasing(BuildList::antiAliasing());
    RuntimeInitialize::RunBeforeSceneLoad();
    std::string error;
    if (options_.scene) {
        if (!SceneManager::LoadNow(*options_.scene, LoadSceneMode::Single, error)) {
            std::fprintf(stderr, "ridgeway: cannot load scene '%s': %s\n", options_.scene->c_str(), error.c_str());
            return false;
        }
    } else if (SceneManager::sceneCountInBuildSettings() > 0) {
        if (!SceneManager::LoadNow(SceneManager::GetScenePathByBuildIndex(0), LoadSceneMode::Single, error)) {
            std::fprintf(stderr, "ridgeway: cannot load the first scene of the build list: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

bool Player::DumpScenes(const std::string& file) {
    std::vector<const Scene*> scenes{&world_.residentScene()};
    for (const auto& s : world_.scenes())
        if (s.get() != &world_.residentScene()) scenes.push_back(s.get());
    std::string error;
    if (!WriteFileAtomically(file, WriteJson(SceneFile::Dump(scenes), true), error)) {
        std::fprintf(stderr, "ridgeway: cannot write %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

int Player::Run() {
    if (!StartScreenAndInput(options_)) return 1;
    // Both end with the run; the world outlives them and draws nothing after.
    Display display = OpenDisplay(options_);
    if (display.failed) return 1;
    if (display.device) {
        const auto [maxWidth, maxHeight] = display.device->maxFrameSize();
        if (Screen::width() > maxWidth || Screen::height() > maxHeight) {
            std::fprintf(stderr, "ridgeway: --resolution %dx%d is larger than the renderer can draw (%dx%d)\n",
                         Screen::width(), Screen::height(), maxWidth, maxHeight);
            return 2;
        }
        display.device->Attach(world_);
    }
    // Headless runs mix on the null device, whose clock follows the frames; a
    // window plays through the sound card, or on the null device when there
    // is none. The device ends with the run.
    std::unique_ptr<AudioDevice> audio;
    std::string audioError;
    if (options_.headless) {
        audio = options_.audioOut ? AudioDevice::StartNull(*options_.audioOut, audioError) : AudioDevice::StartNull();
        if (!audio) {
            std::fprintf(stderr, "ridgeway: cannot start the audio (--audio-out %s): %s\n", options_.audioOut->c_str(),
                         audioError.c_str());
            return 1;
        }
    } else if (!(audio = AudioDevice::StartOutput(audioError))) {
        std::fprintf(stderr, "ridgeway: no audio device (%s), running silent\n", audioError.c_str());
        audio = AudioDevice::StartNull();
    }
    audio->Attach(world_);
    if (!Boot()) return 1;
    std::optional<float> step = options_.FrameStep();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int frames = 0;
    double elapsed = 0;
    while (!Finished(frames, elapsed)) {
        if (display.window && !display.window->PumpEvents()) break;
        float dt;
        if (step) {
            dt = *step;
        } else {
            // On the real clock, frames are paced to the application's target
            // frame rate (60 when none is set).
            int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
            auto target = last + std::chrono::microseconds(1000000 / fps);
            std::this_thread::sleep_until(target);
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        world_.Step(dt);
        elapsed += double(dt);
        ++frames;
    }
    world_.ForEachListening(Message::OnApplicationQuit, [](MonoBehaviour* b) { b->OnApplicationQuit(); });
    if (options_.dumpScene && !DumpScenes(*options_.dumpScene)) return 1;
    if (options_.screenshot) {
        std::string error;
        if (!ScreenCapture::WriteFrame(*options_.screenshot, error)) {
            std::fprintf(stderr, "ridgeway: cannot write the screenshot %s: %s\n", options_.screenshot->c_str(),
                         error.c_str());
            return 1;
        }
    }
    if (const std::string unsaved = Application::saveFailure(); options_.headless && !unsaved.empty()) {
        std::fprintf(stderr, "ridgeway: the progress could not be saved: %s\n", unsaved.c_str());
        return kUnsavedStatus;
    }
    return 0;
}

}  // namespace engine
