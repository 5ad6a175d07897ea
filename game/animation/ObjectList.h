// A list of engine objects, authored in the scene, that other code asks
// about.
#pragma once

#include <vector>

#include "game/framework/Common.h"

namespace game {

class ObjectList : public MonoBehaviour {
    ENGINE_OBJECT(ObjectList, MonoBehaviour)
public:
    std::vector<Ref<Object>> objects;

    // An entry equal to the object, as the engine compares: a destroyed
    // entry equals the empty reference. Linear, in list order.
    bool Contains(const Object* object) const;
};

}  // namespace game
