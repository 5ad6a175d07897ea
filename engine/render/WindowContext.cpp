// Frames shown in a window: the frame target is stretched over the window's
// surface, then the window swaps.
#include "engine/render/RenderWindow.h"
#include "engine/render/internal/Context.h"

namespace engine::gl {

namespace {

class WindowContext final : public Context {
public:
    explicit WindowContext(RenderWindow& window) : window_(window) {}
    RenderMode mode() const override { return RenderMode::Window; }
    void MakeCurrent() override { window_.MakeContextCurrent(); }
    bool IsCurrent() const override { return window_.ContextIsCurrent(); }

    void Present(GLuint frameBuffer, int width, int height) override {
        int w = 0, h = 0;
        window_.DrawableSize(w, h);
        // Both framebuffer bindings are replaced and not put back, so later drawing has to bind
        // its own target.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Scales each axis separately, without blending: a 1280 by 720 frame fills a 1920 by 1080
        // surface, and a different aspect ratio is stretched.
        glBlitFramebuffer(0, 0, width, height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        window_.SwapBuffers();
        Invalidate();
    }

private:
    RenderWindow& window_;
};

}  // namespace

std::unique_ptr<Context> CreateWindowContext(RenderWindow& window) {
    // Made current before returning, so the caller can issue GL calls at once.
    window.MakeContextCurrent();
    return std::make_unique<WindowContext>(window);
}

}  // namespace engine::gl
