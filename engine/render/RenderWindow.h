// A window that a module above the renderer opened, with an OpenGL 3.3 core
// context of its own, as the renderer sees it: a context to draw with and a
// surface to show finished frames on. The player's window is one.
#pragma once

namespace engine {

class RenderWindow {
public:
    virtual ~RenderWindow() = default;
    virtual void MakeContextCurrent() = 0;
    virtual bool ContextIsCurrent() const = 0;
    // The size of the window's surface in pixels.
    virtual void DrawableSize(int& width, int& height) const = 0;
    // Shows what was drawn into the window's default framebuffer.
    virtual void SwapBuffers() = 0;
};

}  // namespace engine
