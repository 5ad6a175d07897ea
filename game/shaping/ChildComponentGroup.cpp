/*
 * Gathers the hills of the hierarchy once at Start and relays a blocked touch to them; nothing
 * here refreshes the list, so hills added later are not reached.
 */
#include "game/shaping/ChildComponentGroup.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/Exceptions.h"
#include "game/framework/GameUtil.h"
#include "game/shaping/DraggableSpline.h"

namespace game {

void ChildComponentGroup::Start() {
    // Creates the list even when no hill is found, so an empty group forwards to nothing instead
    // of throwing.
    components.emplace();
    for (DraggableSpline* hill : GetComponentsInChildren<DraggableSpline>()) components->emplace_back(hill);
}

void ChildComponentGroup::ForwardToChildren() {
    if (!components) throw NullReferenceError("the group has not started: " + GameUtil::Describe(this));
    for (const Ref<DraggableSpline>& hill : *components) {
        if (!hill) throw NullReferenceError("a hill of the group is gone: " + GameUtil::Describe(this));
        if (hill->transform() == transform()) continue;
        hill->OnTouchBlocked();
    }
}

ENGINE_REGISTER(ChildComponentGroup) { type.Method("ForwardToChildren", &ChildComponentGroup::ForwardToChildren); }

}  // namespace game
