// Screenshots: the frame as a PNG, from the window or the headless context.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Texture2D;

class ScreenCapture {
public:
    // Writes the frame once it is finished (at the end of this frame). A
    // relative path is in the persistent data folder. Frames are written at
    // their own size: superSize is accepted and ignored.
    static void CaptureScreenshot(const std::string& filename, int superSize = 1);
    // The frame as drawn so far, in a new texture the current world owns;
    // null without a device.
    static Texture2D* CaptureScreenshotAsTexture();
    // Writes the last frame drawn now; false, with the reason, without a
    // device or when the file cannot be written. Pixels are written opaque.
    static bool WriteFrame(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
