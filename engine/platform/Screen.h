// The display the game draws to: its size in pixels, pixel density, the
// resolutions it offers, full-screen state and orientation.
//
// The state belongs to the current world, so every test starts from the same
// screen: a new world reads 1024x768 at 96 dpi, windowed, landscape, and a
// world made inside another leaves the outer one's screen as it was. With no
// world the default screen is read and setting it does nothing. The command
// line (--resolution, --dpi) and the window set it; headless runs keep what
// the command line gave.
#pragma once

#include <vector>

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;

    friend bool operator==(const Resolution&, const Resolution&) = default;
};

enum class ScreenOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

class Screen {
public:
    static constexpr int kDefaultWidth = 1024;
    static constexpr int kDefaultHeight = 768;
    static constexpr float kDefaultDpi = 96.0f;

    static int width();
    static int height();
    // Pixels per inch of the display.
    static float dpi();
    // For the platform layer and the command line; the game only reads it.
    static void set_dpi(float value);

    // The modes a full-screen window may take, smallest first; always holds
    // the current size.
    static std::vector<Resolution> resolutions();
    // For the window, which knows the display's modes.
    static void SetAvailableResolutions(std::vector<Resolution> modes);
    static Resolution currentResolution();

    // Takes effect at once; sizes below one pixel are raised to one.
    static void SetResolution(int width, int height, bool fullscreen, int preferredRefreshRate = 0);

    static bool fullScreen();
    static void set_fullScreen(bool value);

    // A desktop display does not turn: the orientation is what was last set,
    // LandscapeLeft until then.
    static ScreenOrientation orientation();
    static void set_orientation(ScreenOrientation value);
};

}  // namespace engine
