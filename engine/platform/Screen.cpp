/*
 * Answers for the display from a ScreenState stored as a module of the current world. Getters read
 * through State, which never stores anything, and setters write through Change, so a world has its
 * own state only once something is set.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {

struct ScreenState {
    Resolution current{Screen::kDefaultWidth, Screen::kDefaultHeight, 60};
    float dpi = Screen::kDefaultDpi;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    // Common desktop modes until the window reports the display's own.
    std::vector<Resolution> modes{{640, 480, 60},   {800, 600, 60},  {1024, 768, 60}, {1280, 720, 60},
                                  {1280, 800, 60},  {1366, 768, 60}, {1600, 900, 60}, {1920, 1080, 60},
                                  {2560, 1440, 60}, {3840, 2160, 60}};
};

// A world that has not set its screen reads the default one.
const ScreenState& State() {
    static const ScreenState defaults;
    const ScreenState* state = World::exists() ? World::current().FindModule<ScreenState>() : nullptr;
    return state ? *state : defaults;
}

// With no world there is no screen to set.
template <class F>
void Change(F&& change) {
    if (World::exists()) change(World::current().Module<ScreenState>());
}

// Orders by width, then height, then refresh rate, so 1280x720 comes before 1280x800 and both
// before 1366x768.
bool Smaller(const Resolution& a, const Resolution& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    return a.refreshRate < b.refreshRate;
}

}  // namespace

int Screen::width() { return State().current.width; }

int Screen::height() { return State().current.height; }

float Screen::dpi() { return State().dpi; }

void Screen::set_dpi(float value) {
    Change([&](ScreenState& s) { s.dpi = value; });
}

std::vector<Resolution> Screen::resolutions() {
    const ScreenState& s = State();
    // Works on a copy, so adding the current size does not alter the stored modes. Equality
    // includes the refresh rate: after a change to 1024x768 at 75, that mode is listed beside the
    // one at 60, making eleven instead of ten.
    std::vector<Resolution> out = s.modes;
    if (std::find(out.begin(), out.end(), s.current) == out.end()) out.push_back(s.current);
    std::sort(out.begin(), out.end(), Smaller);
    return out;
}

void Screen::SetAvailableResolutions(std::vector<Resolution> modes) {
    // Replaces the whole list and leaves the current resolution alone. The order does not matter,
    // as resolutions sorts, but duplicates stay.
    Change([&](ScreenState& s) { s.modes = std::move(modes); });
}

Resolution Screen::currentResolution() { return State().current; }

void Screen::SetResolution(int width, int height, bool fullscreen, int preferredRefreshRate) {
    Change([&](ScreenState& s) {
        // A request for 0x600 gives 1x600, so code that divides by a size set here never meets
        // zero.
        s.current.width = std::max(width, 1);
        s.current.height = std::max(height, 1);
        // Zero, the default, or a negative rate keeps the rate already in use.
        if (preferredRefreshRate > 0) s.current.refreshRate = preferredRefreshRate;
        s.fullScreen = fullscreen;
    });
}

bool Screen::fullScreen() { return State().fullScreen; }

void Screen::set_fullScreen(bool value) {
    Change([&](ScreenState& s) { s.fullScreen = value; });
}

ScreenOrientation Screen::orientation() { return State().orientation; }

void Screen::set_orientation(ScreenOrientation value) {
    Change([&](ScreenState& s) { s.orientation = value; });
}

}  // namespace engine
