/*
 * Answers membership by comparing live pointers, so a null or destroyed argument matches an entry
 * that is empty or destroyed.
 */
#include "game/animation/ObjectList.h"

#include "engine/core/TypeBuilder.h"

namespace game {

bool ObjectList::Contains(const Object* object) const {
    const Object* wanted = IsAlive(object) ? object : nullptr;
    for (const Ref<Object>& entry : objects)
        if (entry.get() == wanted) return true;
    return false;
}

ENGINE_REGISTER(ObjectList) { type.Field("objects", &ObjectList::objects); }

}  // namespace game
