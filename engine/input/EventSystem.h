// Turns pointers into events on the objects under them: enter and exit as a
// pointer moves over objects, down, up and click, and the drag sequence
// (initialise-potential-drag at the press, begin-drag once the pointer has
// moved pixelDragThreshold pixels from the press, drag, end-drag).
//
// Pointers are the touches in touch builds and the mouse buttons in desktop
// builds (see Input.h). What lies under a pointer comes from every live ray
// caster (BaseRaycaster), best first.
//
// The current event system dispatches in its Update, at execution order 0,
// from the input of this frame: behaviours with a lower order (the game's
// input managers) read the frame's touches before any handler runs, and
// behaviours with a higher order see what the handlers did.
//
// Rules beyond the pointer basics:
// - Enter and exit go to the object hit and to each of its ancestors up to
//   the first one shared with the previous object, so a parent sees one enter
//   while the pointer moves among its children. A lifted finger exits
//   everything it entered.
// - A click needs the press and the release to find the same click handler,
//   and no drag in between: once a drag begins, the pointer is no longer
//   eligible for a click. When the drag handler is not the object that took
//   the press, that object gets its up as the drag begins.
// - Presses of the same object less than 0.3 s apart count up clickCount.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/input/EventInterfaces.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/RaycastResult.h"

namespace engine {

class EventSystem : public MonoBehaviour {
    ENGINE_OBJECT(EventSystem, MonoBehaviour)
public:
    static constexpr float kMultiClickTime = 0.3f;

    // Pixels a pointer moves from its press before a drag begins.
    int pixelDragThreshold = 10;

    // The first live event system; only it dispatches.
    static EventSystem* current();
    static void set_current(EventSystem* value);

    // True when a ray caster finds an object under the pointer now: the mouse
    // (-1, -2, -3, and finger 0 in desktop builds, which the mouse simulates),
    // or a finger touching in touch builds. False for a pointer that is not there.
    bool IsPointerOverGameObject() const { return IsPointerOverGameObject(-1); }
    bool IsPointerOverGameObject(int pointerId) const;

    // Every live ray caster's hits, best first: hits through a deeper camera,
    // then of a ray caster with a higher sort order or render order priority,
    // then by sorting layer, sorting order, depth (within one ray caster),
    // distance, and each ray caster's own order.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const;

    void Update() override;

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnEngineDestroy() override;

private:
    PointerEventData& Data(int pointerId, bool& created);
    void Remove(int pointerId);
    void ProcessTouches();
    void ProcessMouse();
    void CastFor(PointerEventData& data);
    void Press(PointerEventData& data, bool touch);
    void Release(PointerEventData& data, bool touch);
    void Move(PointerEventData& data);
    void Drag(PointerEventData& data);
    void ExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    // Sends every hovered object its exit and forgets all pointers.
    void ClearPointers();

    std::vector<std::unique_ptr<PointerEventData>> pointers_;
    mutable std::vector<RaycastResult> hits_;
    mutable std::vector<BaseRaycaster*> raycasters_;
};

}  // namespace engine
