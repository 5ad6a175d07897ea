// Private to engine/render: where a GL context comes from. The window's and
// the headless context differ only in how they are made current and how
// they show a frame.
#pragma once

#include <memory>
#include <string>

#include "engine/render/internal/GL.h"

namespace engine {
class RenderWindow;
}

namespace engine::gl {

class Context {
public:
    virtual ~Context() = default;
    virtual RenderMode mode() const = 0;
    virtual void MakeCurrent() = 0;
    virtual bool IsCurrent() const = 0;
    // Shows the frame target (the window); nothing headless.
    virtual void Present(GLuint frameBuffer, int width, int height) = 0;
};

std::unique_ptr<Context> CreateHeadlessContext(std::string& error);
// Draws with the window's context; the window outlives the context.
std::unique_ptr<Context> CreateWindowContext(RenderWindow& window);

}  // namespace engine::gl
