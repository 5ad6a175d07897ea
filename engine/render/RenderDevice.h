// The graphics device: an OpenGL 3.3 core context in a window (SDL2) or
// headless (EGL surfaceless), or none at all. Without a device every renderer
// call is a no-op, though cameras still cull and send their messages, so that
// a run behaves the same with and without --no-render.
//
// Cameras draw into an offscreen frame the size of the screen; the window
// shows it when the frame ends. So the last frame can always be read back,
// in a window or headless, for screenshots and tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/Color32.h"

namespace engine {

enum class RenderMode { None, Headless, Window };

// Counters since the device started; tests read them to check that work was
// (or was not) done, benchmarks to report it.
struct RenderStats {
    int64_t drawCalls = 0;
    // Buffer storage (re)allocated, and buffer contents replaced in place.
    int64_t bufferAllocations = 0;
    int64_t bufferUpdates = 0;
    int64_t textureUploads = 0;
    int64_t programsLinked = 0;
    int64_t framesPresented = 0;
};

class RenderDevice {
public:
    // An EGL surfaceless context on the default device (Mesa); false, with
    // the reason, where there is no driver.
    static bool StartHeadless(std::string& error);
    // A resizable window of the screen's size; the screen follows the window.
    static bool OpenWindow(std::string_view title, std::string& error);
    // Releases the context. GPU copies of meshes, textures and shaders are
    // made again if a device starts later.
    static void Shutdown();

    static RenderMode mode();
    static bool active() { return mode() != RenderMode::None; }
    // The driver's renderer and version strings.
    static std::string description();

    // Hands the window's events to the input module; false once the user has
    // asked to close the window. Nothing to do headless.
    static bool PumpEvents();

    // The last frame drawn (or the one being drawn), in pixels with the origin
    // at the lower left, row by row from the bottom. False when there is no
    // device or the rectangle leaves the frame.
    static bool ReadPixels(int x, int y, int width, int height, std::vector<Color32>& out);
    // Transparent black outside the frame or without a device.
    static Color32 ReadPixel(int x, int y);
    static int frameWidth();
    static int frameHeight();

    static const RenderStats& stats();
};

}  // namespace engine
