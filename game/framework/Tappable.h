// Reports press, release and tap of this object (which needs a collider),
// each with a PointerPoint seen through the camera that took the press, and
// each with haptic feedback when asked for. A tap is a click (press and
// release on this object) that did not turn into a drag and lasted less
// than the pointer input manager's tapMaxDuration of real (unscaled) time.
// Presses, releases and taps are ignored while the game controller blocks
// input, so a block set during a press also stops its tap.
#pragma once

#include "game/framework/Hoverable.h"

namespace game {

class Tappable : public MonoBehaviour,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler {
    ENGINE_OBJECT(Tappable, MonoBehaviour)
public:
    bool convertToWorld = false;
    bool haptics = true;
    PointerPointEvent onTapped;
    PointerPointEvent onPressed;
    PointerPointEvent onReleased;
    // Time::unscaledTime of the last accepted press.
    float pressTime = 0.0f;
    int pointerId = 0;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    // Raises the event with the point, after the haptic; nothing without a
    // press camera.
    void Raise(PointerPointEvent& event, const engine::PointerEventData& eventData);
};

}  // namespace game
