// The graphics device: an OpenGL 3.3 core context in a window that the
// player opened, or headless (EGL surfaceless). Whoever starts a device owns
// it (the player, or a test) and attaches it to the worlds it draws for.
// A world without a device draws nothing: every renderer call is a no-op,
// though cameras still cull and send their messages, so that a run behaves
// the same with and without --no-render.
//
// Cameras draw into an offscreen frame the size of the screen; the window
// shows it when the frame ends. So the last frame can always be read back,
// in a window or headless, for screenshots and tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math/Color32.h"

namespace engine {

class RenderWindow;
class World;

namespace gl {
struct Device;
}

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
    // An EGL surfaceless context on the default device (Mesa); null, with
    // the reason, where there is no driver.
    static std::unique_ptr<RenderDevice> StartHeadless(std::string& error);
    // Draws with the window's context and shows frames in it; the window
    // must outlive the device.
    static std::unique_ptr<RenderDevice> StartInWindow(RenderWindow& window, std::string& error);
    // Releases the context. Worlds it drew for draw nothing from then on;
    // GPU copies of their meshes, textures and shaders are made again if
    // they get another device.
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    RenderMode mode() const;
    // The driver's renderer and version strings.
    std::string description() const;
    // The largest frame the device can draw: the least of its renderbuffer,
    // texture and viewport limits, as width and height.
    std::pair<int, int> maxFrameSize() const;

    // The device draws the world's frames from now on, in place of any
    // device the world had, and writes the world's screenshots
    // (Application::CaptureScreenshot); one device may draw for many worlds.
    void Attach(World& world);
    // The world draws nothing, and captures no screenshots, from now on.
    static void Detach(World& world);

    // What follows is about the current world's device.
    static bool active();
    // The last frame drawn (or the one being drawn), in pixels with the origin
    // at the lower left, row by row from the bottom. False when there is no
    // device or the rectangle leaves the frame.
    static bool ReadPixels(int x, int y, int width, int height, std::vector<Color32>& out);
    // Transparent black outside the frame or without a device.
    static Color32 ReadPixel(int x, int y);
    static int frameWidth();
    static int frameHeight();
    // All zero without a device.
    static RenderStats stats();

private:
    explicit RenderDevice(std::shared_ptr<gl::Device> device);

    // Shared with the worlds it draws for, which see it released.
    std::shared_ptr<gl::Device> device_;
};

}  // namespace engine
