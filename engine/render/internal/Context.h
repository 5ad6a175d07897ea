// Private to engine/render: where a GL context comes from. The window and the
// headless context differ only in how they are made, how they show a frame
// and what events they have.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/internal/GL.h"

namespace engine::gl {

class Context {
public:
    virtual ~Context() = default;
    virtual RenderMode mode() const = 0;
    // Shows the frame target (the window); nothing headless.
    virtual void Present(GLuint frameBuffer, int width, int height) = 0;
    // Hands pending events on; false once the user asked to close.
    virtual bool PumpEvents() = 0;
};

std::unique_ptr<Context> CreateHeadlessContext(std::string& error);
std::unique_ptr<Context> CreateWindowContext(std::string_view title, int width, int height, std::string& error);

}  // namespace engine::gl
