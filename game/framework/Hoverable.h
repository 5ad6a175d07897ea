// Reports a pointer entering and leaving this object (which needs a
// collider), optionally only while the pointer is held: then a press on the
// object counts as entering and its release as leaving. The events carry a
// PointerPoint: the screen position with the object's depth in front of the
// camera as z, or the world point when convertToWorld is set. Each pointer
// enters and leaves on its own, so one finger leaving does not end another's
// hover. Entering is ignored while the game controller blocks input; leaving
// never is.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/input/EventInterfaces.h"
#include "engine/render/Camera.h"
#include "game/framework/Common.h"
#include "game/framework/PointerPoint.h"

namespace engine {
class PointerEventData;
}

namespace game {

using PointerPointEvent = engine::Event<PointerPoint>;

// Whether the game controller blocks input; NullReferenceError without one.
bool InputBlockedByController();

// The point a pointer event stands for, seen through the camera, at the
// object's depth.
PointerPoint PointerPointOf(const Transform& object, const Camera& camera, const engine::PointerEventData& eventData,
                            bool convertToWorld);

class Hoverable : public MonoBehaviour,
                  public engine::IPointerEnterHandler,
                  public engine::IPointerExitHandler,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
    ENGINE_OBJECT(Hoverable, MonoBehaviour)
public:
    bool convertToWorld = false;
    bool onlyWhileHeld = false;
    PointerPointEvent onEntered;
    PointerPointEvent onExited;
    // The main camera, stored at start.
    Ref<Camera> eventCamera;
    // Some pointer is inside.
    bool entered = false;
    // The pointer whose enter was raised last.
    int pointerId = 0;

    void Start() override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void FireEntered(const engine::PointerEventData& eventData);
    void FireExited(const engine::PointerEventData& eventData);

    // False for the right and middle mouse buttons; otherwise whether the
    // pointer input manager's held state of the pointer is the expected one.
    static bool IsPointerHeldState(int pointerId, bool expectedHeld);

private:
    struct Hover {
        int pointerId;
        // Whether onEntered went out for it: only then does its leaving raise
        // onExited, so that listeners see the two paired.
        bool raised;
    };
    std::vector<Hover> hovers_;
};

}  // namespace game
