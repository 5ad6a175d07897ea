/*
 * Keeps a stack of open requests for each world and frames them on screen. Show pushes a request
 * and, the first time in a world, registers Draw as a per-frame hook; from then on Draw reads the
 * stack each time it runs. DismissTop and Clear only shrink the stack and leave the hook in place,
 * where it does nothing while the stack is empty.
 */
#include "game/app/native/NativeOverlay.h"

#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "game/app/ScreenRectGizmo.h"

namespace game {

namespace {

// The device windows one world has opened.
struct OverlayState {
    std::vector<OverlayRequest> open;
    // Set by the first Show and not reset when the stack empties; otherwise the next Show would
    // add a second hook and each frame would be drawn twice.
    bool drawing = false;
};

OverlayState& State() { return engine::World::current().Module<OverlayState>(); }

std::vector<OverlayRequest>& open() { return State().open; }

// An alert titled Hello with one line Bye reads: alert "Hello" | Bye.
std::string Describe(const OverlayRequest& request) {
    std::string text = request.kind == OverlayKind::Alert ? "alert" : "share sheet";
    text += " \"" + request.title + "\"";
    for (const std::string& line : request.lines) text += " | " + line;
    return text;
}

}  // namespace

const std::vector<OverlayRequest>& NativeOverlay::Open() { return open(); }

// A world is given the drawing hook with its first request, so worlds that
// never show one draw nothing; Animate comes before the cameras draw.
void NativeOverlay::Show(OverlayRequest request) {
    engine::Debug::Log("native overlay opens: " + Describe(request));
    OverlayState& state = State();
    state.open.push_back(std::move(request));
    if (state.drawing) return;
    state.drawing = true;
    engine::World::current().AddPhaseHook(engine::FramePhase::Animate, 1000, &NativeOverlay::Draw);
}

bool NativeOverlay::DismissTop() {
    if (open().empty()) return false;
    // The text is built before the pop, which destroys the request it describes.
    engine::Debug::Log("native overlay closes: " + Describe(open().back()));
    open().pop_back();
    return true;
}

void NativeOverlay::Clear() { open().clear(); }

// On a 1000 by 800 screen an alert starts at (200, 280) and measures 600 by 240, leaving equal
// margins on opposite sides; a share sheet covers (0, 0) to (1000, 400).
engine::Rect NativeOverlay::Frame(OverlayKind kind, float screenWidth, float screenHeight) {
    if (kind == OverlayKind::Alert)
        return engine::Rect(screenWidth * 0.2f, screenHeight * 0.35f, screenWidth * 0.6f, screenHeight * 0.3f);
    return engine::Rect(0, 0, screenWidth, screenHeight * 0.5f);
}

void NativeOverlay::Draw() {
    if (open().empty() || !engine::Camera::main()) return;
    const float w = float(engine::Screen::width()), h = float(engine::Screen::height());
    for (const OverlayRequest& request : open()) {
        engine::Gizmos::set_color(request.kind == OverlayKind::Alert ? engine::Color::yellow()
                                                                     : engine::Color::white());
        ScreenRectGizmo::DrawRect(false, Frame(request.kind, w, h), std::numeric_limits<float>::infinity());
    }
}

}  // namespace game
