// Private to engine/gui: one Dear ImGui frame per world frame, begun by the
// first GUI call of the frame (the engine's input fed in) and drawn into the
// frame in the end-of-GUI phase, over the cameras and canvases.
#pragma once

#include <string>

#include "engine/core/math/Rect.h"

namespace engine::detail {

class GuiFrame {
public:
    // The current world's frame, begun if it is not yet.
    static GuiFrame& Begin();

    // The identity suffix ("###...") of the calling behaviour's next control.
    std::string NextControl();
    // Puts the next laid-out control beside the last one in a horizontal group.
    void BeforeLayoutItem();
    void OpenArea(const std::string& id, const Rect& screenRect);
    void CloseArea();
    void OpenGroup(bool horizontal);
    void CloseGroup(bool horizontal);
};

}  // namespace engine::detail
