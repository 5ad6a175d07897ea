// Everything the event system knows about one pointer (a finger, or a mouse
// button), handed to every pointer handler. It lives from the press (or, for
// the mouse, from the first frame) to the release, so handlers may keep
// reading it across frames.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/input/RaycastResult.h"

namespace engine {

class Camera;

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    // Mouse buttons are -1 (left), -2 (right) and -3 (middle); touches are
    // their finger id.
    int pointerId = -1;
    InputButton button = InputButton::Left;
    // Screen pixels, origin at the lower left.
    Vector2 position;
    // Since the previous frame.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;

    // The object the pointer is over, and every object under it (itself and
    // its ancestors) that was sent an enter.
    Ref<GameObject> pointerEnter;
    std::vector<Ref<GameObject>> hovered;
    // The object that took the press (the down handler, or else the click
    // handler), the one pressed before it, and the object actually hit.
    Ref<GameObject> pointerPress;
    Ref<GameObject> lastPress;
    Ref<GameObject> rawPointerPress;
    // The click handler found at the press; a click needs the same one at the release.
    Ref<GameObject> pointerClick;
    // The drag handler found at the press.
    Ref<GameObject> pointerDrag;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    // Cleared once the pointer drags or the press is taken away.
    bool eligibleForClick = false;
    // Presses of the same object less than 0.3 s apart count up.
    int clickCount = 0;
    float clickTime = 0.0f;
    // A handler of the potential drag may clear it to drag from the first movement.
    bool useDragThreshold = true;
    bool dragging = false;

    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

    // A handler marks the event as dealt with.
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

}  // namespace engine
