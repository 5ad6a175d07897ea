// Private to engine/gui: one Dear ImGui frame per world frame, begun by the
// first GUI call of the frame (the engine's input fed in) and drawn into the
// frame in the end-of-GUI phase, over the cameras and canvases.
//
// Each world that calls the GUI has its own ImGui context, made on the first
// call and destroyed with the world, so no world sees another's windows,
// focus or held controls. It is made current for each GUI call and for the
// drawing, and left current for no one after it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math/Rect.h"

namespace engine::detail {

struct GuiFrameState;

class GuiFrame {
public:
    // The current world's frame, begun if it is not yet, its context current.
    static GuiFrame& Begin();

    // The identity suffix ("###...") of the calling behaviour's next control.
    std::string NextControl();
    // Puts the next laid-out control beside the last one in a horizontal group.
    void BeforeLayoutItem();
    void OpenArea(const std::string& id, const Rect& screenRect);
    void CloseArea();
    void OpenGroup(bool horizontal);
    void CloseGroup(bool horizontal);

    // A world's GUI state; only the world makes and destroys it.
    GuiFrame();
    ~GuiFrame();
    GuiFrame(const GuiFrame&) = delete;
    GuiFrame& operator=(const GuiFrame&) = delete;

private:
    std::unique_ptr<GuiFrameState> state_;
};

}  // namespace engine::detail
