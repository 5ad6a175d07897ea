/*
 * Finds the camera behind a pointer's current or press raycast by asking its raycaster, giving
 * null without one.
 */
#include "engine/input/PointerEventData.h"

namespace engine {

Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* module = pointerCurrentRaycast.module.get();
    return module ? module->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* module = pointerPressRaycast.module.get();
    return module ? module->eventCamera() : nullptr;
}

}  // namespace engine
