// What the desktop stand-ins show on screen in place of the device's alert
// views and share sheets: a stack of open requests per world, each logged
// when it opens. Draw() is the one place that puts them on screen, called
// each frame of a world that has shown one; it frames each open request with
// gizmo lines over the main camera (development builds, gizmos on), and the
// text is in the request for a GUI to print.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math/Rect.h"

namespace game {

enum class OverlayKind { Alert, ShareSheet };

struct OverlayRequest {
    OverlayKind kind = OverlayKind::Alert;
    std::string title;
    // One line per message, or per item of a share sheet.
    std::vector<std::string> lines;
    // The only button: "OK" on an alert, "Close" on a share sheet.
    std::string button;
};

class NativeOverlay {
public:
    NativeOverlay() = delete;

    // Oldest first; the last one is on top.
    static const std::vector<OverlayRequest>& Open();
    static void Show(OverlayRequest request);
    // As if the player pressed the top request's button; false when none is open.
    static bool DismissTop();
    static void Clear();

    // Where a request goes on a screen of that size, in pixels from the lower
    // left: alerts centred, share sheets over the lower half.
    static engine::Rect Frame(OverlayKind kind, float screenWidth, float screenHeight);
    // Draws every open request, oldest first; nothing without a main camera.
    static void Draw();
};

}  // namespace game
