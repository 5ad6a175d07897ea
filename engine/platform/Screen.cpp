#include "engine/platform/Screen.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/World.h"

namespace engine {

namespace {

struct ScreenState {
    uint64_t worldSerial = 0;
    Resolution current{Screen::kDefaultWidth, Screen::kDefaultHeight, 60};
    float dpi = Screen::kDefaultDpi;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    // Common desktop modes until the window reports the display's own.
    std::vector<Resolution> modes{{640, 480, 60},   {800, 600, 60},  {1024, 768, 60}, {1280, 720, 60},
                                  {1280, 800, 60},  {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60},
                                  {2560, 1440, 60}, {3840, 2160, 60}};
};

ScreenState& State() {
    static ScreenState state;
    uint64_t serial = World::exists() ? World::current().serial() : 0;
    if (state.worldSerial != serial) {
        state = ScreenState{};
        state.worldSerial = serial;
    }
    return state;
}

bool Smaller(const Resolution& a, const Resolution& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    return a.refreshRate < b.refreshRate;
}

}  // namespace

int Screen::width() { return State().current.width; }

int Screen::height() { return State().current.height; }

float Screen::dpi() { return State().dpi; }

void Screen::set_dpi(float value) { State().dpi = value; }

std::vector<Resolution> Screen::resolutions() {
    const ScreenState& s = State();
    std::vector<Resolution> out = s.modes;
    if (std::find(out.begin(), out.end(), s.current) == out.end()) out.push_back(s.current);
    std::sort(out.begin(), out.end(), Smaller);
    return out;
}

void Screen::SetAvailableResolutions(std::vector<Resolution> modes) { State().modes = std::move(modes); }

Resolution Screen::currentResolution() { return State().current; }

void Screen::SetResolution(int width, int height, bool fullscreen, int preferredRefreshRate) {
    ScreenState& s = State();
    s.current.width = std::max(width, 1);
    s.current.height = std::max(height, 1);
    if (preferredRefreshRate > 0) s.current.refreshRate = preferredRefreshRate;
    s.fullScreen = fullscreen;
}

bool Screen::fullScreen() { return State().fullScreen; }

void Screen::set_fullScreen(bool value) { State().fullScreen = value; }

ScreenOrientation Screen::orientation() { return State().orientation; }

void Screen::set_orientation(ScreenOrientation value) { State().orientation = value; }

}  // namespace engine
