/*
 * Reads the frame back from the device and hands it out as a PNG file or as a texture.
 * CaptureScreenshot only queues a task; when that runs it calls WriteFrame, which reads, encodes
 * and saves, and a failure is logged there because the caller has long returned.
 * CaptureScreenshotAsTexture reads at once instead.
 */
#include "engine/render/ScreenCapture.h"

#include <fstream>

#include "engine/core/Debug.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/internal/Pipeline.h"

namespace engine {

void ScreenCapture::CaptureScreenshot(const std::string& filename, int) {
    std::filesystem::path file(filename);
    if (file.is_relative()) file = std::filesystem::path(Application::persistentDataPath()) / file;
    detail::AddFrameEndTask([file] {
        std::string error;
        if (!WriteFrame(file, error)) Debug::LogError("cannot capture a screenshot to " + file.string() + ": " + error);
    });
}

Texture2D* ScreenCapture::CaptureScreenshotAsTexture() {
    if (!RenderDevice::active() || RenderDevice::frameWidth() == 0) return nullptr;
    Texture2D* t = Texture2D::Create(RenderDevice::frameWidth(), RenderDevice::frameHeight());
    t->set_name("Screenshot");
    // The screen, whatever render texture is active.
    RenderTexture* active = RenderTexture::active();
    RenderTexture::set_active(nullptr);
    t->ReadPixels(Rect(0, 0, float(t->width()), float(t->height())), 0, 0, false);
    // Put back before returning, so that the caller's later draws still go to its own target.
    RenderTexture::set_active(active);
    t->Apply(false);
    return t;
}

bool ScreenCapture::WriteFrame(const std::filesystem::path& file, std::string& error) {
    int w = RenderDevice::frameWidth(), h = RenderDevice::frameHeight();
    std::vector<Color32> pixels;
    if (!RenderDevice::ReadPixels(0, 0, w, h, pixels)) {
        error = RenderDevice::active() ? "no frame has been drawn" : "there is no renderer (--no-render)";
        return false;
    }
    for (Color32& p : pixels) p.a = 255;
    Texture2D image(w, h);
    image.SetPixels32(pixels);
    std::vector<uint8_t> png = image.EncodeToPNG();
    std::error_code ec;
    // A failure here only sets `ec`; without its folder the file cannot be opened, and the stream
    // check below reports that.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing flushes the buffered bytes, so a disk that fills up shows in the stream's state
    // before it is tested.
    out.close();
    if (!out) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine
