#include "game/app/native/NativeOverlay.h"

#include <limits>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "game/app/ScreenRectGizmo.h"

namespace game {

namespace {

std::vector<OverlayRequest>& open() {
    static std::vector<OverlayRequest> requests;
    return requests;
}

std::string Describe(const OverlayRequest& request) {
    std::string text = request.kind == OverlayKind::Alert ? "alert" : "share sheet";
    text += " \"" + request.title + "\"";
    for (const std::string& line : request.lines) text += " | " + line;
    return text;
}

}  // namespace

const std::vector<OverlayRequest>& NativeOverlay::Open() { return open(); }

namespace {

// Requests outlive worlds (they stand for the device's windows), so each
// world that shows one is given the drawing hook once; Animate comes before
// the cameras draw.
void DrawEachFrameIn(engine::World& world) {
    static std::optional<uint64_t> hooked;
    if (hooked == world.serial()) return;
    hooked = world.serial();
    world.AddPhaseHook(engine::FramePhase::Animate, 1000, &NativeOverlay::Draw);
}

}  // namespace

void NativeOverlay::Show(OverlayRequest request) {
    engine::Debug::Log("native overlay opens: " + Describe(request));
    open().push_back(std::move(request));
    if (engine::World::exists()) DrawEachFrameIn(engine::World::current());
}

bool NativeOverlay::DismissTop() {
    if (open().empty()) return false;
    engine::Debug::Log("native overlay closes: " + Describe(open().back()));
    open().pop_back();
    return true;
}

void NativeOverlay::Clear() { open().clear(); }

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
