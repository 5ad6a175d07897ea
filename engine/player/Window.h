// The player's window: an SDL2 window with an OpenGL 3.3 core context, whose
// drawable size is the screen's, and the pump that hands its events to the
// input module in screen pixels with the origin at the lower left.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/RenderWindow.h"

namespace engine {

class Window final : public RenderWindow {
public:
    // A resizable window of the given size; null, with the reason, when none
    // can open (or only where nobody would see it).
    static std::unique_ptr<Window> Open(std::string_view title, int width, int height, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Hands the events since the last call to the input module; false once
    // the user has asked to close the window.
    bool PumpEvents();

    void MakeContextCurrent() override;
    bool ContextIsCurrent() const override;
    void DrawableSize(int& width, int& height) const override;
    void SwapBuffers() override;

private:
    struct Handles;
    explicit Window(std::unique_ptr<Handles> handles);
    void MouseMoved(int x, int y);
    void SyncSize();

    std::unique_ptr<Handles> handles_;
};

}  // namespace engine
