/*
 * Owns the SDL window and its OpenGL context, and turns SDL's events into calls on InputInjector
 * and Application. Open does all the work that can fail before it constructs a Window, so the
 * other methods can count on both handles. The player's loop calls PumpEvents before each step,
 * which puts a frame's input in place before the world runs. Mouse and finger positions are scaled
 * to the screen's pixels and flipped so that y points up.
 */
#include "engine/player/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Serializer.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

// Writes the output only when it returns true. The keys listed here have SDL codes far above the
// ASCII range, so they need a table; the rest go through the check below it.
bool ToKeyCode(SDL_Keycode key, KeyCode& out) {
    switch (key) {
        case SDLK_UP:
            out = KeyCode::UpArrow;
            return true;
        case SDLK_DOWN:
            out = KeyCode::DownArrow;
            return true;
        case SDLK_RIGHT:
            out = KeyCode::RightArrow;
            return true;
        case SDLK_LEFT:
            out = KeyCode::LeftArrow;
            return true;
        case SDLK_RSHIFT:
            out = KeyCode::RightShift;
            return true;
        case SDLK_LSHIFT:
            out = KeyCode::LeftShift;
            return true;
        case SDLK_RCTRL:
            out = KeyCode::RightControl;
            return true;
        case SDLK_LCTRL:
            out = KeyCode::LeftControl;
            return true;
        case SDLK_RALT:
            out = KeyCode::RightAlt;
            return true;
        case SDLK_LALT:
            out = KeyCode::LeftAlt;
            return true;
        case SDLK_RGUI:
            out = KeyCode::RightCommand;
            return true;
        case SDLK_LGUI:
            out = KeyCode::LeftCommand;
            return true;
        default:
            break;
    }
    // Below 128 SDL's key codes are ASCII, as the engine's are.
    if (key <= 0 || key >= 128 || !EnumTraits<KeyCode>::Info().NameOf(key)) return false;
    // The cast is reached only for values that KeyCode itself names: code 97, the letter a, passes
    // if the enum has an entry for 97.
    out = KeyCode(key);
    return true;
}

// SDL numbers buttons from 1 (left, middle, right); the engine from 0 (left,
// right, middle).
int ToMouseButton(Uint8 button) {
    // Subtracting one would swap two buttons: SDL's middle is 2 and right is 3, while the engine
    // has right as 1 and middle as 2. Further buttons do just shift, so SDL's 4 becomes 3.
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return int(button) - 1;
    }
}

}  // namespace

// Plain pointers with no destructor of their own: until a Window owns them, Open has to release
// them by hand.
struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

std::unique_ptr<Window> Window::Open(std::string_view title, int width, int height, std::string& error) {
    // Without a display SDL falls back to drivers that draw nowhere; a window
    // nobody can see is a failure, unless the user chose such a driver.
    const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    // SDL counts these starts, so each later failure, and the destructor, gives back exactly one.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // The name can be null when no driver is active, and a string_view must not be built from
    // null.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        // The name is copied into the message before SDL shuts down, since the view points at
        // SDL's own text.
        error = "no display (SDL found only its " + std::string(driver) + " video driver)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Cameras draw into the frame target, so the window needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // A string_view need not end in a zero, which SDL's title must.
    std::string name(title);
    auto handles = std::make_unique<Handles>();
    // The size asked for is in window points. With high DPI allowed, an 800 by 600 window at
    // double scale has 1600 by 1200 pixels to draw on.
    handles->window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!handles->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Creating the context also makes it current on this thread, which setting the swap interval
    // needs.
    handles->context = SDL_GL_CreateContext(handles->window);
    if (!handles->context) {
        // The reason is read before the cleanup calls, which could replace SDL's last error.
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(handles->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Frames are paced by the player's loop, not by the display.
    SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<Window>(new Window(std::move(handles)));
}

// Reports the size the window really got, which can differ from the one requested.
Window::Window(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) { SyncSize(); }

Window::~Window() {
    // Taken down in reverse order of creation: the context belongs to the window, and both need
    // the video subsystem.
    SDL_GL_DeleteContext(handles_->context);
    SDL_DestroyWindow(handles_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Empties the whole queue even after a quit event, so input queued behind it is still passed on.
// The result is false just for the call that saw the quit.
bool Window::PumpEvents() {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // SDL sends this event for changes made by the program as well as by the user,
                    // unlike its plain resized event.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        SyncSize();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Application::SendPause(true);
                        break;
                    // Also arrives when a maximised window returns to normal, so a resume can come
                    // without a pause before it.
                    case SDL_WINDOWEVENT_RESTORED:
                        Application::SendPause(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::SendFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        Application::SendFocus(false);
                        break;
                }
                break;
            case SDL_MOUSEMOTION:
                MouseMoved(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // The position goes first, so that the button change happens where the click was
                // and not at the last motion event.
                MouseMoved(e.button.x, e.button.y);
                InputInjector::MouseButton(ToMouseButton(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEWHEEL:
                InputInjector::MouseScroll(Vector2(float(e.wheel.x), float(e.wheel.y)));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode key;
                // A held key sends repeated down events, and dropping them leaves one per press.
                // The conversion must come before the key is used, because it is unset until that
                // returns true.
                if (!e.key.repeat && ToKeyCode(e.key.keysym.sym, key)) InputInjector::Key(key, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                // Finger positions are normalised to the window, y down.
                Vector2 p(e.tfinger.x * float(Screen::width()), (1.0f - e.tfinger.y) * float(Screen::height()));
                // On an 800 by 600 screen, a finger at (0.25, 0.25) is reported at (200, 450).
                InputInjector::Touch(int(e.tfinger.fingerId), phase, p);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

// OpenGL calls act on the calling thread's current context, so this has to come before drawing on
// that thread.
void Window::MakeContextCurrent() { SDL_GL_MakeCurrent(handles_->window, handles_->context); }

bool Window::ContextIsCurrent() const { return SDL_GL_GetCurrentContext() == handles_->context; }

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(handles_->window, &width, &height); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(handles_->window); }

// Window coordinates are points, y down; the screen is drawable pixels, y up.
void Window::MouseMoved(int x, int y) {
    // With an 800 by 600 window on a 1600 by 1200 screen both scales are 2, and the point (100,
    // 50) becomes (200, 1100).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(handles_->window, &ww, &wh);
    // A window without width or height gets a scale of 1 instead of a division by zero.
    float sx = ww > 0 ? float(Screen::width()) / float(ww) : 1.0f;
    float sy = wh > 0 ? float(Screen::height()) / float(wh) : 1.0f;
    InputInjector::MouseMove(Vector2(float(x) * sx, float(Screen::height()) - float(y) * sy));
}

// Passes on pixels rather than points, the unit in which the screen is measured.
void Window::SyncSize() {
    int w = 0, h = 0;
    DrawableSize(w, h);
    InputInjector::Resize(w, h);
}

}  // namespace engine
